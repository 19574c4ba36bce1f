// The two worked configurations, byte for byte: one with neither file, one with both files as
// the editors write them.

#include "support/ImageFixture.h"

#include "core/fs/FileReader.h"
#include "core/image/Images.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"

#include <gtest/gtest.h>

using namespace cf;
using namespace cf::test;

namespace {

// Sends configurations through the image builder and checks both results, bank and bank2. The two
// examples compare every byte with the fixture's expected images; Sizes checks only lengths, the
// four words at the start of bank and the frame count, so it can cover a table of 250 rows.
TEST(ImageExamples, NeitherFile) {
    Config cfg(std::nullopt, std::nullopt);
    image::Images img;
    ASSERT_FALSE(cfg.build(img));
    EXPECT_EQ(img.bank, Example1_Bank());
    EXPECT_EQ(img.bank2, Example1_Bank2());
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
    // One PGN is decimal and the other hex (0x1F805 is 129029), and one name holds an ampersand,
    // which XML has to escape.
    std::vector<ReceiveEntry> rows = {
        {"129025", "0", "N", "N", "1", "8", "N", "N", "0", "COG & SOG"},
        {"0x1F805", "3", "N", "Y", "1", "43", "Y", "Y", "1000", "GNSS position"},
    };
    ASSERT_FALSE(Write_RCobDef(rows, dir / "RCobDef.xml"));

    image::Images img;
    ASSERT_FALSE(image::Build_Images(dir / "ParGen.xml", dir / "RCobDef.xml", img));

    EXPECT_EQ(img.bank, Example2_Bank());
    EXPECT_EQ(img.bank2, Example2_Bank2());

    // The command-line tests use the same files, kept as fixtures.
    std::string fixture;
    // Ties the fixtures to the writers: a change in the bytes they put out fails here until the
    // fixtures match again.
    ASSERT_FALSE(Read_File(CF_TEST_DATA "/image/example2/ParGen.xml", fixture));
    EXPECT_EQ(fixture, dir.read("ParGen.xml"));
    ASSERT_FALSE(Read_File(CF_TEST_DATA "/image/example2/RCobDef.xml", fixture));
    EXPECT_EQ(fixture, dir.read("RCobDef.xml"));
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
        // Zero rows still pass an RCobDef with an empty table, while nullopt leaves ParGen out
        // altogether.
        Config cfg(c.parGen ? std::optional(ParGen()) : std::nullopt, RCobDef(rows));
        image::Images img;
        ASSERT_FALSE(cfg.build(img));
        // The total is 48 + 15 * rows, plus 26 with settings: 250 rows give 3798 or 3824.
        EXPECT_EQ(img.bank.size(), c.bankSize);
        EXPECT_EQ(img.bank2.size(), 10240u);
        EXPECT_EQ(Word_At(img.bank, 0), 16u);
        EXPECT_EQ(Word_At(img.bank, 4), 16 + 11 * c.rows);
        // With 250 rows the word at 4 is 16 + 2750 = 2766; this one is 2792 with settings, and the
        // same 2766 without.
        EXPECT_EQ(Word_At(img.bank, 8), 16 + 11 * c.rows + (c.parGen ? 26 : 0));
        EXPECT_EQ(Word_At(img.bank, 12), Word_At(img.bank, 8) + 32);
        EXPECT_EQ(Param(img.bank2, image::parameter::FrameCount), c.rows);
    }
}

} // namespace
