// Write_Images: both files into bin, each replaced whole; every failure reported.

#include "support/ImageFixture.h"

#include "core/image/Images.h"
#include "core/workspace/Workspace.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace cf;
using namespace cf::test;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Listing(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// The configurator's sequence: the active configuration's files, its bin folder.
TEST(WriteImages, ActiveConfigurationEndToEnd) {
    Config cfg(ParGen(), RCobDef({Row(), Row({{"FastPacket", "Y"}, {"NByte", "43"}})}));
    AppState st;
    st.ProjectDir = cfg.dir.path();
    Set_Files(st);
    image::Images img;
    ASSERT_FALSE(image::Build_Images(st, img));
    cfg.dir.write("bin/bank.bin", "stale");
    ASSERT_FALSE(image::Write_Images(st, img));
    EXPECT_EQ(cfg.dir.read("bin/bank.bin"), img.bank);
    EXPECT_EQ(cfg.dir.read("bin/bank2.bin"), img.bank2);
    EXPECT_EQ(Listing(cfg.dir / "bin"), (std::vector<std::string>{"bank.bin", "bank2.bin"}));

    // A second build of the same configuration gives the same bytes.
    image::Images again;
    ASSERT_FALSE(image::Build_Images(st, again));
    ASSERT_FALSE(image::Write_Images(st, again));
    EXPECT_EQ(cfg.dir.read("bin/bank.bin"), img.bank);
    EXPECT_EQ(cfg.dir.read("bin/bank2.bin"), img.bank2);
}

TEST(WriteImages, NoActiveConfigurationOrNoBinFolder) {
    image::Images img{"a", "b"};
    AppState none;
    FileStatus err = image::Write_Images(none, img);
    ASSERT_TRUE(err);
    EXPECT_NE(err->Describe().find("no configuration is active"), std::string::npos);
    err = image::Build_Images(none, img);
    ASSERT_TRUE(err);
    EXPECT_NE(err->Describe().find("no configuration is active"), std::string::npos);
    EXPECT_EQ(img.bank, "a");

    TempDir dir;
    err = image::Write_Images(dir.path(), img);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->path, dir / "bin");
    EXPECT_FALSE(fs::exists(dir / "bin")); // not created behind the caller's back
}

// bank2.bin cannot be replaced (here a folder stands in its place): the error names it, and
// bank.bin is as it was before, so the pair never mixes two builds.
TEST(WriteImages, SecondFileFailsFirstIsPutBack) {
    for (bool hadBank : {true, false}) {
        SCOPED_TRACE(hadBank);
        TempDir dir;
        fs::create_directories(dir / "bin/bank2.bin/x");
        if (hadBank) dir.write("bin/bank.bin", "previous build");
        FileStatus err = image::Write_Images(dir.path(), image::Images{"new bank", "new bank2"});
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, dir / "bin/bank2.bin");
        if (hadBank)
            EXPECT_EQ(dir.read("bin/bank.bin"), "previous build");
        else
            EXPECT_FALSE(fs::exists(dir / "bin/bank.bin"));
        std::vector<std::string> expected{"bank2.bin"};
        if (hadBank) expected.insert(expected.begin(), "bank.bin");
        EXPECT_EQ(Listing(dir / "bin"), expected);
    }
}

// bank.bin cannot be replaced: nothing is written at all.
TEST(WriteImages, FirstFileFailsNothingWritten) {
    TempDir dir;
    fs::create_directories(dir / "bin/bank.bin/x");
    FileStatus err = image::Write_Images(dir.path(), image::Images{"new bank", "new bank2"});
    ASSERT_TRUE(err);
    EXPECT_EQ(err->path, dir / "bin/bank.bin");
    EXPECT_EQ(Listing(dir / "bin"), std::vector<std::string>{"bank.bin"});
}

} // namespace
