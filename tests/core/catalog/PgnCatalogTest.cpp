/*
 * Checks the PGN catalog from its raw table up to the row fill that draws on it. Find_Pgn and
 * Find_Pgn_Text give a pointer to an entry or null, Search_Pgns ranks matches by number or by
 * name, and Fill_From_Catalog completes a ReceiveEntry without replacing what it already holds.
 * The expected values are figures from the catalog's own data, so new data can fail a test while
 * the code is unchanged. The tests share no rows and can run in any order.
 */
#include "core/catalog/PgnCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace cf {
namespace {

struct KnownPgn {
    uint32_t pgn;
    const char* name;
    PgnFraming framing;
    // Bytes; a minimum when `variable` is set, as with the 43 of PGN 129029.
    uint16_t length;
    bool variable;
    // Milliseconds; 0 when there is no fixed interval. Zero does not imply `irregular`: PGN 65240
    // has 0 and false.
    uint32_t interval;
    bool irregular;
};

// Figures as the package lists them.
const KnownPgn kKnown[] = {
    {129025, "Position, Rapid Update", PgnFraming::Single, 8, false, 100, false},
    {129029, "GNSS Position Data", PgnFraming::FastPacket, 43, true, 1000, false},
    {126996, "Product Information", PgnFraming::FastPacket, 134, false, 0, true},
    {59904, "ISO Request", PgnFraming::Single, 3, false, 0, true},
    {60928, "ISO Address Claim", PgnFraming::Single, 8, false, 0, true},
    {65240, "ISO Commanded Address", PgnFraming::IsoTransport, 9, false, 0, false},
    {130306, "Wind Data", PgnFraming::Single, 8, false, 100, false},
};

TEST(PgnCatalog, KnownPgnsHaveTheirFigures) {
    for (const KnownPgn& k : kKnown) {
        SCOPED_TRACE(k.pgn);
        const PgnInfo* info = Find_Pgn(k.pgn);
        // Must stop the test here, since the lines below dereference the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->pgn, k.pgn);
        ASSERT_EQ(info->Names().size(), 1u);
        EXPECT_STREQ(info->Names()[0], k.name);
        EXPECT_EQ(info->framing, k.framing);
        EXPECT_EQ(info->length, k.length);
        EXPECT_EQ(info->variableLength, k.variable);
        EXPECT_EQ(info->intervalMs, k.interval);
        EXPECT_EQ(info->irregular, k.irregular);
    }
}

TEST(PgnCatalog, TableIsSortedUniqueAndWithinTheDataPage) {
    auto all = Pgn_Catalog();
    ASSERT_GT(all.size(), 200u);
    for (size_t i = 0; i < all.size(); ++i) {
        // 0x1FFFF is 131071, the largest number that fits in 17 bits.
        EXPECT_LE(all[i].pgn, 0x1FFFFu);
        EXPECT_GE(all[i].Names().size(), 1u);
        // Strictly less, so a duplicate number fails as well as a wrong order. The first entry has
        // no predecessor to compare with.
        if (i) EXPECT_LT(all[i - 1].pgn, all[i].pgn);
    }
    // Addresses are compared, not contents: the lookup has to return the catalog's own entry. The
    // first and last entries are where a search with a wrong bound would miss.
    EXPECT_EQ(Find_Pgn(all.front().pgn), &all.front());
    EXPECT_EQ(Find_Pgn(all.back().pgn), &all.back());
    EXPECT_NE(std::string(Pgn_Catalog_Source()).find("@canboat/pgns"), std::string::npos);
}

TEST(PgnCatalog, ProprietaryVariantsAreOnePgnWithEveryName) {
    // Five transport-protocol management messages share PGN 60416.
    const PgnInfo* tp = Find_Pgn(60416);
    ASSERT_NE(tp, nullptr);
    EXPECT_EQ(tp->Names().size(), 5u);
    EXPECT_EQ(tp->framing, PgnFraming::Single);
    EXPECT_EQ(tp->length, 8);
    // All five messages share the length 8, so it is exact and not a minimum.
    EXPECT_FALSE(tp->variableLength);

    // The manufacturers' proprietary fast-packet PGN: lengths differ, so the smallest is a
    // minimum.
    const PgnInfo* prop = Find_Pgn(126720);
    ASSERT_NE(prop, nullptr);
    EXPECT_GT(prop->Names().size(), 10u);
    EXPECT_EQ(prop->framing, PgnFraming::FastPacket);
    EXPECT_TRUE(prop->variableLength);
    auto names = prop->Names();
    // The names are C strings; wrapping each in std::string compares the text, where == on the
    // pointers would compare addresses.
    EXPECT_NE(std::find_if(names.begin(), names.end(),
                           [](const char* n) { return std::string(n) == "Fusion: Media Control"; }),
              names.end());
    // The whole-range placeholders of the package are not PGNs.
    EXPECT_TRUE(std::none_of(names.begin(), names.end(), [](const char* n) {
        return std::string(n).find("Manufacturer Proprietary") != std::string::npos;
    }));
}

TEST(PgnCatalog, UnknownNumbersAndTexts) {
    EXPECT_EQ(Find_Pgn(0), nullptr);
    EXPECT_EQ(Find_Pgn(61440), nullptr); // only a range placeholder in the package
    // This is 0x3F805: a known PGN with one bit set above the 17-bit range. The lookup must not
    // mask that bit off and find 129029.
    EXPECT_EQ(Find_Pgn(0x20000 | 129029), nullptr);
    // A leading space is accepted and a trailing one is not; a sign, letters that form no number
    // and a value out of range all find nothing.
    struct {
        const char* text;
        uint32_t pgn; // 0: not found
    } cases[] = {{"129029", 129029},  {"0x1F805", 129029}, {"$1f805", 129029},
                 {" 129029", 129029}, {"129029 ", 0},      {"abc", 0},
                 {"-1", 0},           {"0x3F805", 0},      {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PgnInfo* info = Find_Pgn_Text(c.text);
        // Null becomes 0, which is free to mean "not found" because PGN 0 has no entry.
        EXPECT_EQ(info ? info->pgn : 0u, c.pgn);
    }
}

// Takes the PGNs out of the matches in result order, so that a test can look at the numbers alone.
std::vector<uint32_t> numbers(const std::vector<PgnMatch>& m) {
    std::vector<uint32_t> out;
    for (const PgnMatch& x : m)
        out.push_back(x.info->pgn);
    return out;
}

TEST(PgnSearch, NumbersDecimalAndHexadecimal) {
    // Exact number first, then numbers that begin with the query, then numbers containing it.
    auto m = Search_Pgns("129029");
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0].info->pgn, 129029u);
    // -1 marks a match by number; a match by name carries an index into Names() instead.
    EXPECT_EQ(m[0].name, -1);

    m = Search_Pgns("1290");
    ASSERT_GE(m.size(), 3u);
    for (uint32_t n : numbers(m))
        EXPECT_NE(std::to_string(n).find("1290"), std::string::npos);
    // States the expected ranking as a comparison: numbers that begin with the query go before the
    // others, and within each group the smaller number leads, so 129025 precedes 129029.
    EXPECT_TRUE(std::is_sorted(m.begin(), m.end(), [](const PgnMatch& a, const PgnMatch& b) {
        bool ap = std::to_string(a.info->pgn).starts_with("1290");
        bool bp = std::to_string(b.info->pgn).starts_with("1290");
        return ap != bp ? ap : a.info->pgn < b.info->pgn;
    }));

    // Five spellings of one number, 0x1F805 = 129029. The bare form has no prefix, but its F rules
    // out a decimal reading.
    for (const char* q : {"0x1F805", "0x1f805", "$1F805", "1F805", "x1F805"}) {
        SCOPED_TRACE(q);
        m = Search_Pgns(q);
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m[0].info->pgn, 129029u);
    }
    // 59904 is 0xEA00.
    m = Search_Pgns("0xEA00");
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0].info->pgn, 59904u);
}

TEST(PgnSearch, NamesIgnoreCaseAndWordStartsComeFirst) {
    auto m = Search_Pgns("wind");
    ASSERT_FALSE(m.empty());
    // The name that is the word itself leads, then a name beginning with it.
    EXPECT_EQ(m[0].info->pgn, 130306u);
    EXPECT_STREQ(m[1].info->Names()[m[1].name], "Windlass Control Status");
    bool sawWindData = false;
    for (const PgnMatch& x : m) {
        // Checked before the name is used as an index, because a match by number would give -1
        // here.
        ASSERT_GE(x.name, 0);
        std::string name = x.info->Names()[x.name];
        // The catalog keeps its names in mixed case, so the copy is lowered before looking for the
        // lower-case query.
        std::string lowerName;
        for (char c : name)
            lowerName += static_cast<char>(std::tolower(c));
        EXPECT_NE(lowerName.find("wind"), std::string::npos) << name;
        sawWindData = sawWindData || name == "Wind Data";
    }
    EXPECT_TRUE(sawWindData);

    // A name with a word that begins with the query comes before one that only contains it.
    m = Search_Pgns("address claim");
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0].info->pgn, 60928u);

    // A variant's own name is reported, not the first name of its PGN.
    m = Search_Pgns("Fusion: Media Control");
    // One match although PGN 126720 has more than ten names: the result points at the variant that
    // fits.
    ASSERT_EQ(m.size(), 1u);
    EXPECT_STREQ(m[0].info->Names()[m[0].name], "Fusion: Media Control");
}

// A name matches when it holds every word of the query, in any order; the phrase as written
// ranks first, and standard PGNs come before proprietary ones.
TEST(PgnSearch, EveryWordInAnyOrderStandardPgnsFirst) {
    struct Case {
        const char* query;
        uint32_t first;
    } const cases[] = {
        {"engine rapid", 127488},
        {"rapid engine", 127488},
        {"RAPID   engine", 127488},
        {"position rapid", 129025},
        {"engine parameters, rapid", 127488},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto m = Search_Pgns(c.query);
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m[0].info->pgn, c.first);
        // Ties the search to the predicate: a result whose reported name fails Pgn_Name_Matches
        // means the two disagree on what a match is.
        for (const PgnMatch& x : m)
            EXPECT_TRUE(Pgn_Name_Matches(x.info->Names()[x.name], c.query));
    }
    EXPECT_TRUE(Pgn_Name_Matches("Engine Parameters, Rapid Update", "update engine"));
    // "engine" is in the name and "dynamic" is not; one missing word is enough to refuse.
    EXPECT_FALSE(Pgn_Name_Matches("Engine Parameters, Rapid Update", "engine dynamic"));
    EXPECT_TRUE(Search_Pgns("engine nosuchword").empty());

    for (const char* query : {"control", "status", "a"}) {
        SCOPED_TRACE(query);
        auto m = Search_Pgns(query);
        auto firstProprietary = std::find_if(
            m.begin(), m.end(), [](const PgnMatch& x) { return Pgn_Is_Proprietary(x.info->pgn); });
        // Without a proprietary match the ordering check below would have nothing to look at and
        // pass for no reason.
        ASSERT_NE(firstProprietary, m.end());
        EXPECT_TRUE(std::none_of(firstProprietary, m.end(), [](const PgnMatch& x) {
            return !Pgn_Is_Proprietary(x.info->pgn);
        }));
    }
    // Both ends of the ranges 65280 to 65535 and 130816 to 131071, with the single numbers 61184
    // and 126720.
    for (uint32_t pgn : {61184u, 65280u, 65535u, 126720u, 130816u, 131071u})
        EXPECT_TRUE(Pgn_Is_Proprietary(pgn)) << pgn;
    // 65279 and 130815 lie one below the start of a proprietary range, so a bound that is off by
    // one shows here.
    for (uint32_t pgn : {59904u, 65279u, 126208u, 129029u, 130815u})
        EXPECT_FALSE(Pgn_Is_Proprietary(pgn)) << pgn;
}

TEST(PgnSearch, EmptyQueryLimitAndNoMatch) {
    EXPECT_EQ(Search_Pgns("").size(), Pgn_Catalog().size());
    // Spaces alone hold no word and act as an empty query; the second argument then cuts the list
    // to 5.
    EXPECT_EQ(Search_Pgns("  ", 5).size(), 5u);
    EXPECT_EQ(Search_Pgns("a", 3).size(), 3u);
    EXPECT_TRUE(Search_Pgns("no such pgn anywhere").empty());
    EXPECT_TRUE(Search_Pgns("999999").empty());
}

TEST(PgnCatalog, TextsForPeople) {
    EXPECT_EQ(Pgn_Summary(*Find_Pgn(129029)), "fast packet, at least 43 bytes, every 1000 ms");
    EXPECT_EQ(Pgn_Summary(*Find_Pgn(59904)), "single frame, 3 bytes, irregular");
    // Neither an interval nor the irregular mark is known for this PGN, so the text ends after the
    // length.
    EXPECT_EQ(Pgn_Summary(*Find_Pgn(65240)), "ISO transport, 9 bytes");
    EXPECT_EQ(Pgn_Title(*Find_Pgn(130306)), "Wind Data");
    std::string many = Pgn_Title(*Find_Pgn(126720));
    EXPECT_TRUE(many.ends_with(" / ...")) << many;
    EXPECT_EQ(Pgn_Hex(129029), "0x1F805");
    // Padded to five hexadecimal digits: 59904 is 0xEA00 and gets a leading zero.
    EXPECT_EQ(Pgn_Hex(59904), "0x0EA00");
}

ReceiveEntry rowWith(std::string pgn) {
    ReceiveEntry r;
    r.PGN = std::move(pgn);
    return r;
}

TEST(CatalogFill, EmptyRowGetsFramingWindowAndName) {
    struct Case {
        uint32_t pgn;
        // A null `nbyte` stands for the length in the catalog, so the table need not repeat it.
        const char *tp, *fp, *nbyte, *mnemonic;
    } cases[] = {
        {130306, "N", "N", "8", "Wind Data"},
        {129029, "N", "Y", "43", "GNSS Position Data"},
        {65240, "Y", "N", "9", "ISO Commanded Address"},
        {126720, "N", "Y", nullptr, ""}, // several names and no pick: no mnemonic
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pgn);
        const PgnInfo& info = *Find_Pgn(c.pgn);
        ReceiveEntry r = rowWith(std::to_string(c.pgn));
        EXPECT_TRUE(Row_Wants_Catalog_Fill(r));
        // The result tells whether a field was filled, which is why the second call below returns
        // false.
        EXPECT_TRUE(Fill_From_Catalog(r, info));
        EXPECT_EQ(r.MultiFrame, c.tp);
        EXPECT_EQ(r.FastPacket, c.fp);
        EXPECT_EQ(r.StartByte, "1");
        EXPECT_EQ(r.NByte, c.nbyte ? c.nbyte : std::to_string(info.length));
        EXPECT_EQ(r.Mnemonic, c.mnemonic);
        EXPECT_TRUE(r.ID_DEV.empty());
        EXPECT_FALSE(Row_Wants_Catalog_Fill(r));
        // A second fill finds nothing left to fill.
        EXPECT_FALSE(Fill_From_Catalog(r, info));
    }
}

TEST(CatalogFill, NeverOverwritesWhatTheUserTyped) {
    const PgnInfo& gnss = *Find_Pgn(129029);
    ReceiveEntry r = rowWith("129029");
    r.MultiFrame = "Y"; // the user chose the transport protocol
    r.StartByte = "5";
    r.Mnemonic = "my position";
    // A row with a framing choice no longer asks for a fill, yet a direct call still completes its
    // remaining empty fields.
    EXPECT_FALSE(Row_Wants_Catalog_Fill(r));
    EXPECT_TRUE(Fill_From_Catalog(r, gnss));
    EXPECT_EQ(r.MultiFrame, "Y");
    // The catalog says fast packet, but the row already uses the transport protocol, so the other
    // box is filled with N.
    EXPECT_EQ(r.FastPacket, "N");
    EXPECT_EQ(r.StartByte, "5");
    EXPECT_EQ(r.NByte, "43");
    EXPECT_EQ(r.Mnemonic, "my position");

    // A clear box the user clicked stays clear; the other follows the catalog.
    r = rowWith("129029");
    r.MultiFrame = "N";
    Fill_From_Catalog(r, gnss);
    EXPECT_EQ(r.FastPacket, "Y");

    // A row the user set to fast packet for a single-frame PGN keeps it.
    r = rowWith("130306");
    r.FastPacket = "Y";
    Fill_From_Catalog(r, *Find_Pgn(130306));
    EXPECT_EQ(r.FastPacket, "Y");
    EXPECT_EQ(r.MultiFrame, "N");
}

TEST(CatalogFill, PickedVariantNamesTheMnemonicAndTheWindowFitsTheFraming) {
    const PgnInfo& prop = *Find_Pgn(126720);
    ReceiveEntry r = rowWith("126720");
    Fill_From_Catalog(r, prop, "Fusion: Media Control");
    EXPECT_EQ(r.Mnemonic, "Fusion: Media Control");
    r = rowWith("126720");
    // A name the PGN does not have is dropped, not copied into the row.
    Fill_From_Catalog(r, prop, "not one of its names");
    EXPECT_EQ(r.Mnemonic, "");

    // A window never reaches past what fast packet can carry from its start byte.
    const PgnInfo& product = *Find_Pgn(126996); // 134 bytes
    EXPECT_EQ(Catalog_Num_Bytes(product, 1), 134);
    // Fast packet carries at most 223 bytes, so from byte 100 there is room for 223 - 100 + 1 =
    // 124, less than the 134 of the PGN. From byte 1 all 134 fit, and from 223 just one.
    EXPECT_EQ(Catalog_Num_Bytes(product, 100), 124);
    EXPECT_EQ(Catalog_Num_Bytes(product, 223), 1);
    r = rowWith("126996");
    // Set before the fill, because the window length is worked out from the start byte already in
    // the row.
    r.StartByte = "100";
    Fill_From_Catalog(r, product);
    EXPECT_EQ(r.NByte, "124");
}

} // namespace
} // namespace cf
