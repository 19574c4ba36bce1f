// The language files shipped in bin/LANGUAGE: each loads, names every entry (the added ones
// too), keeps the blanks at the ends that the English texts have (the program joins several
// texts into one line) and the placeholders the program fills in.

#include "core/fs/FileKind.h"
#include "core/fs/FileReader.h"
#include "core/lang/LanguageFile.h"
#include "core/lang/TextTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kShipped = std::string(CF_BIN_DIR) + "/LANGUAGE";

bool starts_blank(const std::string& s) {
    return !s.empty() && s.front() == ' ';
}
bool ends_blank(const std::string& s) {
    return !s.empty() && s.back() == ' ';
}

// The placeholders "%1" .. "%9" a text holds, in order of number.
std::set<char> placeholders(const std::string& s) {
    std::set<char> out;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (s[i] == '%' && s[i + 1] >= '1' && s[i + 1] <= '9') out.insert(s[i + 1]);
    return out;
}

class ShippedLanguage : public ::testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguage, CoversEveryEntryWithTheEnglishBlanks) {
    const std::string path = kShipped + "/" + GetParam() + ".lng";
    ASSERT_TRUE(cf::File_Exists(path)) << path;

    // Entries that no line names would keep these markers.
    std::vector<std::string> texts;
    for (int i = 0; i < cf::kTextCount; ++i)
        texts.push_back("\x01unset " + std::to_string(i));
    const cf::FileStatus status = cf::Load_Language_File(path, texts);
    ASSERT_FALSE(status) << status->Describe();
    ASSERT_EQ(texts.size(), static_cast<size_t>(cf::kTextCount));

    std::vector<std::string> english;
    cf::Build_Default_Texts(english);
    for (int i = 0; i < cf::kTextCount; ++i) {
        const std::string& t = texts[static_cast<size_t>(i)];
        const std::string& e = english[static_cast<size_t>(i)];
        EXPECT_NE(t.rfind("\x01unset", 0), 0u) << GetParam() << ": entry " << i << " missing";
        EXPECT_FALSE(t.empty()) << GetParam() << ": entry " << i;
        EXPECT_EQ(starts_blank(t), starts_blank(e))
            << GetParam() << ": entry " << i << " \"" << t << '"';
        EXPECT_EQ(ends_blank(t), ends_blank(e))
            << GetParam() << ": entry " << i << " \"" << t << '"';
        EXPECT_EQ(t.find("\xC2\xB6"), std::string::npos) << GetParam() << ": entry " << i;
        // The program fills in the same values, so the translation names the same ones.
        EXPECT_EQ(placeholders(t), placeholders(e))
            << GetParam() << ": entry " << i << " \"" << t << '"';
    }
}

TEST_P(ShippedLanguage, HasItsFlag) {
    std::string bytes;
    const cf::FileStatus status = cf::Read_File(kShipped + "/" + GetParam() + ".bmp", bytes);
    ASSERT_FALSE(status) << status->Describe();
    EXPECT_EQ(bytes.substr(0, 2), "BM");
}

// One word for one thing: the framing of a PGN (single frame, fast packet, transport) has one
// name in every text that speaks of it, other than the word for a CAN frame, and a single frame
// reads the same in the editor, the import list and the data map.
TEST_P(ShippedLanguage, OneWordForTheFramingAndOneForAFrame) {
    std::vector<std::string> texts;
    cf::Build_Default_Texts(texts);
    ASSERT_FALSE(cf::Load_Language_File(kShipped + "/" + GetParam() + ".lng", texts));
    auto lower = [](std::string s) {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string framing = lower(texts[cf::kTxMapFraming]);
    EXPECT_EQ(lower(texts[cf::kTxLogColFraming]), framing);
    EXPECT_EQ(lower(texts[cf::kTxHistRowFraming]), framing);
    EXPECT_NE(lower(texts[cf::kTxLogColFrames]), framing);
    for (int id : {cf::kTxFillFromCatalogTip, cf::kTxFramingMixed, cf::kTxTipTransportProtocol,
                   cf::kTxTipFastPacket, cf::kTxLogTipBus, cf::kTxLogTipCatalog,
                   cf::kTxNoteFramingCatalog, cf::kTxNoteFramingRule})
        EXPECT_NE(lower(texts[std::size_t(id)]).find(framing), std::string::npos)
            << GetParam() << ": \"" << texts[std::size_t(id)] << "\" does not say \"" << framing
            << '"';
    EXPECT_EQ(texts[cf::kTxHistSingleFrame], texts[cf::kTxFramingSingle]);
    // A frame is one word too: the count beside the list and the count of a capture.
    EXPECT_EQ(lower(texts[cf::kTxLogColFrames]), lower(texts[cf::kTxListenFrames]));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguage,
                         ::testing::Values("English", "Italiano", "Deutsch", "Francais",
                                           "Espanol"));

TEST(ShippedLanguages, EnglishFileIsTheDefaultsAndDefaultFlagExists) {
    std::vector<std::string> english, loaded;
    cf::Build_Default_Texts(english);
    loaded.assign(english.size(), std::string());
    ASSERT_FALSE(cf::Load_Language_File(kShipped + "/English.lng", loaded));
    EXPECT_EQ(loaded, english);
    EXPECT_TRUE(cf::File_Exists(kShipped + "/DefaultFlag.bmp"));
}

TEST(ShippedLanguages, ItalianReplacesTheJoinedTexts) {
    cf::AppState st;
    st.LanguageDir = kShipped;
    st.LanguageName = "Italiano";
    ASSERT_FALSE(cf::Load_Language(st));
    EXPECT_EQ(st.LanguageName, "Italiano");
    EXPECT_EQ(st.Text(cf::kTxOptPage) + "1" + st.Text(cf::kTxOptPageOf) + "2", "Pagina 1 / 2");
    EXPECT_EQ(st.Text(cf::kTxOptChangeLanguageFrom) + "English" +
                  st.Text(cf::kTxOptChangeLanguageTo) + "Italiano" +
                  st.Text(cf::kTxOptChangeLanguageEnd),
              "Vuoi cambiare la lingua da English a Italiano?");
    EXPECT_EQ(cf::Fill_Text(st.Text(cf::kTxBufferMeter), {"8", "2000"}), "8 / 2000 byte");
}

} // namespace
