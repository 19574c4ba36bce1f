// The device images under faults: junk in place of a configuration file stops the build before
// anything is written; a bin folder that is read-only, full, missing or gone with its
// configuration gives an error and leaves the images of the last update as they were.

#include "support/FaultFs.h"
#include "support/ImageFixture.h"

#include "core/image/Images.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace cf;
using namespace cf::test;
namespace fs = std::filesystem;

namespace {

// A configuration at `folder` with both files and the images of an earlier update in bin.
void Make_Configuration(const std::string& folder, bool withImages = true) {
    fs::create_directories(folder + "/bin");
    std::ofstream(folder + "/ParGen.xml", std::ios::binary) << ParGen();
    std::ofstream(folder + "/RCobDef.xml", std::ios::binary)
        << RCobDef({Row(), Row({{"FastPacket", "Y"}, {"NByte", "43"}})});
    if (!withImages) return;
    image::Images earlier;
    ASSERT_FALSE(image::Build_Images(folder + "/ParGen.xml", folder + "/RCobDef.xml", earlier));
    ASSERT_FALSE(image::Write_Images(folder, earlier));
}

// Images of another configuration: what the failed update tried to write.
image::Images New_Images() {
    return image::Images{Example1_Bank(), Example1_Bank2()};
}

// ---- Junk in place of a configuration file

struct JunkCase {
    const char* file;
    Junk junk;
};

class JunkConfiguration : public ::testing::TestWithParam<JunkCase> {};

TEST_P(JunkConfiguration, BuildStopsWithTheFileNamedAndNothingChanges) {
    TempDir dir;
    const std::string folder = dir / "Boat";
    Make_Configuration(folder);
    const std::string path = folder + "/" + GetParam().file;
    {
        const std::string junk = Make_Junk(GetParam().junk);
        std::ofstream(path, std::ios::binary) << junk;
    }
    const auto before = Take_Snapshot(dir.path());
    image::Images out{"untouched", "untouched too"};
    FileStatus err = image::Build_Images(folder + "/ParGen.xml", folder + "/RCobDef.xml", out);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->path, path) << err->Describe();
    EXPECT_EQ(out.bank, "untouched");
    EXPECT_EQ(out.bank2, "untouched too");
    EXPECT_EQ(Changes(before, Take_Snapshot(dir.path())), std::vector<std::string>{});
}

std::vector<JunkCase> Junk_Cases() {
    std::vector<JunkCase> cases;
    for (const char* file : {"ParGen.xml", "RCobDef.xml"})
        for (Junk j : {Junk::Binary, Junk::Unclosed, Junk::DeepWellFormed})
            cases.push_back({file, j});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(TenMegabytes, JunkConfiguration, ::testing::ValuesIn(Junk_Cases()),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             return name + "_" + Junk_Name(info.param.junk);
                         });

// ---- Write_Images when the folder will not take the files

TEST(WriteImagesFault, ReadOnlyConfigurationFolder) {
    TempDir dir;
    const std::string folder = dir / "Boat";
    Make_Configuration(folder);
    const auto before = Take_Snapshot(dir.path());
    ReadOnlyFolder readOnly(folder);
    if (!readOnly.unavailable().empty()) GTEST_SKIP() << readOnly.unavailable();
    FileStatus err = image::Write_Images(folder, New_Images());
    ASSERT_TRUE(err);
    EXPECT_EQ(err->path, folder + "/bin/bank.bin") << err->Describe();
    EXPECT_EQ(Changes(before, Take_Snapshot(dir.path())), std::vector<std::string>{});
}

// A full disk: with no room nothing is written; with room for bank.bin but not for bank2.bin,
// bank.bin is put back as the earlier update left it (or removed when there was none), so the
// pair on disk never mixes two builds.
TEST(WriteImagesFault, FullDiskKeepsThePairOfTheLastUpdate) {
    struct Case {
        size_t pagesLeft;
        bool earlierImages;
    };
    // bank.bin takes one page, bank2.bin (10240 bytes) three.
    for (Case c : {Case{0, true}, Case{2, true}, Case{2, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.pagesLeft << " pages left, earlier images " << c.earlierImages);
        TempDir dir;
        const std::string mountPoint = dir / "disk";
        fs::create_directory(mountPoint);
        SmallFileSystem disk(mountPoint, 128);
        if (!disk.unavailable().empty()) GTEST_SKIP() << disk.unavailable();
        const std::string folder = mountPoint + "/Boat";
        Make_Configuration(folder, c.earlierImages);
        ASSERT_TRUE(disk.Fill(c.pagesLeft));
        const auto before = Take_Snapshot(mountPoint);

        FileStatus err = image::Write_Images(folder, New_Images());
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, folder + (c.pagesLeft == 0 ? "/bin/bank.bin" : "/bin/bank2.bin"));
        EXPECT_NE(err->Describe().find(std::strerror(ENOSPC)), std::string::npos)
            << err->Describe();
        EXPECT_EQ(Changes(before, Take_Snapshot(mountPoint)), std::vector<std::string>{});

        // Room again: the next update writes both.
        fs::remove(mountPoint + "/" + SmallFileSystem::kFillerName);
        ASSERT_FALSE(image::Write_Images(folder, New_Images()));
        EXPECT_EQ(dir.read("disk/Boat/bin/bank.bin"), Example1_Bank());
        EXPECT_EQ(dir.read("disk/Boat/bin/bank2.bin"), Example1_Bank2());
    }
}

// The bin folder is missing, or the whole configuration folder was deleted while active: an
// error, and no folder is made behind the user's back.
TEST(WriteImagesFault, MissingBinOrDeletedConfigurationIsNotRecreated) {
    for (const char* removed : {"Boat/bin", "Boat"}) {
        SCOPED_TRACE(removed);
        TempDir dir;
        const std::string folder = dir / "Boat";
        Make_Configuration(folder);
        fs::remove_all(dir / removed);
        const auto before = Take_Snapshot(dir.path());
        FileStatus err = image::Write_Images(folder, New_Images());
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, folder + "/bin");
        EXPECT_EQ(Changes(before, Take_Snapshot(dir.path())), std::vector<std::string>{});
    }
}

} // namespace
