/*
 * Checks that a home page address is built only from a plain host, with or without a port, and
 * that the user guide is found from the program's folder in either layout. An empty string is the
 * answer when there is nothing to give.
 */
#include "core/lang/HomePage.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace cf {

TEST(HomePage, AddressOnTheMakersHostOrNone) {
    EXPECT_EQ(Home_Page_Url("www.quillmarch.example", "CF40718"),
              "http://www.quillmarch.example/HOME/default.asp?frompg=CF40718");
    EXPECT_EQ(Home_Page_Url("192.168.2.1:8080", "CF40718"),
              "http://192.168.2.1:8080/HOME/default.asp?frompg=CF40718");
    // Each of these would change the address around the host: "evil.example/x?" would turn the
    // fixed /HOME path into a mere query on another page.
    for (const char* host : {"", "evil.example/x?", "a b", "host#frag", "user@host", "-x"})
        EXPECT_EQ(Home_Page_Url(host, "CF40718"), "") << host;
}

// The guide beside a portable program, or under share/doc of an installed one.
TEST(HomePage, UserGuideOfThePortableOrTheInstalledLayout) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "portable/guide");
    dir.write("portable/guide/index.html", "<html></html>");
    std::filesystem::create_directories(dir / "usr/bin");
    std::filesystem::create_directories(dir / "usr/share/doc/cf40718/guide");
    dir.write("usr/share/doc/cf40718/guide/index.html", "<html></html>");
    std::filesystem::create_directories(dir / "bare");
    EXPECT_EQ(User_Guide_File(dir / "portable"), dir / "portable/guide/index.html");
    EXPECT_EQ(User_Guide_File(dir / "usr/bin"), dir / "usr/share/doc/cf40718/guide/index.html");
    EXPECT_EQ(User_Guide_File(dir / "bare"), "");
}

} // namespace cf
