// Giving back a configuration from a pair of images.

#include "core/history/Restore.h"
#include "core/fs/FileKind.h"
#include "core/image/ImageLayout.h"
#include "support/HistoryFixture.h"
#include "support/TempDir.h"

#include <functional>

namespace cf::test {
namespace {

using history::Restore_Configuration;

// Build, restore, build again: the same bytes, over generated configurations of every framing,
// window, flag, device type and gateway setting, with 0 and 250 rows among them.
TEST(Restore, BuildsTheSameBytesOverGeneratedConfigurations) {
    std::mt19937 rng(40718);
    for (int round = 0; round < 200; ++round) {
        // The first three rounds fix the row count at 0, 250 and 249; the other 197 pass -1
        // instead of a count.
        const int rows = round == 0 ? 0 : round == 1 ? 250 : round == 2 ? 249 : -1;
        const Config c = Random_Config(rng, rows);
        const image::Images images = Build(c);
        const auto restored = Restore_Configuration(images.bank, images.bank2);
        // Ends the test at the first refusal, since the lines below need the restored files.
        ASSERT_TRUE(restored.Ok()) << "round " << round << ": " << restored.refusal;
        image::Images again;
        // Builds from the restored bytes in memory, without a folder in between. Fields such as
        // the mnemonic may differ from the first configuration; only the images must be the same.
        ASSERT_FALSE(image::Build_Images_From_Bytes(restored.parGen, restored.rCobDef, again));
        EXPECT_EQ(again.bank, images.bank) << "round " << round;
        EXPECT_EQ(again.bank2, images.bank2) << "round " << round;
        // A configuration without settings must come back without a ParGen.xml, not with one full
        // of defaults.
        EXPECT_EQ(restored.parGen.has_value(), c.settings.has_value()) << "round " << round;
    }
}

// What the restored files hold where the images cannot give the value back.
struct GivenBack {
    // Used in the test's name, so unique and without blanks or signs.
    const char* name;
    // Run on the three-row configuration before its images are built.
    std::function<void(Config&)> change;
    // Gets the settings and rows as read back from the written files, not the restored bytes, so
    // writing and reading are tested along with restoring.
    std::function<void(const ParGenSettings&, const std::vector<ReceiveEntry>&)> check;
    const char* namedDefault; // a part of one of the lines that name the defaults
};

class GivenBackTable : public ::testing::TestWithParam<GivenBack> {};

// Takes each case the full way: edit, build the images, restore, write to a folder, read the files
// back, check. The restore must also say which values it had to fill in, and that is looked for
// last.
TEST_P(GivenBackTable, TakesTheEditorsDefaultAndNamesIt) {
    Config c = Three_Rows();
    GetParam().change(c);
    const image::Images images = Build(c);
    const auto restored = Restore_Configuration(images.bank, images.bank2);
    ASSERT_TRUE(restored.Ok()) << restored.refusal;
    TempDir dir;
    // The folder "conf" does not exist yet; Write_Restored makes it.
    ASSERT_FALSE(history::Write_Restored(restored, dir / "conf"));
    ParGenSettings s;
    // Must succeed in the case without settings too, where no ParGen.xml is written: the missing
    // file is then read as default settings.
    ASSERT_FALSE(Read_ParGen(dir / "conf/ParGen.xml", s));
    const ReceiveTableRead rows = Read_RCobDef(dir / "conf/RCobDef.xml");
    ASSERT_FALSE(rows.error);
    GetParam().check(s, rows.rows);
    // Joined into one text, so that the part looked for may be in any of the lines and a failure
    // prints them all.
    std::string all;
    for (const std::string& d : restored.defaults)
        all += d + "\n";
    EXPECT_NE(all.find(GetParam().namedDefault), std::string::npos) << all;
}

// Where the images do keep the value, the case looks only for the Device_Type line, which is named
// there as well. A value may come back in another notation: "$3E8" is 3 * 256 + 14 * 16 + 8 and is
// restored as "1000". A device ID that is no number comes back as "1".
INSTANTIATE_TEST_SUITE_P(
    Values, GivenBackTable,
    ::testing::Values(
        GivenBack{"DeviceModel", [](Config& c) { c.settings->Device_Type = 1; },
                  [](const ParGenSettings& s, auto&) { EXPECT_EQ(s.Device_Type, 0); },
                  "Device_Type: 0"},
        GivenBack{"Mnemonics", [](Config&) {},
                  [](auto&, const std::vector<ReceiveEntry>& r) {
                      EXPECT_EQ(r.at(1).Mnemonic, "");
                      EXPECT_EQ(r.at(1).PGN, "129029"); // the notation is not kept
                  },
                  "Mnemonic of every row: empty"},
        GivenBack{"SingleFrameWindow",
                  [](Config& c) {
                      (*c.rows)[0].StartByte = "5";
                      (*c.rows)[0].NByte = "9";
                  },
                  [](auto&, const std::vector<ReceiveEntry>& r) {
                      // The window of a single-frame row is not in the images, so "5" and "9" are
                      // lost and both fields come back empty. The message counts rows from 1: its
                      // rows 1 and 3 are the indexes 0 and 2 here.
                      EXPECT_EQ(r.at(0).StartByte, "");
                      EXPECT_EQ(r.at(0).NByte, "");
                      // The multi-frame row beside it keeps its window, so the emptying must go by
                      // each row's framing.
                      EXPECT_EQ(r.at(1).StartByte, "1");
                      EXPECT_EQ(r.at(1).NByte, "43");
                  },
                  "single-frame rows 1, 3: empty"},
        GivenBack{"NegativeTimeOut", [](Config& c) { c.settings->TimeOut_Data = "-1"; },
                  [](const ParGenSettings& s, auto&) { EXPECT_EQ(s.TimeOut_Data, "-1"); },
                  "Device_Type"},
        GivenBack{"HexTimeOut", [](Config& c) { c.settings->TimeOut_Data = "$3E8"; },
                  [](const ParGenSettings& s, auto&) { EXPECT_EQ(s.TimeOut_Data, "1000"); },
                  "Device_Type"},
        GivenBack{"DeviceIdNotANumber", [](Config& c) { c.settings->NMEA2000_DEVICE_ID = "abc"; },
                  [](const ParGenSettings& s, auto&) { EXPECT_EQ(s.NMEA2000_DEVICE_ID, "1"); },
                  "Device_Type"},
        GivenBack{"GatewayKeptWhileOff",
                  [](Config& c) {
                      // The gateway is off in Three_Rows, yet its address is in the images and
                      // must survive with the switch still off.
                      c.settings->GAT = {"10", "0", "0", "1"};
                  },
                  [](const ParGenSettings& s, auto&) {
                      EXPECT_FALSE(s.EN_GAT);
                      EXPECT_EQ(s.GAT[0], "10");
                  },
                  "Device_Type"},
        GivenBack{"NoSettingsFile", [](Config& c) { c.settings.reset(); },
                  [](const ParGenSettings& s, auto&) { EXPECT_EQ(s, ParGenSettings{}); },
                  "ParGen.xml: not written"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs that cannot be given back, and the reason given.
TEST(Restore, RefusesAPairThatDoesNotHoldTogether) {
    // The good pair. Each case below swaps, cuts or replaces one or both of its images.
    const image::Images a = Build(Three_Rows());
    Config other = Three_Rows();
    other.settings->IP[3] = "77";
    Config fewer = Three_Rows();
    fewer.rows->pop_back();
    std::string badSum = a.bank2;
    // Flips the lowest bit of one checksum byte and leaves the rest alone, so the checksum is the
    // only thing wrong with this image.
    badSum[image::kChecksumOffset] ^= 1;
    struct Case {
        std::string bank, bank2, reason;
    } cases[] = {
        {a.bank, Build(other).bank2, "bank.bin BankComm IpAddress"},
        {a.bank, Build(fewer).bank2, "bank.bin holds 3 rows, bank2.bin 2 frame records"},
        {a.bank, badSum, "checksum"},
        {a.bank2, a.bank, "holds a bank2.bin image, not a bank.bin image"},
        {a.bank.substr(0, 40), a.bank2, "bank.bin"},
        {a.bank, a.bank2.substr(0, 3000), "bank2.bin"},
        {"", "", "not a bank.bin or bank2.bin image"},
    };
    // Only EXPECT is used in the loop, so one failing case does not hide the others. The reason
    // has to be a part of the refusal, not all of it.
    for (const Case& c : cases) {
        const auto r = Restore_Configuration(c.bank, c.bank2);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.refusal.find(c.reason), std::string::npos) << r.refusal;
    }
}

// The folder is refused before anything is written: no ParGen.xml appears and the file already
// there keeps its content.
TEST(Restore, RefusesAFolderThatIsNotEmpty) {
    const image::Images a = Build(Three_Rows());
    const auto r = Restore_Configuration(a.bank, a.bank2);
    ASSERT_TRUE(r.Ok());
    TempDir dir;
    dir.write("keep.txt", "mine");
    auto err = history::Write_Restored(r, dir.path());
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("not empty"), std::string::npos);
    EXPECT_FALSE(File_Exists(dir / "ParGen.xml"));
    EXPECT_EQ(dir.read("keep.txt"), "mine");
    // An empty folder is taken, so is a new one, and each gets its bin folder.
    std::filesystem::create_directory(dir / "empty");
    // An error counts as true, so the whole is false only if both writes succeed; the second is
    // not tried when the first fails.
    ASSERT_FALSE(history::Write_Restored(r, dir / "empty") ||
                 history::Write_Restored(r, dir / "other"));
    EXPECT_TRUE(Folder_Exists(dir / "empty/bin"));
    EXPECT_TRUE(Folder_Exists(dir / "other/bin"));
}

} // namespace
} // namespace cf::test
