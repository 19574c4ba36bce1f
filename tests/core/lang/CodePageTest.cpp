// The code page converter behind the language files, the same cases on every system: iconv on
// Linux, MultiByteToWideChar on Windows must agree.
#include "core/lang/CodePage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cf {
namespace {

// Runs a table of byte strings through Code_Page_To_Utf8, one test for each row, and compares the
// whole result, so a converter that skips or replaces a bad byte fails the rows that expect a
// refusal.
struct CodePageCase {
    // Becomes the test's name, so it must be unique and hold only characters GoogleTest accepts
    // there.
    const char* name;
    const char* encoding;
    // UTF-16 input holds zero bytes, so those rows need the s suffix; a plain literal would end at
    // the first zero.
    std::string in;
    // nullopt means the input is refused as a whole: "a\xC3" does not give back its valid "a".
    // Empty input is no refusal and gives an empty string.
    std::optional<std::string> out;
};

class CodePageTest : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, ConvertsOrRefuses) {
    const auto& c = GetParam();
    EXPECT_EQ(Code_Page_To_Utf8(c.in, c.encoding), c.out);
}

using namespace std::string_literals;
// Utf16Pair joins D83D and DE00 into U+1F600, four bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Encodings, CodePageTest,
    ::testing::Values(
        CodePageCase{"Cp1252Euro", "WINDOWS-1252", "\x80 caf\xE9", "\xE2\x82\xAC caf\xC3\xA9"},
        CodePageCase{"Latin1", "ISO-8859-1", "\xE9\xFC", "\xC3\xA9\xC3\xBC"},
        CodePageCase{"Latin2", "ISO-8859-2", "\xB9\xE8", "\xC5\xA1\xC4\x8D"},
        CodePageCase{"Latin9Euro", "ISO-8859-15", "\xA4", "\xE2\x82\xAC"},
        CodePageCase{"Cp437", "CP437", "\x82\xC9", "\xC3\xA9\xE2\x95\x94"},
        CodePageCase{"ShiftJis", "SHIFT_JIS", "\x82\xA0\x93\xFA", "\xE3\x81\x82\xE6\x97\xA5"},
        CodePageCase{"ShiftJisCutLeadByte", "SHIFT_JIS", "\x82", std::nullopt},
        CodePageCase{"Utf8Valid", "UTF-8", "\xC3\xBC", "\xC3\xBC"},
        CodePageCase{"Utf8Cut", "UTF-8", "a\xC3", std::nullopt},
        CodePageCase{"Utf8Stray", "UTF-8", "\x80", std::nullopt},
        CodePageCase{"Utf16Le", "UTF-16LE", "A\0\xFC\0"s, "A\xC3\xBC"},
        CodePageCase{"Utf16Be", "UTF-16BE", "\0A\x20\xAC"s, "A\xE2\x82\xAC"},
        CodePageCase{"Utf16Pair", "UTF-16LE", "\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},
        CodePageCase{"Utf16OddLength", "UTF-16LE", "A\0B"s, std::nullopt},
        CodePageCase{"Utf16LoneSurrogate", "UTF-16LE", "\x00\xD8"s, std::nullopt},
        CodePageCase{"Empty", "WINDOWS-1252", "", ""},
        CodePageCase{"UnknownEncoding", "NO-SUCH-CODE-PAGE", "abc", std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace cf
