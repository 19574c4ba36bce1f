// The two worked configurations, byte for byte: one with neither file, one with both files as
// the editors write them.

#include "ImageFixture.h"

#include "core/image/Images.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"

#include <gtest/gtest.h>

using namespace cf;
using namespace cf::test;

namespace {

void Put(std::string& image, size_t at, const std::string& hex) {
    std::string b = Hex(hex);
    image.replace(at, b.size(), b);
}

// bank2.bin of the configuration without files: the initial parameter block.
std::string Example1Bank2() {
    std::string b(10240, '\0');
    Put(b, 0x000, "90 D0 03 00");
    Put(b, 0x00C, "80 25");
    Put(b, 0x010, "08");
    Put(b, 0x028, "C0 A8 00 0A FF FF FF 00 FF FF FF FF");
    Put(b, 0x034, "10 27");
    Put(b, 0x03C, "80 25");
    Put(b, 0x040, "08");
    Put(b, 0x09C, "0A");
    Put(b, 0x0A8, "10 27");
    Put(b, 0x140, "00 88 06 00");
    Put(b, 0x7FC, "2E 0C 00 00");
    return b;
}

TEST(ImageExamples, NeitherFile) {
    Config cfg(std::nullopt, std::nullopt);
    image::Images img;
    ASSERT_FALSE(cfg.build(img));
    EXPECT_EQ(img.bank,
              Hex("10 00 00 00 10 00 00 00 10 00 00 00 30 00 00 00") + std::string(32, '\0'));
    EXPECT_EQ(img.bank2, Example1Bank2());
}

TEST(ImageExamples, BothFilesAsTheEditorsWriteThem) {
    TempDir dir;
    ParGenSettings s;
    s.Device_Type = 1;
    s.BaudRateCAN = 5;
    s.TimeOut_Data = "5";
    s.Peer_to_Peer = false;
    s.NMEA2000_DEVICE_ID = "1";
    s.Filter_FECA = true;
    s.TimeOut_FECA = "50";
    s.IP = {"192", "168", "0", "10"};
    s.SN = {"255", "255", "255", "0"};
    s.GAT = {"192", "168", "0", "1"};
    s.EN_GAT = true;
    s.PORT = "502";
    s.Protocol = 0;
    ASSERT_FALSE(Write_ParGen(s, dir / "ParGen.xml"));
    std::vector<ReceiveEntry> rows = {
        {"129025", "0", "N", "N", "1", "8", "N", "N", "0", "COG & SOG"},
        {"0x1F805", "3", "N", "Y", "1", "43", "Y", "Y", "1000", "GNSS position"},
    };
    ASSERT_FALSE(Write_RCobDef(rows, dir / "RCobDef.xml"));

    image::Images img;
    ASSERT_FALSE(image::Build_Images(dir / "ParGen.xml", dir / "RCobDef.xml", img));

    EXPECT_EQ(img.bank, Hex("10 00 00 00 26 00 00 00 40 00 00 00 60 00 00 00"
                            "01 01 F8 00 00 00 00 00 00 00 00 01 05 F8 03 02"
                            "01 00 2B 00 08 00 06 05 00 01 32 00 C0 A8 00 0A"
                            "FF FF FF 00 F6 01 00 02 00 33 00 01 C0 A8 00 01"
                            "02") +
                            std::string(31, '\0') + Hex("00 01 F8 01 03 05 F8 01"));

    std::string bank2 = Example1Bank2();
    Put(bank2, 0x01C, "01 00 00 00");
    Put(bank2, 0x030, "C0 A8 00 01");
    Put(bank2, 0x036, "F6 01 F6 01");
    Put(bank2, 0x098, "02 00 00 00");
    Put(bank2, 0x100, "32 00 00 00");
    Put(bank2, 0x114, "88 13 00 00");
    Put(bank2, 0x138, "02 00 00 00");
    Put(bank2, 0x148, "33 00 00 00");
    Put(bank2, 0x7FC, "8E 0C 00 00");
    Put(bank2, 0x800, "00 01 F8 01 00 00 00 00 08 00 00 00 00 00 00 00");
    Put(bank2, 0x820, "03 05 F8 01 0E 00 00 00 2B 00 08 00 E8 03 00 00");
    EXPECT_EQ(img.bank2, bank2);
}

// The other sizes the layout fixes.
TEST(ImageExamples, Sizes) {
    struct Case {
        const char* what;
        size_t rows;
        bool parGen;
        size_t bankSize;
    } cases[] = {
        {"250 rows with settings", 250, true, 3824},
        {"250 rows without settings", 250, false, 3798},
        {"no rows, settings", 0, true, 74},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> rows(c.rows, Row({{"MultiFrame", "Y"}, {"NByte", "8"}}));
        Config cfg(c.parGen ? std::optional(ParGen()) : std::nullopt, RCobDef(rows));
        image::Images img;
        ASSERT_FALSE(cfg.build(img));
        EXPECT_EQ(img.bank.size(), c.bankSize);
        EXPECT_EQ(img.bank2.size(), 10240u);
        EXPECT_EQ(Word_At(img.bank, 0), 16u);
        EXPECT_EQ(Word_At(img.bank, 4), 16 + 11 * c.rows);
        EXPECT_EQ(Word_At(img.bank, 8), 16 + 11 * c.rows + (c.parGen ? 26 : 0));
        EXPECT_EQ(Word_At(img.bank, 12), Word_At(img.bank, 8) + 32);
        EXPECT_EQ(Param(img.bank2, image::parameter::FrameCount), c.rows);
    }
}

} // namespace
