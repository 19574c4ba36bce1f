// Only well-formed files are used: what pugixml lets pass but XML forbids is refused by every
// reader with the file, line, column and reason; comments and blanks around the root are fine,
// and values made of blanks come back as written.

#include "support/TempDir.h"

#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"
#include "core/workspace/SettingsFile.h"
#include "core/workspace/XmlFile.h"

#include <gtest/gtest.h>

namespace cf {
namespace {

struct Shape {
    const char* name;
    std::string bytes; // around a valid root, so only the fault is wrong
    int line, column;
    const char* reason;
};

// a0="" a1="" ... : `n` attributes of one tag.
std::string Many_Attributes(int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += (i ? " a" : "a") + std::to_string(i) + "=\"\"";
    return out;
}

const std::vector<Shape>& Shapes() {
    static const std::vector<Shape> s{
        {"TextBeforeRoot", "junk<COBID/>", 1, 1, "text outside the root element"},
        {"TextAfterRoot", "<COBID/>\n<!--SW_VERSION = 2.003-->\n  junk", 3, 3,
         "text outside the root element"},
        {"SecondRoot", "<COBID/><COBID/>", 1, 9, "a second root element"},
        {"RawLessThanInAttribute", "<COBID>\n<row PGN=\"1<2\"/></COBID>", 2, 12,
         "raw '<' in the value of the attribute 'PGN'"},
        {"RawAmpersandInAttribute", "<COBID><row Mnemonic='a & b'/></COBID>", 1, 25,
         "'&' that does not begin a reference"},
        {"DuplicateAttribute", "<COBID><row PGN=\"1\" PGN=\"2\"/></COBID>", 1, 21,
         "the attribute 'PGN' appears twice"},
        // Past the first 32 names of a tag, duplicates are still found.
        {"DuplicateAmongManyAttributes", "<COBID><row " + Many_Attributes(40) + " a35=\"\"/></COBID>", 1,
         283, "the attribute 'a35' appears twice"},
        {"UndefinedEntity", "<COBID><row Mnemonic=\"&nbsp;\"/></COBID>", 1, 23,
         "undefined entity '&nbsp;'"},
        {"UndefinedEntityInText", "<GeneralParameter><PORT>&nbsp;</PORT></GeneralParameter>", 1,
         25, "undefined entity '&nbsp;'"},
        // For comparison: what the parser itself refuses is reported the same way.
        {"Truncated", "<COBID><row", 1, 11, ""},
    };
    return s;
}

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class NotWellFormed : public ::testing::TestWithParam<Shape> {};

TEST_P(NotWellFormed, EveryReaderRefusesItWithThePosition) {
    const Shape& shape = GetParam();
    test::TempDir dir;
    const std::string pargen = dir.write("ParGen.xml", shape.bytes);
    const std::string rcobdef = dir.write("RCobDef.xml", shape.bytes);
    dir.write("Quillmarch.xml", shape.bytes);

    auto expect = [&](const FileStatus& err, const std::string& path) {
        ASSERT_TRUE(err) << path;
        EXPECT_EQ(err->path, path);
        EXPECT_EQ(err->line, shape.line);
        EXPECT_EQ(err->column, shape.column);
        EXPECT_EQ(err->message.rfind("not well-formed XML: ", 0), 0u) << err->message;
        EXPECT_NE(err->message.find(shape.reason), std::string::npos) << err->message;
    };
    ParGenSettings s;
    expect(Read_ParGen(pargen, s), pargen);
    EXPECT_EQ(s, ParGenSettings{});
    FileStatus typeErr;
    EXPECT_EQ(Read_Device_Type(pargen, &typeErr), 0);
    expect(typeErr, pargen);
    ReceiveTableRead rows = Read_RCobDef(rcobdef);
    expect(rows.error, rcobdef);
    EXPECT_TRUE(rows.rows.empty());
    AppState st;
    st.AppDir = dir.path();
    expect(Load_Setting(st), dir / "Quillmarch.xml");
    EXPECT_EQ(st.LanguageName, kDefaultLanguage);
}

INSTANTIATE_TEST_SUITE_P(Shapes, NotWellFormed, ::testing::ValuesIn(Shapes()),
                         [](const auto& info) { return std::string(info.param.name); });

// Well-formed files of unusual shape are read: comments, blanks, a declaration, a document
// type, the predefined entities and character references; in UTF-16 too.
TEST(WellFormed, CommentsBlanksAndReferencesAreAccepted) {
    const std::string ok[] = {
        "\n  <COBID>\n <row Mnemonic=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x42;\"/>\n</COBID>\n"
        "<!--SW_VERSION = 2.003-->\n\n",
        "<?xml version=\"1.0\"?><!DOCTYPE COBID [<!ENTITY x \"y\">]><COBID><![CDATA[a<b&c]]></COBID>",
        "\xEF\xBB\xBF<COBID a='\"' b=\">\"/>",
        std::string("\xFF\xFE<\0C\0/\0>\0", 10),
    };
    for (const std::string& bytes : ok) {
        pugi::xml_document doc;
        EXPECT_FALSE(Parse_Xml(bytes, "f.xml", doc)) << Parse_Xml(bytes, "f.xml", doc)->Describe();
    }
    // A UTF-16 file with a fault is refused like a UTF-8 one.
    pugi::xml_document doc;
    FileStatus err = Parse_Xml(std::string("\xFF\xFE<\0C\0/\0>\0x\0", 12), "f.xml", doc);
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find("text outside the root element"), std::string::npos);
}

// A comment before the root makes the comment the first node: the readers take the defaults, as
// for a file without the elements, and report nothing.
TEST(WellFormed, LeadingCommentGivesTheDefaults) {
    test::TempDir dir;
    const std::string pargen =
        dir.write("ParGen.xml", "<!--c--><GeneralParameter><PORT>502</PORT></GeneralParameter>");
    const std::string rcobdef =
        dir.write("RCobDef.xml", "<!--c--><COBID><row DataPage=\"0\"/></COBID>");
    dir.write("Quillmarch.xml",
              "<!--c--><Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
              "</Conf_Settings>");
    ParGenSettings s;
    EXPECT_FALSE(Read_ParGen(pargen, s));
    EXPECT_EQ(s.PORT, "10001");
    ReceiveTableRead rows = Read_RCobDef(rcobdef);
    EXPECT_FALSE(rows.error);
    EXPECT_TRUE(rows.rows.empty());
    AppState st;
    st.AppDir = dir.path();
    EXPECT_FALSE(Load_Setting(st));
    EXPECT_EQ(st.LanguageName, kDefaultLanguage);
}

TEST(WellFormed, BlankValuesComeBackAsWritten) {
    test::TempDir dir;
    ParGenSettings s;
    s.GAT[0] = " ";
    s.TimeOut_FECA = "  ";
    s.PORT = "\t";
    ASSERT_FALSE(Write_ParGen(s, dir / "ParGen.xml"));
    ParGenSettings back;
    ASSERT_FALSE(Read_ParGen(dir / "ParGen.xml", back));
    EXPECT_EQ(back, s);

    AppState st;
    st.AppDir = dir.path();
    st.ProjectName = " ";
    st.LastIpAddress = "  ";
    ASSERT_FALSE(Save_Setting(st));
    AppState read;
    read.AppDir = dir.path();
    ASSERT_FALSE(Load_Setting(read));
    EXPECT_EQ(read.ProjectName, " ");
    EXPECT_EQ(read.LastIpAddress, "  ");

    // Blanks alone inside the table's root are still an empty table.
    for (const char* table : {"<COBID> </COBID>", "<COBID>\n\t\n</COBID>"}) {
        ReceiveTableRead rows = Read_RCobDef(dir.write("RCobDef.xml", table));
        EXPECT_FALSE(rows.error) << table;
        EXPECT_TRUE(rows.rows.empty()) << table;
    }
}

} // namespace
} // namespace cf
