#include "core/catalog/PgnCatalog.h"

#include "core/lang/TextTable.h"

#include "core/catalog/PgnCatalogData.h"
#include "core/editors/ReceiveTable.h"
#include "core/workspace/NumberRule.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace cf {

namespace {

constexpr uint32_t kMaxPgn = 0x1FFFF;
// Name ranks run from 3 (numbers take 0..2) to 3 + 5 + 4; a proprietary PGN's come after them.
constexpr int kProprietaryRanks = 16;

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Position of `needle` in `hay` ignoring case, or npos.
size_t findNoCase(std::string_view hay, std::string_view needle) {
    if (needle.size() > hay.size()) return std::string_view::npos;
    for (size_t i = 0; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && lower(hay[i + k]) == lower(needle[k]))
            ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

// How well a name matches the query, ignoring case: 0 the name begins with it as a whole word,
// 1 the name begins with it, 2 a later whole word, 3 the start of a later word, 4 inside a word;
// -1 no match.
int nameRank(std::string_view name, std::string_view q) {
    auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
    int best = -1;
    for (size_t from = 0; from < name.size();) {
        size_t at = findNoCase(name.substr(from), q);
        if (at == std::string_view::npos) break;
        at += from;
        const size_t end = at + q.size();
        const bool wordEnd = end == name.size() || !alnum(name[end]) || !alnum(q.back());
        int r = at == 0 ? (wordEnd ? 0 : 1) : alnum(name[at - 1]) ? 4 : (wordEnd ? 2 : 3);
        if (best < 0 || r < best) best = r;
        from = at + 1;
    }
    return best;
}

// How well a name matches every word of the query: the phrase as written ranks as nameRank; words
// found in another order rank 5 plus the weakest word's nameRank; -1 when a word is missing.
int queryRank(std::string_view name, std::string_view q) {
    if (int r = nameRank(name, q); r >= 0) return r;
    int worst = -1;
    bool several = false;
    for (size_t at = 0; at < q.size();) {
        const size_t end = std::min(q.find(' ', at), q.size());
        if (end > at) {
            several = several || at > 0;
            const int r = nameRank(name, q.substr(at, end - at));
            if (r < 0) return -1;
            worst = std::max(worst, r);
        }
        at = end + 1;
    }
    return several && worst >= 0 ? 5 + worst : -1;
}

// 0 equal, 1 begins with, 2 contains, -1 no match.
int numberRank(const std::string& number, std::string_view digits) {
    if (number == digits) return 0;
    size_t at = number.find(digits);
    if (at == std::string::npos) return -1;
    return at == 0 ? 1 : 2;
}

std::string upperHex(uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", v);
    return buf;
}

// The hexadecimal digits a query names, upper case without leading zeros, or nullopt when the
// query is not written as a hexadecimal number.
std::optional<std::string> hexQuery(std::string_view q) {
    std::string_view digits = q;
    bool prefixed = false;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        prefixed = true;
    } else if (!digits.empty() && (digits[0] == '$' || digits[0] == 'x' || digits[0] == 'X')) {
        digits.remove_prefix(1);
        prefixed = true;
    }
    if (digits.empty() || digits.size() > 8 ||
        !std::all_of(digits.begin(), digits.end(), isHexDigit))
        return std::nullopt;
    bool hasDigit = std::any_of(digits.begin(), digits.end(), isDigit);
    bool hasLetter = !std::all_of(digits.begin(), digits.end(), isDigit);
    if (!prefixed && !(hasDigit && hasLetter)) return std::nullopt;
    std::string out;
    for (char c : digits)
        out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t nz = out.find_first_not_of('0');
    return nz == std::string::npos ? std::string("0") : out.substr(nz);
}

} // namespace

std::span<const PgnInfo> Pgn_Catalog() {
    return {catalog_data::kEntries, catalog_data::kEntryCount};
}

const char* Pgn_Catalog_Source() {
    return catalog_data::kSource;
}

const PgnInfo* Find_Pgn(uint32_t pgn) {
    auto all = Pgn_Catalog();
    auto it = std::lower_bound(all.begin(), all.end(), pgn,
                               [](const PgnInfo& e, uint32_t n) { return e.pgn < n; });
    return it != all.end() && it->pgn == pgn ? &*it : nullptr;
}

const PgnInfo* Find_Pgn_Text(std::string_view pgnText) {
    int32_t v = Int_Or_Default(pgnText, -1);
    if (v < 0 || static_cast<uint32_t>(v) > kMaxPgn) return nullptr;
    return Find_Pgn(static_cast<uint32_t>(v));
}

std::vector<PgnMatch> Search_Pgns(std::string_view query, std::size_t limit) {
    std::string_view q = Trim_Blanks(query);
    bool decimal = !q.empty() && std::all_of(q.begin(), q.end(), isDigit);
    std::optional<std::string> hex = decimal ? std::nullopt : hexQuery(q);

    struct Ranked {
        int rank;
        PgnMatch match;
    };
    std::vector<Ranked> found;
    for (const PgnInfo& e : Pgn_Catalog()) {
        if (q.empty()) {
            found.push_back({0, {&e, -1}});
            continue;
        }
        int rank = -1;
        if (decimal)
            rank = numberRank(std::to_string(e.pgn), q);
        else if (hex)
            rank = numberRank(upperHex(e.pgn), *hex);
        if (rank >= 0) {
            found.push_back({rank, {&e, -1}});
            continue;
        }
        // Names: the best of the entry's names decides its place, after every standard PGN's
        // when the PGN is proprietary.
        int best = -1, bestName = -1;
        auto names = e.Names();
        for (size_t i = 0; i < names.size(); ++i) {
            int r = queryRank(names[i], q);
            if (r >= 0 && (best < 0 || 3 + r < best)) {
                best = 3 + r;
                bestName = static_cast<int>(i);
            }
        }
        if (best >= 0 && Pgn_Is_Proprietary(e.pgn)) best += kProprietaryRanks;
        if (best >= 0) found.push_back({best, {&e, bestName}});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; });
    std::vector<PgnMatch> out;
    for (const Ranked& r : found) {
        if (limit && out.size() == limit) break;
        out.push_back(r.match);
    }
    return out;
}

bool Pgn_Name_Matches(std::string_view name, std::string_view query) {
    std::string_view q = Trim_Blanks(query);
    return q.empty() || queryRank(name, q) >= 0;
}

bool Pgn_Is_Proprietary(uint32_t pgn) {
    return pgn == 0xEF00 || pgn == 0x1EF00 || (pgn >= 0xFF00 && pgn <= 0xFFFF) ||
           (pgn >= 0x1FF00 && pgn <= 0x1FFFF);
}

std::string Framing_Text(PgnFraming f, const std::vector<std::string>* texts) {
    switch (f) {
    case PgnFraming::Single:
        return Text_Of(texts, kTxFramingSingle);
    case PgnFraming::FastPacket:
        return Text_Of(texts, kTxFramingFastPacket);
    case PgnFraming::IsoTransport:
        return Text_Of(texts, kTxFramingIsoTransport);
    case PgnFraming::Mixed:
        break;
    }
    return Text_Of(texts, kTxFramingMixed);
}

std::string Pgn_Title(const PgnInfo& info) {
    auto names = info.Names();
    std::string out;
    for (size_t i = 0; i < names.size() && i < 3; ++i) {
        if (i) out += " / ";
        out += names[i];
    }
    if (names.size() > 3) out += " / ...";
    return out;
}

std::string Pgn_Summary(const PgnInfo& info, const std::vector<std::string>* texts) {
    const std::string framing = Framing_Text(info.framing, texts);
    const std::string length = std::to_string(info.length);
    std::string out =
        info.variableLength ? Fill_Text(Text_Of(texts, kTxSummaryAtLeastBytes), {framing, length})
        : info.length == 1  ? Fill_Text(Text_Of(texts, kTxSummaryOneByte), {framing})
                            : Fill_Text(Text_Of(texts, kTxSummaryBytes), {framing, length});
    if (info.intervalMs)
        out = Fill_Text(Text_Of(texts, kTxSummaryEvery), {out, std::to_string(info.intervalMs)});
    else if (info.irregular)
        out = Fill_Text(Text_Of(texts, kTxSummaryIrregular), {out});
    return out;
}

std::string Pgn_Hex(uint32_t pgn) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%05X", pgn);
    return buf;
}

int Catalog_Num_Bytes(const PgnInfo& info, int startByte) {
    int n = info.length;
    // The last byte a row may reach, by the editor's limits for its framing.
    int last = info.framing == PgnFraming::IsoTransport ? kTransportMaxBytes
               : info.framing == PgnFraming::FastPacket ? kFastPacketMaxBytes
                                                        : 0;
    if (last && startByte >= 1 && startByte <= last) n = std::min(n, last - startByte + 1);
    return std::max(n, 1);
}

bool Fill_From_Catalog(ReceiveEntry& row, const PgnInfo& info, std::string_view pickedName) {
    bool changed = false;
    auto fill = [&changed](std::string& cell, std::string value) {
        if (!cell.empty() || value.empty()) return;
        cell = std::move(value);
        changed = true;
    };
    if (info.framing != PgnFraming::Mixed) {
        const bool tp = info.framing == PgnFraming::IsoTransport;
        const bool fp = info.framing == PgnFraming::FastPacket;
        // A box the user ticked keeps the framing the user chose: the other box stays clear.
        if (row.MultiFrame == "Y")
            fill(row.FastPacket, "N");
        else if (row.FastPacket == "Y")
            fill(row.MultiFrame, "N");
        else {
            fill(row.MultiFrame, tp ? "Y" : "N");
            fill(row.FastPacket, fp && row.MultiFrame != "Y" ? "Y" : "N");
        }
    }
    fill(row.StartByte, "1");
    fill(row.NByte, std::to_string(Catalog_Num_Bytes(info, Int_Or_Default(row.StartByte, 1))));
    std::string name;
    auto names = info.Names();
    for (const char* n : names)
        if (!pickedName.empty() && pickedName == n) name = n;
    if (name.empty() && names.size() == 1) name = names[0];
    fill(row.Mnemonic, name);
    // The rest as a row learned from the bus has it, so the file does not depend on the way.
    fill(row.Delete, "N");
    fill(row.OnRequest, "N");
    fill(row.OnReq_Time, "1000");
    return changed;
}

bool Row_Wants_Catalog_Fill(const ReceiveEntry& row) {
    return Find_Pgn_Text(row.PGN) && row.MultiFrame.empty() && row.FastPacket.empty() &&
           row.StartByte.empty() && row.NByte.empty() && row.Mnemonic.empty();
}

} // namespace cf
