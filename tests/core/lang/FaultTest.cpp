// A language file of junk: the chosen language's file is refused with a reason, the table stays
// English, the name is kept for the next start, and the file is left as it was.

#include "core/lang/LanguageFile.h"
#include "core/lang/TextTable.h"
#include "support/FaultFs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

struct LanguageJunk {
    const char* name;
    std::string bytes;
};

std::vector<LanguageJunk> Junk_Files() {
    std::string text;
    while (text.size() < test::kJunkBytes)
        text += "STR12 = Information\r\n";
    return {
        {"TenMegabytesBinary", test::Make_Junk(test::Junk::Binary)},
        {"SmallBinary", test::Make_Junk(test::Junk::Binary).substr(0, 65536)},
        // Entries, but far more than any language file holds: not taken either.
        {"TenMegabytesOfEntries", text},
    };
}

TEST(LanguageFault, JunkFileKeepsTheEnglishTextsAndIsLeftAlone) {
    std::vector<std::string> english;
    Build_Default_Texts(english);
    for (const LanguageJunk& junk : Junk_Files()) {
        SCOPED_TRACE(junk.name);
        test::TempDir dir;
        const std::string path = dir.write("Junk.lng", junk.bytes);
        AppState st;
        st.LanguageDir = dir.path();
        st.LanguageName = "Junk";
        FileStatus err = Load_Language(st);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->path, path);
        EXPECT_FALSE(err->message.empty());
        EXPECT_EQ(st.Texts, english);
        EXPECT_EQ(st.LanguageName, "Junk"); // tried again at the next start
        EXPECT_TRUE(dir.read("Junk.lng") == junk.bytes);
    }
}

} // namespace
} // namespace cf
