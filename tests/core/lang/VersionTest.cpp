#include "core/lang/Version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AnswerCase {
    const char* answer;
    int number; // Conv_Version of the trimmed answer
    bool newer; // against the program's own 2.003
};

class VersionAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(VersionAnswer, NumberAndDecision) {
    const AnswerCase& c = GetParam();
    std::string trimmed = c.answer;
    trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
    trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    EXPECT_EQ(cf::Conv_Version(trimmed), c.number) << '"' << c.answer << '"';
    EXPECT_EQ(cf::Is_Newer_Version(c.answer, "2.003"), c.newer) << '"' << c.answer << '"';
}

INSTANTIATE_TEST_SUITE_P(
    ServerAnswers, VersionAnswer,
    ::testing::Values(AnswerCase{"VER. 2.004", 2004, true}, AnswerCase{"VER. 2.003", 2003, false},
                      AnswerCase{"VER. 1.999", 1999, false},
                      // "0.000" is the server's "nothing known", whatever the case and blanks.
                      AnswerCase{"  \r\nver. 0.000\r\n  ", 0, false},
                      AnswerCase{"VER. 0.000", 0, false},
                      // No word before the version: the whole text is the version.
                      AnswerCase{"2.004", 2004, true},
                      // Fewer than five characters after the space.
                      AnswerCase{"VER. 2.0", -1, false},
                      // Characters 1, 3, 4, 5 of "12.000" are "1.00": not a number.
                      AnswerCase{"VER. 12.000", -1, false},
                      // Characters after the fifth are ignored.
                      AnswerCase{"VER. 2.0041", 2004, true},
                      // The separator is skipped whatever it is, a two-byte character included.
                      AnswerCase{"VER. 2,004", 2004, true},
                      AnswerCase{"VER. 2\xC2\xB7"
                                 "004",
                                 2004, true},
                      // Blanks and a line break around a newer version do not hide it.
                      AnswerCase{"\r\nVER. 2.010\n", 2010, true},
                      AnswerCase{"VER. abcde", -1, false}, AnswerCase{"", -1, false},
                      AnswerCase{"   \r\n", -1, false}));

TEST(ConvVersion, OwnVersionAndSpacing) {
    EXPECT_EQ(cf::Conv_Version("2.003"), 2003);
    // The text after the first space is trimmed before the characters are counted.
    EXPECT_EQ(cf::Conv_Version("VER.   2.004  "), 2004);
    // The number rule reads the four characters: a sign counts, so "-.001" is -1 (unreadable).
    EXPECT_EQ(cf::Conv_Version("VER. -.001"), -1);
    EXPECT_FALSE(cf::Is_Newer_Version("VER. 9.999", "x"));
}

TEST(DownloadPage, OnlyForAPlainHost) {
    EXPECT_EQ(cf::Download_Page_Url("www.maker.example"),
              "http://www.maker.example/Home/download/download.asp#GW40718");
    EXPECT_EQ(cf::Download_Page_Url("127.0.0.1:8080"),
              "http://127.0.0.1:8080/Home/download/download.asp#GW40718");
    for (const char* bad : {"", "evil.example/x?y=", "user@host", "host:0", "host:99999",
                            "host:", "host name", "-host", "javascript:alert(1)", "[::1]"})
        EXPECT_EQ(cf::Download_Page_Url(bad), "") << bad;
}

} // namespace
