/*
 * Checks how a language file becomes the table of texts: its bytes are decoded to UTF-8, then the
 * STR lines are applied over a table that already holds the English defaults. Parameterised tests
 * take one line or one encoding per case; the later tests load whole files, directly or through
 * Load_Language, which picks the file from the AppState. Results are often compared with a fresh
 * default table, so an entry changed by accident shows up as well as one that was not set. A
 * refused file has to leave the defaults in place.
 */
#include "core/lang/LanguageFile.h"
#include "core/lang/TextTable.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace cf {

namespace {

std::vector<std::string> defaults() {
    std::vector<std::string> t;
    Build_Default_Texts(t);
    return t;
}

// The table after applying one decoded file text to the defaults.
std::vector<std::string> applied(std::string_view text) {
    auto t = defaults();
    Apply_Language_Text(text, t);
    return t;
}

// Every entry but those in `changed` still holds its default.
void expectOnlyChanged(const std::vector<std::string>& t, std::initializer_list<int> changed) {
    // The entries in `changed` are skipped, not checked for a difference, so a caller compares
    // their new text itself. The size check comes first because the loop indexes both tables with
    // the same i.
    auto d = defaults();
    ASSERT_EQ(t.size(), d.size());
    for (size_t i = 0; i < t.size(); ++i) {
        bool listed =
            std::find(changed.begin(), changed.end(), static_cast<int>(i)) != changed.end();
        if (!listed) EXPECT_EQ(t[i], d[i]) << "entry " << i;
    }
}

// The bytes of `text` in UTF-16, little- or big-endian, with or without the byte-order mark.
std::string utf16(std::u16string_view text, bool littleEndian, bool bom = true) {
    std::string out;
    if (bom) out = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    // The loop goes over code units, not characters, so a character beyond U+FFFF arrives as its
    // two surrogates: U+1F6A2 is D83D DEA2 and gives the bytes 3D D8 A2 DE in little-endian order.
    for (char16_t u : text) {
        char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
        out += littleEndian ? lo : hi;
        out += littleEndian ? hi : lo;
    }
    return out;
}

} // namespace

struct EntryCase {
    const char* line;
    // This is the index the loader is expected to arrive at, which can differ from the digits in
    // the line: in "STR12=Oui" the character before "=" counts as the separator, so the 2 is lost
    // and entry 1 is set. "STR5=Oui" has no digit left and sets nothing.
    int index;        // the entry that changes, -1 for none
    const char* text; // its new text
};

class LanguageEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(LanguageEntry, SetsExactlyTheNamedEntry) {
    const EntryCase& c = GetParam();
    auto t = applied(c.line);
    // A line that is not an entry must leave the whole table alone; the case's text is not looked
    // at then.
    if (c.index < 0) {
        expectOnlyChanged(t, {});
    } else {
        EXPECT_EQ(t[static_cast<size_t>(c.index)], c.text) << c.line;
        expectOnlyChanged(t, {c.index});
    }
}

// The order of the steps shows in the results. The /#/ comment is cut first, so pilcrows behind it
// have no effect; then blanks are trimmed, and only then does a pilcrow mark where the text starts
// or ends. That is why "STR12 = " keeps the default while two pilcrows with nothing between them
// set an empty text. 156 is the first index after the original entries and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Lines, LanguageEntry,
    ::testing::Values(
        // the index and its one separator character before "="
        EntryCase{"STR12 = Oui", 12, "Oui"}, EntryCase{"STR12=Oui", 1, "Oui"},
        EntryCase{"STR5=Oui", -1, ""}, EntryCase{"STR 12 = Oui", 12, "Oui"},
        EntryCase{"STR12 := Oui", 12, "Oui"}, EntryCase{"STR12\t= Oui", 12, "Oui"},
        EntryCase{"STR12\xC2\xB0= Oui", 12, "Oui"}, // a two-byte separator is one character
        EntryCase{"   STR12 = Oui   ", 12, "Oui"}, EntryCase{"\tSTR0 = Anfang", 0, "Anfang"},
        EntryCase{"STR155 = Last", 155, "Last"}, EntryCase{"STR$0C = Hex", 12, "Hex"},
        EntryCase{"STR007 = Lead", 7, "Lead"},
        // indices out of range or not numbers, lines that are not entries
        EntryCase{"STR156 = x", 156, "x"}, EntryCase{"STR-1 = x", -1, ""},
        EntryCase{"str12 = x", -1, ""}, EntryCase{"Str12 = x", -1, ""},
        EntryCase{"STR1a = x", -1, ""}, EntryCase{"STR = x", -1, ""}, EntryCase{"STR= x", -1, ""},
        EntryCase{"STR12 Oui", -1, ""}, EntryCase{"STR99999999999 = x", -1, ""},
        EntryCase{"[French]", -1, ""}, EntryCase{"; STR12 = x", -1, ""},
        EntryCase{"X STR12 = x", -1, ""}, EntryCase{"", -1, ""},
        // the text: everything after the first "=", trimmed
        EntryCase{"STR12 = a=b", 12, "a=b"}, EntryCase{"STR12 =   spaced out \t", 12, "spaced out"},
        EntryCase{"STR12 = ", -1, ""},
        // comments
        EntryCase{"STR12 = Oui /#/ note", 12, "Oui"}, EntryCase{"STR12 = /#/ note", -1, ""},
        EntryCase{"STR12 = a /#/ b /#/ c", 12, "a"}, EntryCase{"STR12 = Oui/#/", 12, "Oui"},
        // pilcrows keep blanks
        EntryCase{"STR44 = \xC2\xB6 / \xC2\xB6", 44, " / "},
        EntryCase{"STR12 = \xC2\xB6\xC2\xB6", 12, ""},
        EntryCase{"STR12 = \xC2\xB6  lead", 12, "  lead"},
        EntryCase{"STR12 = trail  \xC2\xB6", 12, "trail  "},
        EntryCase{"STR12 = a\xC2\xB6 b \xC2\xB6 c", 12, "a"},
        EntryCase{"STR12 = \xC2\xB6 x /#/ note", 12, " x"},
        EntryCase{"STR12 = /#/\xC2\xB6 x \xC2\xB6", -1, ""}));

// Files written for the first 156 entries load as they always did; the added entries load by
// the same rules and otherwise keep their English defaults, each on its own.
TEST(LanguageTable, AddedEntriesLoadByTheSameRules) {
    const auto english = defaults();
    ASSERT_EQ(english.size(), static_cast<size_t>(kTextCount));
    auto entry = [](int i, const std::string& text) {
        return "STR" + std::to_string(i) + " = " + text + "\r\n";
    };
    struct FileCase {
        const char* name;
        std::string file;
        // A function instead of a list, since the expected text depends on the index and, for
        // entries the file does not set, on the English table.
        std::function<std::string(int)> expected; // entry i after loading
    };
    std::string all, first, added;
    for (int i = 0; i < kTextCount; ++i)
        all += entry(i, "T" + std::to_string(i));
    for (int i = 0; i < kFirstTextCount; ++i)
        first += entry(i, "F" + std::to_string(i));
    // The pilcrows keep the blank at each end of the meter text, and the placeholders %1 and %2
    // pass through loading unfilled.
    added =
        entry(kTxBufferMeter, "\xC2\xB6 %1 / %2 Byte \xC2\xB6") + entry(kTxOneWarning, "1 avviso");
    const FileCase cases[] = {
        {"every entry", all, [](int i) { return "T" + std::to_string(i); }},
        {"only the first 156", first,
         [&](int i) { return i < kFirstTextCount ? "F" + std::to_string(i) : english[size_t(i)]; }},
        {"added entries, one with pilcrows", added,
         [&](int i) {
             return i == kTxBufferMeter  ? std::string(" %1 / %2 Byte ")
                    : i == kTxOneWarning ? std::string("1 avviso")
                                         : english[size_t(i)];
         }},
        {"past the table's end", entry(kTextCount, "x") + entry(kTextCount + 500, "y"),
         [&](int i) { return english[size_t(i)]; }},
    };
    for (const FileCase& c : cases) {
        const auto t = applied(c.file);
        ASSERT_EQ(t.size(), english.size()) << c.name;
        for (int i = 0; i < kTextCount; ++i)
            EXPECT_EQ(t[size_t(i)], c.expected(i)) << c.name << ", entry " << i;
    }
}

TEST(LanguageTable, FillTextPutsTheArgumentsInPlace) {
    struct FillCase {
        const char* pattern;
        std::vector<std::string> args;
        const char* expected;
    };
    // Filling is a single pass over the pattern with one-digit placeholders: "%10" is %1 followed
    // by a 0, and a "%" without a digit after it is kept as it stands.
    const FillCase cases[] = {
        {"%1 / %2 bytes", {"7", "2000"}, "7 / 2000 bytes"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1 and %1", {"x"}, "x and x"},
        {"%1", {"%2 stays"}, "%2 stays"}, // an argument is never read as a pattern
        {"%1 %3", {"a"}, "a %3"},         // no argument: the placeholder stays
        {"100% %1", {"sure"}, "100% sure"},
        {"%10", {"a"}, "a0"},
        {"", {"a"}, ""},
    };
    for (const FillCase& c : cases)
        EXPECT_EQ(Fill_Text(c.pattern, c.args), c.expected) << c.pattern;
    EXPECT_EQ(Fill_Text("%1-%2", {"a", "b"}), "a-b");
    // Without a table, or with one too short for the index, Text_Of falls back to the built-in
    // English text, so callers need not check either first.
    EXPECT_EQ(Text_Of(nullptr, kTxOneWarning), "1 warning");
    const std::vector<std::string> shortTable = {"only one"};
    EXPECT_EQ(Text_Of(&shortTable, 0), "only one");
    EXPECT_EQ(Text_Of(&shortTable, kTxOneWarning), "1 warning");
}

TEST(LanguageLines, EndAtCrLfOrCrLfAndLaterLinesWin) {
    // Were a lone CR not a line end, STR2 would become part of the text of STR1 and entry 2 would
    // keep its default. The empty lines near the end change nothing.
    auto t = applied("STR1 = a\rSTR2 = b\nSTR3 = c\r\nSTR4 = d\n\r\nSTR1 = again\r\n\r");
    EXPECT_EQ(t[1], "again");
    EXPECT_EQ(t[2], "b");
    EXPECT_EQ(t[3], "c");
    EXPECT_EQ(t[4], "d");
    expectOnlyChanged(t, {1, 2, 3, 4});
}

struct EncodingCase {
    const char* name;
    // A std::string and not a pointer, because the UTF-16 cases and NulByte contain zero bytes
    // that would end a C string early.
    std::string bytes;
    const char* expected; // entry 12 as UTF-8; nullptr when the bytes are refused
};

// Without a byte-order mark the bytes are read as Windows-1252, even if they would also be valid
// UTF-8: C3 A9 becomes two characters, not one. A zero byte is refused there, which also catches
// UTF-16 without its mark.
class LanguageEncoding : public ::testing::TestWithParam<EncodingCase> {};

// "STR12 = ¶Déjà vu ¶" in each encoding; the pilcrow is the byte 0xB6 without a byte-order mark.
INSTANTIATE_TEST_SUITE_P(
    Files, LanguageEncoding,
    ::testing::Values(
        EncodingCase{"Windows1252",
                     "STR12 = \xB6"
                     "D\xE9j\xE0 vu \xB6",
                     "D\xC3\xA9j\xC3\xA0 vu "},
        EncodingCase{"Windows1252Euro", "STR12 = 5 \x80", "5 \xE2\x82\xAC"},
        EncodingCase{"Windows1252Undefined", "STR12 = a\x81z", "a\xC2\x81z"},
        EncodingCase{"Utf8Bom",
                     "\xEF\xBB\xBFSTR12 = \xC2\xB6"
                     "D\xC3\xA9j\xC3\xA0 vu \xC2\xB6",
                     "D\xC3\xA9j\xC3\xA0 vu "},
        EncodingCase{"Utf8WithoutBomIsWindows1252", "STR12 = \xC3\xA9", "\xC3\x83\xC2\xA9"},
        EncodingCase{"Utf16Le", utf16(u"STR12 = \u00B6D\u00E9j\u00E0 vu \u00B6\r\n", true),
                     "D\xC3\xA9j\xC3\xA0 vu "},
        EncodingCase{"Utf16Be", utf16(u"STR12 = \u00B6D\u00E9j\u00E0 vu \u00B6", false),
                     "D\xC3\xA9j\xC3\xA0 vu "},
        EncodingCase{"Utf16LeCyrillic", utf16(u"STR12 = \u0414\u0430", true), "\xD0\x94\xD0\xB0"},
        EncodingCase{"Utf16LeSupplementary", utf16(u"STR12 = \U0001F6A2", true),
                     "\xF0\x9F\x9A\xA2"},
        // bytes that are not text in their encoding: the whole file is ignored
        EncodingCase{"Utf8BomInvalid", "\xEF\xBB\xBFSTR12 = \xC3(", nullptr},
        EncodingCase{"Utf16LeOddLength", utf16(u"STR12 = x", true) + "y", nullptr},
        EncodingCase{"Utf16LeLoneSurrogate", utf16(u"STR12 = \xD800x", true), nullptr},
        EncodingCase{"NulByte", std::string("STR12 = a\0b", 11), nullptr},
        EncodingCase{"Utf16WithoutBom", utf16(u"STR12 = x", true, false), nullptr}),
    [](const auto& info) { return info.param.name; });

TEST_P(LanguageEncoding, DecodesOrRefuses) {
    const EncodingCase& c = GetParam();
    auto text = Decode_Language_Bytes(c.bytes);
    if (!c.expected) {
        EXPECT_FALSE(text.has_value());
        // Refused bytes give no text, so there is nothing to apply to a table.
        return;
    }
    ASSERT_TRUE(text.has_value());
    auto t = applied(*text);
    EXPECT_EQ(t[12], c.expected);
    expectOnlyChanged(t, {12});
}

TEST(LanguageFile, JunkOrUnreadableFileKeepsTheTable) {
    test::TempDir dir;
    auto t = defaults();
    // The junk begins with a valid entry, so the test would notice if lines ahead of the bad bytes
    // were applied before the file is refused.
    std::string junk = "STR12 = ok\n";
    // The literal is split after \x7F because the E would otherwise be read as a further hex
    // digit. The length 13 is 1 + 3 + 3 + 6 and carries the three zero bytes along.
    junk += std::string("\x7F"
                        "ELF\0\0\0binary",
                        13);
    auto err = Load_Language_File(dir.write("Junk.lng", junk), t);
    ASSERT_TRUE(err.has_value());
    EXPECT_EQ(t, defaults());

    EXPECT_TRUE(Load_Language_File(dir / "Missing.lng", t).has_value());
    EXPECT_EQ(t, defaults());

    std::filesystem::create_directory(dir / "Folder.lng");
    EXPECT_TRUE(Load_Language_File(dir / "Folder.lng", t).has_value());
    EXPECT_EQ(t, defaults());

    // A language file never adds or removes entries.
    EXPECT_FALSE(Load_Language_File(dir.write("Ok.lng", "STR12 = Oui\nSTR300 = x\n"), t));
    EXPECT_EQ(t.size(), static_cast<size_t>(kTextCount));
    EXPECT_EQ(t[12], "Oui");
}

class LoadLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        st.LanguageDir = dir.path();
        // A leftover table of one entry: the tests only pass if Load_Language rebuilds the full
        // table instead of writing into the one it finds.
        st.Texts = {"stale"};
    }
    test::TempDir dir;
    AppState st;
};

TEST_F(LoadLanguage, ChosenFileOverlaysTheDefaults) {
    dir.write("Francais.lng", "STR12 = Information FR\r\nSTR30 = Erreur\r\n");
    // Sets the same entry as the chosen file, so applying English.lng on top of it would show in
    // entry 12.
    dir.write("English.lng", "STR12 = from english\n");
    st.LanguageName = "Francais";
    EXPECT_FALSE(Load_Language(st));
    EXPECT_EQ(st.LanguageName, "Francais");
    EXPECT_EQ(st.Texts[12], "Information FR");
    EXPECT_EQ(st.Texts[30], "Erreur");
    expectOnlyChanged(st.Texts, {12, 30});
}

TEST_F(LoadLanguage, MissingFileFallsBackToEnglish) {
    dir.write("English.lng", "STR12 = Info (en)\n");
    // A name with no file, an empty one and names that are not plain file names are all treated
    // alike.
    for (const char* name : {"Klingon", "", "../Francais", "."}) {
        st.LanguageName = name;
        Load_Language(st);
        EXPECT_EQ(st.LanguageName, "English") << name;
        EXPECT_EQ(st.Texts[12], "Info (en)") << name;
    }
}

TEST_F(LoadLanguage, NoFileAtAllLeavesTheDefaults) {
    st.LanguageName = "Klingon";
    // Having no language file is not an error, since the built-in English texts are complete by
    // themselves.
    EXPECT_FALSE(Load_Language(st));
    EXPECT_EQ(st.LanguageName, "English");
    EXPECT_EQ(st.Texts, defaults());
}

TEST_F(LoadLanguage, SwitchingLanguagesLeaksNoEntries) {
    dir.write("Francais.lng", "STR30 = Erreur\n");
    dir.write("Deutsch.lng", "STR12 = Info\n");
    st.LanguageName = "Francais";
    Load_Language(st);
    ASSERT_EQ(st.Texts[30], "Erreur");
    st.LanguageName = "Deutsch";
    Load_Language(st);
    // Entry 30 is set only by the first language, so it must be back at its default and not still
    // read "Erreur".
    EXPECT_EQ(st.Texts[30], defaults()[30]);
    EXPECT_EQ(st.Texts[12], "Info");
}

TEST_F(LoadLanguage, UnreadableChosenFileKeepsDefaultsAndTheName) {
    // The length is given because the first byte is zero; without it the string would be empty.
    dir.write("Binary.lng", std::string("\0\1\2\3", 4));
    st.LanguageName = "Binary";
    EXPECT_TRUE(Load_Language(st).has_value());
    // Unlike a missing file, one that exists but cannot be read does not reset the name to
    // English, so the user's choice is kept.
    EXPECT_EQ(st.LanguageName, "Binary");
    EXPECT_EQ(st.Texts, defaults());
}

} // namespace cf
