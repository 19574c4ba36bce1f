// Reading images back: what was built is decoded and found consistent; damage is named.

#include "support/ImageFixture.h"

#include "core/image/ImageDecoder.h"
#include "core/image/Images.h"

#include <gtest/gtest.h>

using namespace cf;
using namespace cf::test;

namespace {

// Builds a two-row configuration, decodes the images again and checks the kind, the readable
// report and the list of problems. The tests start from consistent images, then damage single
// bytes or cut the length and expect Inspect_Image to notice. The second row switches on
// FastPacket, Delete and OnRequest, and peer to peer is set, so that the report has flags and
// differing sources to show. The byte offsets used for the damage hold only for this
// configuration: changing its rows moves the sections of the bank image.
image::Images Example() {
    Config cfg(
        ParGen({{"Peer_to_Peer", "1"}}),
        RCobDef({Row({{"DataPage", "1"}, {"PGN", "129025"}}), Row({{"DataPage", "1"},
                                                                   {"PGN", "0x1F805"},
                                                                   {"ID_DEV", "3"},
                                                                   {"FastPacket", "Y"},
                                                                   {"NByte", "43"},
                                                                   {"Delete", "Y"},
                                                                   {"OnRequest", "Y"},
                                                                   {"OnReq_Time", "1000"}})}));
    image::Images img;
    EXPECT_FALSE(cfg.build(img));
    return img;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ImageDecoder, ReadsBackWhatWasBuilt) {
    image::Images img = Example();

    image::Inspection bank = image::Inspect_Image(img.bank);
    EXPECT_EQ(bank.kind, image::ImageKind::Bank);
    // The list is empty when the check passes, and front() is then not evaluated, because the
    // streamed text is built only on failure.
    EXPECT_TRUE(bank.problems.empty()) << bank.problems.front();
    for (const char* part :
         {"bank.bin image, 104 bytes", "CommOffset       38", "Flags 0x02 (FastPacket)",
          "IpAddress        192.168.0.10", "Gateway          192.168.0.1", "rows with Delete: 1",
          "0x01F80100 (PGN 0x1F801 = 129025, data page 1, source 0)",
          "0x01F80500 (PGN 0x1F805 = 129029, data page 1, source 0)"})
        EXPECT_TRUE(Contains(bank.report, part)) << part << "\n" << bank.report;

    image::Inspection bank2 = image::Inspect_Image(img.bank2);
    EXPECT_EQ(bank2.kind, image::ImageKind::Bank2);
    EXPECT_TRUE(bank2.Consistent()) << bank2.problems.front();
    for (const char* part :
         {"bank2.bin image, 10240 bytes", "CanBitRate       250000",
          "SubnetMask       255.255.255.0",
          "Options          0x00000003 (Peer_to_Peer, Filter_FECA)", "frame records in use: 2",
          "FrameRecord 1: CobId 0x01F80503 (PGN 0x1F805 = 129029, data page 1, source 3), "
          "Flags 0x0E (FastPacket, Delete, OnRequest), StartIndex 0, ByteCount 43, DataOffset "
          "8, OnReqTime 1000",
          "checksum at 0x7FC"})
        EXPECT_TRUE(Contains(bank2.report, part)) << part << "\n" << bank2.report;
    // Records are numbered from 0, so two rows fill records 0 and 1, and unused ones are left out
    // of the report.
    EXPECT_FALSE(Contains(bank2.report, "FrameRecord 2"));

    // The images of a configuration without files are consistent too.
    Config empty(std::nullopt, std::nullopt);
    image::Images none;
    ASSERT_FALSE(empty.build(none));
    EXPECT_TRUE(image::Inspect_Image(none.bank).Consistent());
    EXPECT_TRUE(image::Inspect_Image(none.bank2).Consistent());
}

// Each kind of damage, and the problem that names it.
TEST(ImageDecoder, NamesTheDamage) {
    const image::Images img = Example();
    struct Case {
        const char* what;
        bool bank2;
        // In the bank image the rows start at 16, the communication section at 0x26, the delete
        // map at 0x40 and the identifier list at 0x60. Swapping the second bytes of the two
        // identifiers turns 0x01F80100, 0x01F80500 into descending order. Writing 0x02 instead
        // gives 0x01F80200, which is still in order but belongs to no row.
        void (*damage)(std::string&);
        const char* problem;
    } cases[] = {
        {"flipped byte in the parameter block", true, [](std::string& b) { b[0x36] ^= 0x01; },
         "checksum: stored 0x00000C8F"},
        {"flipped fill byte", true, [](std::string& b) { b[0x400] = 1; }, "checksum"},
        {"fixed field", true, [](std::string& b) { b[0x9C] = 11; }, "Fixed6 is 11, expected 10"},
        {"truncated bank2", true, [](std::string& b) { b.resize(10000); },
         "length 10000, expected 10240"},
        {"record beyond FrameCount", true, [](std::string& b) { b[0x800 + 32 * 5] = 1; },
         "FrameRecord 5: not in use"},
        {"frame DataOffset", true, [](std::string& b) { b[0x820 + 10] = 9; },
         "FrameRecord 1: DataOffset 9"},
        {"truncated bank", false, [](std::string& b) { b.pop_back(); }, "length 103"},
        {"header offset", false, [](std::string& b) { b[4] = 0x27; },
         "CommOffset 39 is not 16 plus a multiple of 11"},
        {"CobIdList order", false, [](std::string& b) { std::swap(b[0x60 + 1], b[0x64 + 1]); },
         "not in ascending order"},
        {"CobIdList against the rows", false, [](std::string& b) { b[0x60 + 1] = 0x02; },
         "do not match the rows"},
        {"RowCount", false, [](std::string& b) { b[0x26 + 17] = 3; }, "RowCount 3"},
        {"DeleteMap beyond the rows", false, [](std::string& b) { b[0x40 + 1] = 1; },
         "bit of row 8 is set"},
        {"unknown row flag", false, [](std::string& b) { b[16 + 4] = 0x10; }, "unknown bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.bank2 ? img.bank2 : img.bank;
        c.damage(bytes);
        image::Inspection r = image::Inspect_Image(bytes);
        EXPECT_FALSE(r.Consistent());
        // The kind must survive the damage, a wrong length included, so that the problems are
        // reported against the right layout.
        EXPECT_EQ(r.kind, c.bank2 ? image::ImageKind::Bank2 : image::ImageKind::Bank);
        bool found = false;
        // One change can cause several problems, as a fixed field in the parameter block also
        // upsets the checksum, so the expected text may stand anywhere in the list.
        for (const std::string& p : r.problems)
            found = found || Contains(p, c.problem);
        EXPECT_TRUE(found) << (r.problems.empty() ? "no problem" : r.problems.front());
    }
}

// Any changed byte of the parameter block, and any shortened image, is found; reading damaged
// bytes never goes past the end of the file.
TEST(ImageDecoder, EveryDamagedByteAndLength) {
    const image::Images img = Example();
    for (size_t at = 0; at < image::kParameterBlockSize; ++at) {
        std::string bytes = img.bank2;
        // Flipping the top bit always gives a different byte, whatever was stored. The cast brings
        // the int result of the operation back to a char.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x80);
        ASSERT_FALSE(image::Inspect_Image(bytes).Consistent()) << "offset " << at;
    }
    // The lengths run from empty to one byte short; the full length is left out because that image
    // is consistent.
    for (const std::string* full : {&img.bank, &img.bank2})
        for (size_t n = 0; n < full->size(); ++n)
            ASSERT_FALSE(image::Inspect_Image(full->substr(0, n)).Consistent()) << "length " << n;
}

TEST(ImageDecoder, OtherFilesAreNotImages) {
    // These inputs are an empty file, a text, a block shorter than the 16 byte bank header and
    // zeros one byte short of a bank2 image.
    for (std::string bytes : {std::string(), std::string("<COBID/>"), std::string(12, '\0'),
                              std::string(10239, '\0')}) {
        image::Inspection r = image::Inspect_Image(bytes);
        EXPECT_EQ(r.kind, image::ImageKind::Unknown);
        EXPECT_FALSE(r.Consistent());
        // A file of unknown kind gets this one problem and no further findings, since there is no
        // layout to check it against. The ASSERT also guards the access to the first entry below.
        ASSERT_EQ(r.problems.size(), 1u);
        EXPECT_TRUE(Contains(r.problems[0], "not a bank.bin or bank2.bin image"));
    }
}

} // namespace
