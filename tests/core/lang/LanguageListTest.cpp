/*
 * Checks which files of a folder are offered as languages, how many pages they fill and which
 * display name and two-letter code a name gives. The folder tests work on a real temporary
 * directory made by the fixture; the page, name and code tests pass plain values and touch no
 * disk.
 */
#include "core/lang/LanguageList.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class LanguageListTest : public ::testing::Test {
protected:
    void touch(const std::string& name) { std::ofstream(dir + "/" + name) << "STR0 = x\n"; }

    // Must stay above dir: members are initialised in the order of declaration, and dir reads
    // tmp.path().
    cf::test::TempDir tmp;
    const std::string dir = tmp.path();
};

TEST_F(LanguageListTest, OnlyWritableLanguageFilesSortedIgnoringCase) {
    for (const char* name :
         {"english.lng", "Deutsch.lng", "Zulu.lng", "alpha.lng", "ITALIANO.lng", ".hidden.lng"})
        touch(name);
    // Not offered: a read-only file, other extensions, a bare extension, a folder, a link.
    touch("Locked.lng");
    // The mode changes only after the file is written, since 0444 would refuse an ordinary user
    // that write.
    chmod((dir + "/Locked.lng").c_str(), 0444);
    for (const char* name : {"notes.txt", "Upper.LNG", "backup.lng.bak", ".lng", "Flag.bmp"})
        touch(name);
    fs::create_directory(dir + "/Folder.lng");
    // The target is itself on the expected list, so the link can only be left out for being a
    // link.
    fs::create_symlink(dir + "/english.lng", dir + "/Linked.lng");

    // A plain byte order would put Deutsch, ITALIANO and Zulu ahead of alpha.
    EXPECT_EQ(cf::List_Language_Files(dir),
              (std::vector<std::string>{".hidden.lng", "alpha.lng", "Deutsch.lng", "english.lng",
                                        "ITALIANO.lng", "Zulu.lng"}));
}

TEST_F(LanguageListTest, MissingOrEmptyFolder) {
    EXPECT_TRUE(cf::List_Language_Files(dir).empty());
    EXPECT_TRUE(cf::List_Language_Files(dir + "/missing").empty());
    EXPECT_TRUE(cf::List_Language_Files("").empty());
}

TEST(LanguagePages, CountAndNames) {
    // Six files fill a page: 6 still fit on one, 7 need a second and 13 a third. No files give no
    // page.
    const std::pair<size_t, int> pages[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
    for (auto [files, count] : pages)
        EXPECT_EQ(cf::Language_Page_Count(files), count) << files;
    EXPECT_EQ(cf::Language_Name_Of("Deutsch.lng"), "Deutsch");
    EXPECT_EQ(cf::Language_Name_Of("a b.lng"), "a b");
}

TEST(LanguageList, LanguageCodeByName) {
    // The whole name has to match, so "Italian" gives no code, while case and the UTF-8 accented
    // spellings make no difference. The French literal is split because the hex escape would
    // otherwise swallow the "a" after A7.
    const std::pair<const char*, const char*> cases[] = {
        {"Italiano", "it"},
        {"Deutsch", "de"},
        {"Francais", "fr"},
        {"Espanol", "es"},
        {"English", "en"},
        {"ESPANOL", "es"},
        {"Espa\xC3\xB1ol", "es"},
        {"Fran\xC3\xA7"
         "ais",
         "fr"},
        {"Klingon", ""},
        {"", ""},
        {"Italian", ""},
    };
    for (auto [name, code] : cases)
        EXPECT_EQ(cf::Language_Code_Of(name), code) << name;
}

} // namespace
