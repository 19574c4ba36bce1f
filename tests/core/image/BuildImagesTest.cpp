// How the two steps read the configuration and derive each field: the strict bank step and
// the tolerant bank2 step side by side.

#include "support/ImageFixture.h"

#include "core/image/Bank2Image.h"
#include "core/image/BankImage.h"
#include "core/image/ConfigFiles.h"
#include "core/image/ImageRules.h"
#include "core/image/Images.h"

#include <gtest/gtest.h>

using namespace cf;
using namespace cf::test;
namespace row = cf::image::bank_row;
namespace comm = cf::image::bank_comm;
namespace par = cf::image::parameter;
namespace fr = cf::image::frame;

namespace {

// Writes small configuration texts to files, builds both device images from them and reads single
// fields back out of the finished bytes. Most tests walk a table of cases: ParGen and Row take
// overrides to an example configuration, RCobDef joins the rows, Config holds the resulting files,
// and helpers such as Bank_Row, Bank_Comm, Frame and Param pick the values to compare. Passing
// std::nullopt leaves a file out. Tests that expect success go through Build, while those about
// errors call the build on Config themselves, and the fallback test calls Load_Parameters
// directly.
image::Images Build(const std::optional<std::string>& parGen,
                    const std::optional<std::string>& rCobDef) {
    Config cfg(parGen, rCobDef);
    image::Images img;
    FileStatus err = cfg.build(img);
    // EXPECT is used because an ASSERT macro returns without a value and cannot stand in a
    // function that returns Images. The text after << is evaluated only when the check fails, so
    // err is not dereferenced when it is empty.
    EXPECT_FALSE(err) << err->Describe();
    return img;
}

TEST(ImageRules, YesValueAndApplyDataPage) {
    for (const char* yes : {"Y", "y"})
        EXPECT_TRUE(image::Is_Yes_Value(yes)) << yes;
    // The whole text must be the single letter: blanks are not trimmed and a longer word starting
    // with Y does not count. The row tests below rely on this when they use "Yes" and " Y" as
    // values for no.
    for (const char* no : {"", "N", " Y", "Y ", "YES", "Yes", "1"})
        EXPECT_FALSE(image::Is_Yes_Value(no)) << no;

    // Only page 1 sets bit 16, and it sets the bit rather than adding 0x10000: 0x1F805 with page 1
    // stays 0x1F805 instead of becoming 0x2F805. A negative PGN passes through unchanged.
    struct {
        int32_t page, pgn, result;
    } pages[] = {{1, 0xF805, 0x1F805},  {0, 0xF805, 0xF805},   {2, 0xF805, 0xF805},
                 {0, 0x1F805, 0x1F805}, {1, 0x1F805, 0x1F805}, {1, -1, -1}};
    for (auto c : pages)
        EXPECT_EQ(image::Apply_Data_Page(c.page, c.pgn), c.result) << c.page << " " << c.pgn;

    // The position in this list is the BaudRateCAN setting, so setting 5 gives 250000 bit/s.
    const uint32_t rates[] = {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000};
    for (int32_t i = 0; i <= 8; ++i)
        EXPECT_EQ(image::Can_Bit_Rate(i), rates[i]);
    // Settings outside 0 to 8 fall back to 250000. The argument is a list position and not a rate,
    // so 250000 as an argument is just another value out of range.
    for (int32_t other : {-1, 9, 250000})
        EXPECT_EQ(image::Can_Bit_Rate(other), 250000u);
}

// The identifier: the bank step takes the data page from DataPage alone (it keeps the PGN's low
// 16 bits), the bank2 step from either; peer to peer clears the source in the bank list only.
TEST(BuildImages, IdentifierInBothImages) {
    // An identifier is the data page in bit 24, the low 16 bits of the PGN in bits 8 to 23 and the
    // source in the low byte. Page 1, PGN 63493 (0xF805) and ID_DEV 3 give 0x01F80503.
    struct Case {
        const char* what;
        const char* dataPage;
        const char* pgn;
        const char* peerToPeer;
        uint32_t bankId, frameId;
    } cases[] = {
        {"page from DataPage", "1", "63493", "0", 0x01F80503, 0x01F80503},
        {"page in the PGN only", "0", "0x1F805", "0", 0x00F80503, 0x01F80503},
        {"both", "1", "0x1F805", "0", 0x01F80503, 0x01F80503},
        {"page 2 is no page", "2", "0xF805", "0", 0x00F80503, 0x00F80503},
        {"peer to peer", "1", "63493", "1", 0x01F80500, 0x01F80503},
        {"peer to peer not exactly 1", "1", "63493", "257", 0x01F80500, 0x01F80503},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto img =
            Build(ParGen({{"Peer_to_Peer", c.peerToPeer}}),
                  RCobDef({Row({{"DataPage", c.dataPage}, {"PGN", c.pgn}, {"ID_DEV", "3"}})}));
        EXPECT_EQ(Cob_Ids(img.bank), std::vector<uint32_t>{c.bankId});
        EXPECT_EQ(Frame(img.bank2, 0, fr::CobId), c.frameId);
        // The PGN field of a bank row holds 16 bits, so 0x1F805 is stored as 0xF805 and the page
        // given in the PGN is lost there. That is why the case with the page in the PGN only ends
        // in two different identifiers.
        EXPECT_EQ(Bank_Row(img.bank, 0, row::PGN), 0xF805u);
    }
    // Peer to peer in the bank2 image is the exact text "1"; "257" has low byte 1 in the bank.
    auto p2p = Build(ParGen({{"Peer_to_Peer", "1"}}), RCobDef({Row()}));
    EXPECT_EQ(Param(p2p.bank2, par::Options),
              image::parameter::kOptionPeerToPeer | image::parameter::kOptionFilterFECA);
    // The bank step keeps the low byte of the number, and 257 is 0x101, so it reads as 1 there.
    // The bank2 step compares text, so only the filter option from the example settings remains.
    auto not1 = Build(ParGen({{"Peer_to_Peer", "257"}}), RCobDef({Row()}));
    EXPECT_EQ(Param(not1.bank2, par::Options), image::parameter::kOptionFilterFECA);
}

// Slices of the receive buffer, flags and the byte window, row by row.
TEST(BuildImages, RowsAndFrameRecords) {
    auto img = Build(ParGen(), RCobDef({
                                   Row(), // single frame: 8 bytes, no window
                                   Row({{"FastPacket", "Y"}, {"StartByte", "1"}, {"NByte", "43"}}),
                                   Row({{"MultiFrame", "y"}, {"StartByte", "0"}, {"NByte", "100"}}),
                                   Row({{"MultiFrame", "Yes"}, {"StartByte", "5"}}),
                                   Row({{"OnRequest", "Y"}, {"OnReq_Time", "0x10"}}),
                                   Row({{"OnRequest", nullptr}, {"OnReq_Time", nullptr}}),
                                   Row({{"OnRequest", "N"}, {"OnReq_Time", "250"}}),
                               }));
    struct Expect {
        // A row without FastPacket or MultiFrame has no window: the bank stores 0 for StartByte
        // and NByte even when the file gives StartByte 5, and the row takes 8 bytes of the buffer.
        // A row with a window takes NByte bytes.
        uint32_t flags, startByte, nByte, offset; // BankRow
        // The frame record stores the start counted from zero, StartByte minus 1 in 16 bits, and
        // writes the 8 bytes of a single frame out as ByteCount. Its flags also carry OnRequest as
        // 8, which the bank flags leave out.
        uint32_t frameFlags, startIndex, byteCount, onReq;
    } rows[] = {
        {0, 0, 0, 0, 0, 0, 8, 0},           {2, 1, 43, 8, 2, 0, 43, 0},
        {1, 0, 100, 51, 1, 0xFFFF, 100, 0}, // StartByte 0 wraps to 65535
        {0, 0, 0, 151, 0, 0, 8, 0},         // "Yes" is no yes value
        {0, 0, 0, 159, 8, 0, 8, 16},        {0, 0, 0, 167, 0, 0, 8, 0},
        {0, 0, 0, 175, 0, 0, 8, 250}, // the time is read whatever OnRequest says
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Expect& e = rows[i];
        EXPECT_EQ(Bank_Row(img.bank, i, row::Flags), e.flags);
        EXPECT_EQ(Bank_Row(img.bank, i, row::StartByte), e.startByte);
        EXPECT_EQ(Bank_Row(img.bank, i, row::NByte), e.nByte);
        // Each offset is the sum of the sizes of the rows before it: 8, then 8 + 43 = 51, then 51
        // + 100 = 151, and 8 more for each row after that. Both images must agree, because they
        // describe the same buffer.
        EXPECT_EQ(Bank_Row(img.bank, i, row::DataOffset), e.offset);
        EXPECT_EQ(Frame(img.bank2, i, fr::Flags), e.frameFlags);
        EXPECT_EQ(Frame(img.bank2, i, fr::StartIndex), e.startIndex);
        EXPECT_EQ(Frame(img.bank2, i, fr::ByteCount), e.byteCount);
        EXPECT_EQ(Frame(img.bank2, i, fr::DataOffset), e.offset);
        EXPECT_EQ(Frame(img.bank2, i, fr::OnReqTime), e.onReq);
    }
    EXPECT_EQ(Bank_Comm(img.bank, comm::RowCount), 7u);
    // The last row starts at 175 and takes 8 bytes, so the total is 183.
    EXPECT_EQ(Bank_Comm(img.bank, comm::TotalDataBytes), 183u);
    EXPECT_EQ(Param(img.bank2, par::FrameCount), 7u);
    EXPECT_EQ(Param(img.bank2, par::TotalDataBytes), 183u);
    EXPECT_EQ(Frame(img.bank2, 7, fr::CobId), 0u); // the records after the last row stay zero
}

// Delete map bits, and identifiers that occur twice.
TEST(BuildImages, DeleteMapAndDuplicates) {
    std::vector<std::string> rows(10, Row());
    rows[8] = Row({{"Delete", "Y"}});
    rows[0] = Row({{"Delete", "y"}});
    rows[9] = Row({{"Delete", " Y"}});
    auto img = Build(std::nullopt, RCobDef(rows));
    // Row i has bit i % 8 of byte i / 8, counted from row 0. Row 0 sets bit 0 of byte 0 and row 8
    // sets bit 0 of byte 1; row 9 stays clear because " Y" is no yes value.
    EXPECT_EQ(Delete_Map_Byte(img.bank, 0), 0x01);
    EXPECT_EQ(Delete_Map_Byte(img.bank, 1), 0x01);
    for (size_t i = 2; i < 32; ++i)
        EXPECT_EQ(Delete_Map_Byte(img.bank, i), 0) << i;
    EXPECT_EQ(Frame(img.bank2, 8, fr::Flags), image::kFlagDelete);
    EXPECT_EQ(Frame(img.bank2, 9, fr::Flags), 0u);
    // All ten rows share one identifier and the list keeps ten entries. A deleted row keeps its
    // entry too, so the list is always as long as the table here.
    EXPECT_EQ(Cob_Ids(img.bank), std::vector<uint32_t>(10, 0xF00400));

    // The list is sorted as unsigned numbers.
    auto sorted = Build(std::nullopt, RCobDef({Row({{"PGN", "0x1FFFF"}, {"DataPage", "1"}}),
                                               Row({{"PGN", "5"}, {"ID_DEV", "7"}}),
                                               Row({{"PGN", "5"}, {"ID_DEV", "2"}})}));
    // In table order the identifiers would be 0x01FFFF00, 0x507 and 0x502, so the expected list
    // shows that it is sorted by value and no longer lines up with the row numbers.
    EXPECT_EQ(Cob_Ids(sorted.bank), (std::vector<uint32_t>{0x502, 0x507, 0x01FFFF00}));
}

// The communication section and the parameter block from the same settings.
TEST(BuildImages, SettingsInBothImages) {
    struct Case {
        const char* what;
        Overrides settings;
        // The bank stores BaudRateCAN plus 1 without checking the range: 9 gives 10 and -1 gives
        // 0. TimeOut_Data stays in the file's unit but keeps only its low byte, so 1000 becomes
        // 1000 - 3 * 256 = 232.
        uint32_t baudCode, timeOutData;
        // The bank2 step resolves the same settings further: the rate in bit/s, with 250000 for a
        // setting out of range, and the timeout times 1000. The gateway counts only when EN_GAT is
        // exactly "1", otherwise it is 0xFFFFFFFF.
        uint32_t canBitRate, timeOutDataMs, gateway, port;
    } cases[] = {
        {"example", {}, 6, 5, 250000, 5000, image::Address_Value(192, 168, 0, 1), 502},
        {"BaudRateCAN 9",
         {{"BaudRateCAN", "9"}},
         10,
         5,
         250000,
         5000,
         image::Address_Value(192, 168, 0, 1),
         502},
        {"BaudRateCAN -1",
         {{"BaudRateCAN", "-1"}},
         0,
         5,
         250000,
         5000,
         image::Address_Value(192, 168, 0, 1),
         502},
        {"BaudRateCAN 0",
         {{"BaudRateCAN", "0"}},
         1,
         5,
         10000,
         5000,
         image::Address_Value(192, 168, 0, 1),
         502},
        {"BaudRateCAN $8",
         {{"BaudRateCAN", "$8"}},
         9,
         5,
         1000000,
         5000,
         image::Address_Value(192, 168, 0, 1),
         502},
        {"TimeOut_Data 1000",
         {{"TimeOut_Data", "1000"}},
         6,
         232,
         250000,
         1000000,
         image::Address_Value(192, 168, 0, 1),
         502},
        {"EN_GAT 0", {{"EN_GAT", "0"}}, 6, 5, 250000, 5000, 0xFFFFFFFF, 502},
        {"EN_GAT 01", {{"EN_GAT", "01"}}, 6, 5, 250000, 5000, 0xFFFFFFFF, 502},
        {"PORT 0x1F6F6",
         {{"PORT", "0x1F6F6"}},
         6,
         5,
         250000,
         5000,
         image::Address_Value(192, 168, 0, 1),
         0xF6F6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto img = Build(ParGen(c.settings), std::nullopt);
        EXPECT_EQ(Bank_Comm(img.bank, comm::BaudCode), c.baudCode);
        EXPECT_EQ(Bank_Comm(img.bank, comm::TimeOut_Data), c.timeOutData);
        // The bank step stores the gateway octets whatever EN_GAT says, so this value is the same
        // for every case, unlike the bank2 gateway.
        EXPECT_EQ(Bank_Comm(img.bank, comm::Gateway), image::Address_Value(192, 168, 0, 1));
        // Both images keep the low 16 bits of the port, so 0x1F6F6 becomes 0xF6F6.
        EXPECT_EQ(Bank_Comm(img.bank, comm::Port), c.port);
        EXPECT_EQ(Bank_Comm(img.bank, comm::RowCount), 0u);
        EXPECT_EQ(Bank_Comm(img.bank, comm::TotalDataBytes), 0u);
        EXPECT_EQ(Param(img.bank2, par::CanBitRate), c.canBitRate);
        EXPECT_EQ(Param(img.bank2, par::TimeOutDataMs), c.timeOutDataMs);
        EXPECT_EQ(Param(img.bank2, par::Gateway), c.gateway);
        EXPECT_EQ(Param(img.bank2, par::Port), c.port);
        EXPECT_EQ(Param(img.bank2, par::PortCopy), c.port);
        EXPECT_EQ(Param(img.bank2, par::Fixed8), 0x68800u);
    }
}

// Without a NMEA2000_DEVICE_ID element (the bank step does not need it) the fallback 1 counts.
TEST(BuildImages, DeviceIdIsOnlyReadTolerantly) {
    auto img =
        Build(ParGen({{"NMEA2000_DEVICE_ID", nullptr}, {"Device_Type", nullptr}}), std::nullopt);
    EXPECT_EQ(Param(img.bank2, par::DeviceId), 1u);
    auto typed = Build(ParGen({{"NMEA2000_DEVICE_ID", "0x2A"}}), std::nullopt);
    EXPECT_EQ(Param(typed.bank2, par::DeviceId), 42u);
}

// The strict step reads from the document element, the tolerant step from the first node: a
// file that starts with a comment is read fully by one and not at all by the other.
TEST(BuildImages, StrictAndTolerantRootsDiffer) {
    // PORT and TimeOut_Data are set to values that differ from the fallbacks 502 and 5 seconds;
    // with the example values the checks below could not tell a setting that was read from one
    // that fell back.
    auto img = Build("<!--hand-made-->" + ParGen({{"PORT", "10001"}, {"TimeOut_Data", "2"}}),
                     "<!--hand-made-->" + RCobDef({Row(), Row()}));
    // bank.bin: everything.
    EXPECT_EQ(Bank_Comm(img.bank, comm::Port), 10001u);
    EXPECT_EQ(Bank_Comm(img.bank, comm::TimeOut_Data), 2u);
    EXPECT_EQ(Bank_Comm(img.bank, comm::RowCount), 2u);
    EXPECT_EQ(Cob_Ids(img.bank).size(), 2u);
    // bank2.bin: every setting at its fallback, no frame records.
    EXPECT_EQ(Param(img.bank2, par::Port), 502u);
    EXPECT_EQ(Param(img.bank2, par::TimeOutDataMs), 5000u);
    EXPECT_EQ(Param(img.bank2, par::DeviceId), 1u);
    EXPECT_EQ(Param(img.bank2, par::TimeOutFECA), 50u);
    EXPECT_EQ(Param(img.bank2, par::Options), 0u);
    EXPECT_EQ(Param(img.bank2, par::IpAddress), image::Address_Value(192, 168, 0, 10));
    // EN_GAT is not found, so it is not "1" and the gateway counts as switched off. The fallback
    // gateway address is not used in that case.
    EXPECT_EQ(Param(img.bank2, par::Gateway), 0xFFFFFFFFu);
    EXPECT_EQ(Param(img.bank2, par::FrameCount), 0u);
    EXPECT_EQ(Frame(img.bank2, 0, fr::CobId), 0u);
}

// Load_Parameters: each setting falls back by itself.
TEST(BuildImages, ParameterFallbacks) {
    struct Case {
        const char* what;
        Overrides settings;
        size_t field;
        // Two of these values come from cut-off numbers and not from fallbacks: 4294968 * 1000 is
        // 4294968000, which is 704 above 2^32, and IP4 300 keeps its low byte 44. The missing IP3
        // beside it falls back to 0 without disturbing the other octets.
        uint32_t value;
    } cases[] = {
        {"TimeOut_Data not a number", {{"TimeOut_Data", "5s"}}, par::TimeOutDataMs, 5000},
        {"TimeOut_Data missing", {{"TimeOut_Data", nullptr}}, par::TimeOutDataMs, 5000},
        {"TimeOut_Data wraps", {{"TimeOut_Data", "4294968"}}, par::TimeOutDataMs, 704},
        {"TimeOut_FECA empty", {{"TimeOut_FECA", ""}}, par::TimeOutFECA, 50},
        {"IP3 missing",
         {{"IP3", nullptr}, {"IP4", "300"}},
         par::IpAddress,
         image::Address_Value(192, 168, 0, 44)},
        {"GAT4 blank", {{"GAT4", " "}}, par::Gateway, image::Address_Value(192, 168, 0, 1)},
        {"PORT missing", {{"PORT", nullptr}}, par::Port, 502},
        {"BaudRateCAN x", {{"BaudRateCAN", "x"}}, par::CanBitRate, 250000},
        {"Filter_FECA true", {{"Filter_FECA", "true"}}, par::Options, 0},
        {"Filter_FECA blank 1", {{"Filter_FECA", " 1"}}, par::Options, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step is called by itself because a full build also runs the bank step, which refuses
        // values such as a timeout that is not a number, and no image would come out to check.
        Config cfg(ParGen(c.settings), std::nullopt);
        image::ConfigFiles files;
        image::Load_Config_Files(cfg.parGenPath(), cfg.rCobDefPath(), files);
        image::Bank2Image img;
        // The initial values go in first, and Load_Parameters then writes the settings over them.
        image::Init_Parameter_Block(img);
        ASSERT_FALSE(image::Load_Parameters(files.parGen, img));
        EXPECT_EQ(img.params[c.field], c.value);
    }
}

// The initial parameter block stays when ParGen.xml is missing; the fallbacks apply only with it.
TEST(BuildImages, RowsWithoutSettings) {
    auto img = Build(std::nullopt, RCobDef({Row({{"FastPacket", "Y"}, {"NByte", "20"}})}));
    // The parts that do not depend on the rows are the 16 byte header and the 32 byte delete map,
    // 48 in all. Each row adds 11 bytes for itself and 4 for its identifier in the list.
    EXPECT_EQ(img.bank.size(), 48u + 15u);
    // The header word at 4 is the offset of the communication section. A section that is left out
    // has no length, so the offset after it is the same.
    EXPECT_EQ(Word_At(img.bank, 4), Word_At(img.bank, 8)); // no BankComm
    EXPECT_EQ(Param(img.bank2, par::DeviceId), 0u);
    EXPECT_EQ(Param(img.bank2, par::Port), 0u);
    EXPECT_EQ(Param(img.bank2, par::TimeOutDataMs), 0u);
    EXPECT_EQ(Param(img.bank2, par::FrameCount), 1u);
    EXPECT_EQ(Param(img.bank2, par::TotalDataBytes), 20u);
}

// Everything that ends the build: the error names the file, the row or element, and the fault;
// the images passed in keep what they held.
TEST(BuildImages, ErrorsStopTheBuild) {
    // A null override leaves the element or attribute out and an empty string keeps it without
    // text, which gives two different messages: "is missing" and "is not a number". Row numbers in
    // messages count from 1.
    struct Case {
        const char* what;
        std::optional<std::string> parGen, rCobDef;
        const char* file;
        const char* message;
    } cases[] = {
        {"PGN not a number", ParGen(), RCobDef({Row(), Row({{"PGN", "abc"}})}), "RCobDef.xml",
         "row 2: the attribute PGN is not a number: \"abc\""},
        {"DataPage missing", ParGen(), RCobDef({Row({{"DataPage", nullptr}})}), "RCobDef.xml",
         "row 1: the attribute DataPage is missing"},
        {"ID_DEV with a trailing blank", std::nullopt, RCobDef({Row({{"ID_DEV", "3 "}})}),
         "RCobDef.xml", "row 1: the attribute ID_DEV is not a number: \"3 \""},
        {"MultiFrame missing", ParGen(), RCobDef({Row({{"MultiFrame", nullptr}})}), "RCobDef.xml",
         "row 1: the attribute MultiFrame is missing"},
        {"Delete missing", ParGen(), RCobDef({Row({{"Delete", nullptr}})}), "RCobDef.xml",
         "row 1: the attribute Delete is missing"},
        {"NByte not a number with a window", ParGen(),
         RCobDef({Row({{"FastPacket", "Y"}, {"NByte", "1.5"}})}), "RCobDef.xml",
         "row 1: the attribute NByte is not a number: \"1.5\""},
        {"StartByte missing with a window", ParGen(),
         RCobDef({Row({{"MultiFrame", "Y"}, {"StartByte", nullptr}})}), "RCobDef.xml",
         "row 1: the attribute StartByte is missing"},
        // FastPacket may be missing for the bank step, not for the bank2 step.
        {"FastPacket missing", ParGen(), RCobDef({Row({{"FastPacket", nullptr}})}), "RCobDef.xml",
         "row 1: the attribute FastPacket is missing"},
        {"Protocol missing", ParGen({{"Protocol", nullptr}}), RCobDef({Row()}), "ParGen.xml",
         "the element Protocol is missing"},
        {"PORT not a number", ParGen({{"PORT", "10 001"}}), std::nullopt, "ParGen.xml",
         "the element PORT is not a number: \"10 001\""},
        {"GAT1 empty", ParGen({{"GAT1", ""}}), std::nullopt, "ParGen.xml",
         "the element GAT1 is not a number: \"\""},
        {"settings not well-formed", "<GeneralParameter><PORT>1</GeneralParameter>",
         RCobDef({Row()}), "ParGen.xml", "not well-formed XML"},
        {"rows not well-formed", ParGen(), "<COBID><row PGN=\"1\"></COBID>", "RCobDef.xml",
         "not well-formed XML"},
        {"251 rows", ParGen(), RCobDef(std::vector<std::string>(251, Row())), "RCobDef.xml",
         "251 rows, but the device takes at most 250"},
        {"a newline in a value stays on one line", std::nullopt,
         RCobDef({Row({{"PGN", "1&#10;2"}})}), "RCobDef.xml",
         "row 1: the attribute PGN is not a number: \"1\\x0A2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config cfg(c.parGen, c.rCobDef);
        // The placeholder texts make a partly written result visible: a failed build must change
        // neither image, even when the fault is found only by the second step.
        image::Images img{"old bank", "old bank2"};
        FileStatus err = cfg.build(img);
        ASSERT_TRUE(err);
        std::string line = err->Describe();
        EXPECT_EQ(err->path, cfg.dir / c.file);
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
        // The value holds a real line feed, since XML keeps one written as a character reference
        // in an attribute. The message shows it as \x0A, so an error always fits one line of
        // output.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        EXPECT_EQ(img.bank, "old bank");
        EXPECT_EQ(img.bank2, "old bank2");
    }
}

// The bank step reads the rows before the settings; the first fault found is the one reported.
TEST(BuildImages, FirstErrorInReadingOrder) {
    // Four values are faulty at once. PGN is reported although the override names ID_DEV first, so
    // the order in which the step reads the attributes decides.
    Config cfg(ParGen({{"BaudRateCAN", "x"}, {"PORT", nullptr}}),
               RCobDef({Row({{"ID_DEV", "?"}, {"PGN", "?"}})}));
    image::Images img;
    FileStatus err = cfg.build(img);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->message, "row 1: the attribute PGN is not a number: \"?\"");
}

// Bank_Refusals lists every value the strict step refuses, in reading order, where the build
// stops at the first; a configuration the build takes gives none.
TEST(BuildImages, RefusalsListEveryFault) {
    struct Case {
        const char* what;
        std::optional<std::string> parGen, rCobDef;
        // The row number is 0 for a setting and for a fault of the whole table, and the latter
        // also has an empty name, which gives "0 : 251 rows". Refusals follow the reading order:
        // Protocol comes before GAT2 although the override lists it last.
        std::vector<std::string> expected; // "row name: message" for each refusal
    } cases[] = {
        {"buildable", ParGen(), RCobDef({Row(), Row({{"FastPacket", "y"}})}), {}},
        {"neither file", std::nullopt, std::nullopt, {}},
        {"FECA and gateway octets not numbers, an element missing",
         ParGen({{"TimeOut_FECA", "abc"}, {"GAT2", ""}, {"GAT4", "x"}, {"Protocol", nullptr}}),
         std::nullopt,
         {"0 TimeOut_FECA: the element TimeOut_FECA is not a number: \"abc\"",
          "0 Protocol: the element Protocol is missing",
          "0 GAT2: the element GAT2 is not a number: \"\"",
          "0 GAT4: the element GAT4 is not a number: \"x\""}},
        {"rows first, each row's faults, then the settings",
         ParGen({{"PORT", nullptr}}),
         RCobDef({Row({{"PGN", ""}}), Row(), Row({{"MultiFrame", "y"}, {"NByte", "?"}})}),
         {"1 PGN: row 1: the attribute PGN is not a number: \"\"",
          "3 NByte: row 3: the attribute NByte is not a number: \"?\"",
          "0 PORT: the element PORT is missing"}},
        {"a table the build cannot take at all",
         ParGen(),
         RCobDef(std::vector<std::string>(251, Row())),
         {"0 : 251 rows, but the device takes at most 250"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Config cfg(c.parGen, c.rCobDef);
        image::ConfigFiles files;
        image::Load_Config_Files(cfg.parGenPath(), cfg.rCobDefPath(), files);
        std::vector<std::string> got;
        for (const image::BankRefusal& r : image::Bank_Refusals(files))
            got.push_back(std::to_string(r.row) + " " + r.name + ": " + r.error.message);
        EXPECT_EQ(got, c.expected);
        // The build reports the first of them.
        image::Images img;
        FileStatus err = cfg.build(img);
        const std::string& first = c.expected.empty() ? std::string() : c.expected.front();
        // Everything up to the first ": " is the prefix added above, so cutting it off leaves the
        // bare message, including its own "row 1: ". An empty expectation means that the build
        // must succeed.
        EXPECT_EQ(err ? err->message : "", first.empty() ? "" : first.substr(first.find(": ") + 2));
    }
}

} // namespace
