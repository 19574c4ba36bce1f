// Removals that keep what they remove open: the names go at once, the blocks of the files that
// had no other name stay until the descriptors are closed; nothing is kept unless asked.

#include "support/TempDir.h"

#include "core/workspace/FileReader.h"
#include "core/workspace/KeptFiles.h"
#include "core/workspace/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace cf {
namespace {

// A folder as a run leaves one to remove: a file of its own, a file with a second name
// elsewhere, an empty file and an empty subfolder.
std::string Folder_To_Remove(const test::TempDir& dir) {
    const std::string folder = dir / "old";
    std::filesystem::create_directories(folder + "/sub");
    dir.write("old/own.bin", std::string(10240, 'a'));
    dir.write("old/shared.bin", "shared bytes");
    dir.write("old/empty.txt", "");
    EXPECT_EQ(::link((folder + "/shared.bin").c_str(), (dir / "shared-elsewhere.bin").c_str()), 0);
    return folder;
}

TEST(KeptFiles, RemovalsKeepOpenOnlyWhatFreesBlocksAndOnlyWhenAsked) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        test::TempDir dir;
        const std::string folder = Folder_To_Remove(dir);
        Keep_Removed_Files(keep);
        Remove_Own_Folder(folder);
        Keep_Removed_Files(false);
        EXPECT_FALSE(std::filesystem::exists(folder)); // the names go at once either way
        EXPECT_EQ(dir.read("shared-elsewhere.bin"), "shared bytes");

        const std::vector<int> kept = Take_Kept_Files();
        int files = 0, folders = 0;
        for (int fd : kept) {
            struct stat st {};
            ASSERT_EQ(::fstat(fd, &st), 0);
            EXPECT_EQ(st.st_nlink, 0u); // no name is left to it
            if (S_ISREG(st.st_mode)) {
                ++files;
                EXPECT_EQ(st.st_size, 10240); // own.bin, its blocks still held
            }
            folders += S_ISDIR(st.st_mode);
            ::close(fd);
        }
        EXPECT_EQ(files, keep ? 1 : 0);
        EXPECT_EQ(folders, keep ? 2 : 0); // the subfolder and the folder
    }
}

} // namespace
} // namespace cf
