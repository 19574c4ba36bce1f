/*
 * Turns two decoded pairs of device images into settings and rows of display text and reports
 * where the texts differ. Compare_Pairs cuts both sides to the image kinds they share, then
 * Describe lists the fields of each side in a fixed order, so that later steps compare by
 * position. The rows are numbered by their text, matched in order, paired further as moved or
 * changed, and written out. RowMatch carries the pairing through these steps, which have to run in
 * that order. Summary_Line condenses a finished list into counts and setting names.
 */
#include "core/history/ImageDiff.h"

#include "core/image/ImageLayout.h"
#include "core/image/ImageRules.h"

#include <algorithm>
#include <unordered_map>

namespace cf::history {

namespace {

using namespace cf::image;
using Text = std::optional<std::string>;

// One value as each image holds it (missing where an image does not hold it), and as shown.
struct Item {
    // Points at a name inside the HistoryTexts in use, so those texts must outlive the item.
    const std::string* name;
    Text inBank2, inBank;
    std::string shown;
    // Equality looks at the shown text alone. A value no image holds is shown as empty text and so
    // equals another empty one, and what is not visible in the text is no change.
    bool operator==(const Item& o) const { return shown == o.shown; }
};

std::string num(uint32_t v) {
    return std::to_string(v);
}
// The lowest byte is the first part of the address: 0x0101A8C0 gives 192.168.1.1.
std::string address(uint32_t v) {
    return num(v & 0xFF) + "." + num((v >> 8) & 0xFF) + "." + num((v >> 16) & 0xFF) + "." +
           num(v >> 24);
}

// The fields a row is described by (rows() below).
constexpr size_t kRowFields = 8;

class Describe {
public:
    explicit Describe(const HistoryTexts& t) : t_(t) {}

    // bank2.bin's value, with bank.bin's after it where the two differ.
    Item Make_Item(const std::string& name, Text inBank2, Text inBank) const {
        // The two values are compared as text, so both images must word the same value alike, or
        // an unchanged setting would show as a disagreement between them.
        std::string shown;
        if (inBank2 && inBank && *inBank2 != *inBank)
            shown = Fill_Text(t_.inBank, {*inBank2, *inBank});
        else if (inBank2)
            shown = *inBank2;
        else
            shown = inBank.value_or("");
        return Item{&name, std::move(inBank2), std::move(inBank), std::move(shown)};
    }
    static const std::string& Shown(const Item& i) { return i.shown; }

    std::string On_Off(bool on) const { return on ? t_.on : t_.off; }
    std::string Yes_No(bool y) const { return y ? t_.yes : t_.no; }
    // A switch stored as a number: 0 off, 1 on, anything else shown as it is.
    std::string Switch_Value(uint32_t v) const {
        return v <= 1 ? On_Off(v == 1) : Fill_Text(t_.otherValue, {num(v)});
    }
    std::string Bit_Rate(uint32_t bitsPerSecond) const {
        // Looks the rate up among the nine table entries. A rate found there is shown in
        // thousands, any other in full, so that dividing by 1000 never hides a remainder of an
        // unlisted rate.
        for (int32_t i = 0; i <= 8; ++i)
            if (Can_Bit_Rate(i) == bitsPerSecond) return num(bitsPerSecond / 1000) + "K";
        return num(bitsPerSecond) + " bit/s";
    }
    std::string Bit_Rate_Code(uint32_t code) const {
        // The stored code is one above the table index: code 1 is index 0 and code 9 is index 8.
        // Code 0 becomes -1 and code 10 becomes 9, and both are shown as a bare code.
        const int32_t index = static_cast<int32_t>(code) - 1;
        if (index >= 0 && index <= 8) return Bit_Rate(Can_Bit_Rate(index));
        return Fill_Text(t_.bitRateCode, {num(code)});
    }
    std::string Ms(uint32_t v) const { return Fill_Text(t_.milliseconds, {num(v)}); }
    std::string S(uint32_t v) const { return Fill_Text(t_.seconds, {num(v)}); }
    std::string Framing(uint32_t flags) const {
        const bool tp = flags & kFlagMultiFrame, fp = flags & kFlagFastPacket;
        if (tp && fp) return t_.bothFramings;
        if (tp) return t_.transportProtocol;
        if (fp) return t_.fastPacket;
        return t_.singleFrame;
    }

    // Adds the same settings in the same order whichever images are there, with missing values for
    // what an image does not hold. settingChanges relies on this when it compares two lists by
    // index.
    std::vector<Item> Settings(const DecodedPair& p) const {
        const Bank2Image* b2 = p.bank2 ? &*p.bank2 : nullptr;
        const BankImage* b = p.bank ? &*p.bank : nullptr;
        const Values<bank_comm::Count>* c = b && b->comm ? &*b->comm : nullptr;
        // Three cases: no bank.bin gives no value, a bank.bin without its communication block
        // gives the "not set" text, and otherwise f reads the block. The middle case keeps an
        // absent block apart from an absent image.
        auto fromBank = [&](auto f) -> Text {
            if (!b) return std::nullopt;
            if (!c) return t_.notSet;
            return f(*c);
        };
        using namespace bank_comm;
        namespace P = parameter;
        std::vector<Item> v;
        auto add = [&](const std::string& name, Text a, Text bb) {
            v.push_back(Make_Item(name, std::move(a), std::move(bb)));
        };
        // Gives a bank2.bin parameter, or nothing without that image; map then formats it and
        // passes the nothing on, so the formatters never see a missing value.
        auto par = [&](size_t f) -> std::optional<uint32_t> {
            if (!b2) return std::nullopt;
            return b2->params[f];
        };
        auto map = [](std::optional<uint32_t> x, auto f) -> Text {
            if (!x) return std::nullopt;
            return f(*x);
        };
        add(t_.bitRate, map(par(P::CanBitRate), [&](uint32_t x) { return Bit_Rate(x); }),
            fromBank([&](auto& cc) { return Bit_Rate_Code(cc[BaudCode]); }));
        // bank2.bin counts milliseconds and bank.bin seconds. Whole seconds are worded as seconds,
        // so 5000 reads the same as bank.bin's 5 and is shown once, while 1500 stays in
        // milliseconds and shows beside bank.bin's value.
        add(t_.dataTimeOut,
            map(par(P::TimeOutDataMs),
                [&](uint32_t x) { return x % 1000 == 0 ? S(x / 1000) : Ms(x); }),
            fromBank([&](auto& cc) { return S(cc[TimeOut_Data]); }));
        add(t_.peerToPeer,
            map(par(P::Options), [&](uint32_t x) { return On_Off(x & P::kOptionPeerToPeer); }),
            fromBank([&](auto& cc) { return Switch_Value(cc[Peer_to_Peer]); }));
        // Only bank2.bin supplies this value, so comparing two lone bank.bin images never reports
        // it.
        add(t_.deviceId, map(par(P::DeviceId), num), std::nullopt);
        add(t_.fecaFilter,
            map(par(P::Options), [&](uint32_t x) { return On_Off(x & P::kOptionFilterFECA); }),
            fromBank([&](auto& cc) { return Switch_Value(cc[Filter_FECA]); }));
        add(t_.fecaTime, map(par(P::TimeOutFECA), [&](uint32_t x) { return Ms(x); }),
            fromBank([&](auto& cc) { return Ms(cc[TimeOut_FECA]); }));
        add(t_.ipAddress, map(par(P::IpAddress), address),
            fromBank([&](auto& cc) { return address(cc[IpAddress]); }));
        add(t_.subnetMask, map(par(P::SubnetMask), address),
            fromBank([&](auto& cc) { return address(cc[SubnetMask]); }));
        // bank2.bin holds the gateway as 255.255.255.255 when it is off, and then no address:
        // the switch shows that change, bank.bin keeps the address.
        const uint32_t noGateway = Address_Value(255, 255, 255, 255);
        add(t_.gateway, map(par(P::Gateway), [&](uint32_t x) { return On_Off(x != noGateway); }),
            fromBank([&](auto& cc) { return Switch_Value(cc[EN_GAT]); }));
        // The address itself is left out for bank2.bin when the gateway is off. If both images are
        // there, bank.bin's address is then shown alone, without a false disagreement with
        // 255.255.255.255.
        add(t_.gatewayAddress,
            b2 && b2->params[P::Gateway] != noGateway ? Text(address(b2->params[P::Gateway]))
                                                      : std::nullopt,
            fromBank([&](auto& cc) { return address(cc[Gateway]); }));
        add(t_.port, map(par(P::Port), num), fromBank([&](auto& cc) { return num(cc[Port]); }));
        // Taken from bank.bin only; a number other than 0 or 1 is shown as it is.
        add(t_.protocol, std::nullopt, fromBank([&](auto& cc) {
                const uint32_t x = cc[Protocol];
                return x == 0   ? std::string("UDP")
                       : x == 1 ? std::string("TCP")
                                : Fill_Text(t_.otherValue, {num(x)});
            }));
        return v;
    }

    // The rows: the fields of each, as each image holds them. Fields that follow from the rows
    // before (the data offset) or from the settings (the sorted identifier list) are left out.
    std::vector<std::vector<Item>> Row_Items(const DecodedPair& p) const {
        // The longer of the two images decides the number of rows, so a row that only one image
        // holds is still listed, with the other image's values missing.
        size_t n = 0;
        if (p.bank) n = std::max(n, p.bank->rows.size());
        // The frame count is a stored value and may exceed the array, so it is capped at
        // kFrameRecords before it bounds the index into frames.
        const size_t frames =
            p.bank2 ? std::min<size_t>(p.bank2->params[parameter::FrameCount], kFrameRecords) : 0;
        n = std::max(n, frames);
        std::vector<std::vector<Item>> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            const Values<frame::Count>* f = i < frames ? &p.bank2->frames[i] : nullptr;
            const Values<bank_row::Count>* r =
                p.bank && i < p.bank->rows.size() ? &p.bank->rows[i] : nullptr;
            std::vector<Item> row;
            row.reserve(kRowFields);
            auto add = [&](const std::string& name, Text a, Text bb) {
                row.push_back(Make_Item(name, std::move(a), std::move(bb)));
            };
            using namespace frame;
            namespace R = bank_row;
            // A missing record counts as having no flags, so the tests below need no null check of
            // their own.
            const uint32_t fFlags = f ? (*f)[Flags] : 0, rFlags = r ? (*r)[R::Flags] : 0;
            // The window fields are kept only for rows with one of these framings. bank2.bin's
            // start index is shown plus one to agree with bank.bin's 1-based start byte: index 0
            // shows as 1, and 0xFFFF wraps to 0 in 16 bits.
            const bool fWindow = fFlags & (kFlagMultiFrame | kFlagFastPacket);
            const bool rWindow = rFlags & (kFlagMultiFrame | kFlagFastPacket);
            // This field and the source must stay the first two of a row, as Identity and
            // pairTheRest read them by index. The identifier holds the source in its low byte and
            // the PGN above: 0x1F80100 gives PGN 129025 and source 0. bank.bin splits the PGN, so
            // 0xF801 with data page 1 gives the same 129025. A page above 1 is shown apart instead
            // of being merged in.
            add(t_.rowPgn, f ? Text(num((*f)[CobId] >> 8)) : std::nullopt,
                r ? Text((*r)[R::DataPage] <= 1
                             ? num((*r)[R::PGN] | (*r)[R::DataPage] << 16)
                             : Fill_Text(t_.pgnWithPage,
                                         {num((*r)[R::PGN]), num((*r)[R::DataPage])}))
                  : std::nullopt);
            add(t_.rowSource, f ? Text(num((*f)[CobId] & 0xFF)) : std::nullopt,
                r ? Text(num((*r)[R::ID_DEV])) : std::nullopt);
            add(t_.rowFraming, f ? Text(Framing(fFlags)) : std::nullopt,
                r ? Text(Framing(rFlags)) : std::nullopt);
            // A single-frame row keeps no window: the images hold fixed values there.
            add(t_.rowStartByte,
                f && fWindow ? Text(num(((*f)[StartIndex] + 1) & 0xFFFF)) : std::nullopt,
                r && rWindow ? Text(num((*r)[R::StartByte])) : std::nullopt);
            add(t_.rowBytes, f && fWindow ? Text(num((*f)[ByteCount])) : std::nullopt,
                r && rWindow ? Text(num((*r)[R::NByte])) : std::nullopt);
            // One bit per row, lowest bit first: row index 10 is bit 2 of byte 1. The bound is
            // tested before the map is read, and a row beyond the map counts as not cancelled.
            const bool cancelled =
                p.bank && i < kDeleteMapSize * 8 && (p.bank->deleteMap[i / 8] >> (i % 8)) & 1;
            add(t_.rowCancelData, f ? Text(Yes_No(fFlags & kFlagDelete)) : std::nullopt,
                r ? Text(Yes_No(cancelled)) : std::nullopt);
            // This flag and the request time come from bank2.bin alone, so two lone bank.bin
            // images cannot differ in them.
            add(t_.rowOnRequest, f ? Text(Yes_No(fFlags & kFlagOnRequest)) : std::nullopt,
                std::nullopt);
            add(t_.rowRequestTime, f ? Text(Ms((*f)[OnReqTime])) : std::nullopt, std::nullopt);
            out.push_back(std::move(row));
        }
        return out;
    }

    std::string Identity(const std::vector<Item>& row) const {
        return Fill_Text(t_.rowIdentity, {Shown(row[0]), Shown(row[1])});
    }
    // "PGN 129025 from source 0, fast packet, start byte 1, bytes 20, ..."
    std::string Describe_Row(const std::vector<Item>& row) const {
        std::string s = Identity(row);
        // Starts after the PGN and source that Identity has already written. The framing at index
        // 2 speaks for itself and gets no field name; a field neither image holds, such as the
        // window of a single-frame row, is skipped.
        for (size_t k = 2; k < row.size(); ++k) {
            if (!row[k].inBank2 && !row[k].inBank) continue;
            s += t_.listSeparator +
                 (k == 2 ? Shown(row[k]) : Fill_Text(t_.fieldValue, {*row[k].name, Shown(row[k])}));
        }
        return s;
    }
    std::string Field_Changes(const std::vector<Item>& a, const std::vector<Item>& b) const {
        std::string s;
        // Both rows come from Row_Items and have the same fields at the same indexes, so the
        // length of one serves for both.
        for (size_t k = 0; k < a.size(); ++k) {
            if (a[k] == b[k]) continue;
            if (!s.empty()) s += t_.fieldSeparator;
            // An empty text would leave a hole in the sentence. A row going from fast packet to
            // single frame shows its start byte as changed from 1 to the "none" text.
            auto value = [&](const Item& i) { return i.shown.empty() ? t_.none : i.shown; };
            s += Fill_Text(t_.fieldChange, {*a[k].name, value(a[k]), value(b[k])});
        }
        return s;
    }

    // Held by reference: the texts must live as long as this object and the items it makes.
    const HistoryTexts& t_;
};

// Keeps only what both sides hold, so that a single image is compared with its own kind.
DecodedPair common(const DecodedPair& p, const DecodedPair& other) {
    // Called once in each direction. If one side holds both images and the other only bank.bin,
    // both results hold only bank.bin; if they share no kind, both are empty and no change is
    // reported.
    DecodedPair out;
    if (other.bank) out.bank = p.bank;
    if (other.bank2) out.bank2 = p.bank2;
    return out;
}

// Rows are counted from 1 in the texts, from 0 in the code.
std::string rowNumber(size_t i) {
    return std::to_string(i + 1);
}

using Rows = std::vector<std::vector<Item>>;

// The settings that differ, in their order.
void settingChanges(const Describe& d, const DecodedPair& a, const DecodedPair& b,
                    const HistoryTexts& t, ChangeList& out) {
    const std::vector<Item> sa = d.Settings(a), sb = d.Settings(b);
    // Both lists have the same length, as Settings adds a fixed set of items.
    for (size_t k = 0; k < sa.size(); ++k)
        if (!(sa[k] == sb[k]))
            out.changes.push_back(
                {ChangeKind::Setting, *sa[k].name,
                 Fill_Text(t.settingChanged, {*sa[k].name, d.Shown(sa[k]), d.Shown(sb[k])})});
}

// Each distinct row of both lists as a number, so that the search compares numbers.
void numberRows(const Rows& ra, const Rows& rb, std::vector<int>& ia, std::vector<int>& ib) {
    // Shared by both lists, so equal numbers mean equal shown rows across them as well as within
    // one.
    std::unordered_map<std::string, int> ids;
    ids.reserve(ra.size() + rb.size());
    auto idsOf = [&](const Rows& rows) {
        std::vector<int> numbers;
        numbers.reserve(rows.size());
        for (const auto& row : rows) {
            // The separator after each field keeps the boundaries in the key: without it the
            // fields "1", "23" and "12", "3" would give the same key.
            std::string key;
            for (const Item& i : row) {
                key += i.shown;
                key += '\x1f';
            }
            // A new key gets the count of keys so far as its number; for a known key emplace
            // changes nothing and returns the entry already there. Numbers thus run from 0 without
            // gaps.
            numbers.push_back(
                ids.emplace(std::move(key), static_cast<int>(ids.size())).first->second);
        }
        return numbers;
    };
    ia = idsOf(ra);
    ib = idsOf(rb);
}

// How the rows of the two lists pair up: the row of the other list, -1 for none; and for a row
// not kept, which run between kept rows it lies in.
struct RowMatch {
    std::vector<long> matchA, matchB;
    // Set by keptRows for the rows it does not keep; for a kept row the value stays 0 and means
    // nothing.
    std::vector<size_t> gapA, gapB;

    RowMatch(size_t n, size_t m) : matchA(n, -1), matchB(m, -1), gapA(n), gapB(m) {}
    // Sets both directions together, so that matchA and matchB always agree.
    void Pair_Rows(size_t i, size_t j) {
        matchA[i] = static_cast<long>(j);
        matchB[j] = static_cast<long>(i);
    }
};

// The rows that stay: equal rows at both ends, and the longest common run between them.
RowMatch keptRows(const std::vector<int>& ia, const std::vector<int>& ib) {
    const size_t n = ia.size(), m = ib.size();
    RowMatch r(n, m);
    size_t head = 0, tail = 0;
    while (head < n && head < m && ia[head] == ib[head])
        ++head;
    // The tail may not reach into the head, or one row would be paired twice: with rows 1, 1
    // against a single 1, the head takes the only row of the second list and the tail stays 0.
    while (tail < n - head && tail < m - head && ia[n - 1 - tail] == ib[m - 1 - tail])
        ++tail;
    // What is left between the equal ends. The table below grows with the product of these two
    // sizes, so trimming the ends first keeps it small when little has changed.
    const size_t cn = n - head - tail, cm = m - head - tail;
    // lcs[i][j] is the length of the longest common run, not necessarily adjacent, of the middle
    // rows from i and from j on. The extra row and column of zeros stand for an exhausted list.
    // Lengths have to fit 16 bits.
    std::vector<std::vector<uint16_t>> lcs(cn + 1, std::vector<uint16_t>(cm + 1, 0));
    // Runs backwards because each cell reads the cells after it.
    for (size_t i = cn; i-- > 0;)
        for (size_t j = cm; j-- > 0;)
            lcs[i][j] = ia[head + i] == ib[head + j] ? lcs[i + 1][j + 1] + 1
                                                     : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    for (size_t k = 0; k < head; ++k)
        r.Pair_Rows(k, k);
    // gap counts the kept rows passed so far, the head included. With lists 5 6 7 and 5 7 8 the
    // head is 1; row 6 gets gap 1, the two 7s are paired, and row 8 gets gap 2. Rows 6 and 8 are
    // therefore not taken for one changed row on account of their place.
    size_t i = 0, j = 0, gap = head;
    while (i < cn || j < cm) {
        if (i < cn && j < cm && ia[head + i] == ib[head + j] &&
            lcs[i][j] == lcs[i + 1][j + 1] + 1) {
            r.Pair_Rows(head + i, head + j);
            ++i, ++j, ++gap;
        } else if (j >= cm || (i < cn && lcs[i + 1][j] >= lcs[i][j + 1])) {
            // The first list steps on when that loses nothing of the common run, also on a tie.
            // Neither index can pass its end, as an exhausted list leaves the step to the other.
            r.gapA[head + i++] = gap;
        } else {
            r.gapB[head + j++] = gap;
        }
    }
    // The tail is paired from its own start in each list, as the lists may differ in length.
    for (size_t k = 0; k < tail; ++k)
        r.Pair_Rows(n - tail + k, m - tail + k);
    return r;
}

// None covers both a kept row and a row without a partner; rowChanges tells them apart by matchA.
enum class Pair { None, Moved, Changed };

// Of the rows not kept, pairs those that come back equal elsewhere (moved), then those with the
// same PGN and source, then those in the same run between kept rows (changed).
std::vector<Pair> pairTheRest(RowMatch& r, const Rows& ra, const Rows& rb,
                              const std::vector<int>& ia, const std::vector<int>& ib) {
    const size_t n = ra.size(), m = rb.size();
    std::vector<Pair> kindA(n, Pair::None);
    // Each free row of the first list takes the first free row of the second that passes the test,
    // so no row is used twice and duplicates pair up in list order.
    auto pairUp = [&](auto same) {
        for (size_t i = 0; i < n; ++i) {
            if (r.matchA[i] >= 0) continue;
            for (size_t j = 0; j < m; ++j) {
                if (r.matchB[j] >= 0 || !same(i, j)) continue;
                r.Pair_Rows(i, j);
                // After the first pass no two equal rows are both still free, so the later passes
                // yield only Changed.
                kindA[i] = ia[i] == ib[j] ? Pair::Moved : Pair::Changed;
                break;
            }
        }
    };
    // The order of the passes matters, from the strongest evidence to the weakest: a looser test
    // run first could take a row that has an exact copy elsewhere and report a change where there
    // was only a move.
    pairUp([&](size_t i, size_t j) { return ia[i] == ib[j]; });
    pairUp([&](size_t i, size_t j) { return ra[i][0] == rb[j][0] && ra[i][1] == rb[j][1]; });
    // Joins rows whose PGN or source itself was edited in place.
    pairUp([&](size_t i, size_t j) { return r.gapA[i] == r.gapB[j]; });
    return kindA;
}

// The rows removed, moved and changed in the first list's order, then those added.
void rowChanges(const Describe& d, const Rows& ra, const Rows& rb, const RowMatch& r,
                const std::vector<Pair>& kindA, const HistoryTexts& t, ChangeList& out) {
    // A kept row has a partner and kind None, so it passes through all three branches without a
    // line.
    for (size_t i = 0; i < ra.size(); ++i) {
        const long j = r.matchA[i];
        if (j < 0) {
            out.changes.push_back({ChangeKind::RowRemoved, "",
                                   Fill_Text(t.rowRemoved, {rowNumber(i), d.Describe_Row(ra[i])})});
        } else if (kindA[i] == Pair::Moved) {
            out.changes.push_back(
                {ChangeKind::RowMoved, "",
                 Fill_Text(t.rowMoved, {rowNumber(i), rowNumber(static_cast<size_t>(j)),
                                        d.Describe_Row(ra[i])})});
        } else if (kindA[i] == Pair::Changed) {
            // A changed row is numbered by its place in the second list but named by its old PGN
            // and source; a removed row has only its first-list number, and a moved one shows
            // both.
            const auto& rowB = rb[static_cast<size_t>(j)];
            std::string where = rowNumber(static_cast<size_t>(j));
            out.changes.push_back({ChangeKind::RowChanged, "",
                                   Fill_Text(t.rowChanged, {where, d.Identity(ra[i]),
                                                            d.Field_Changes(ra[i], rowB)})});
        }
    }
    for (size_t j = 0; j < rb.size(); ++j)
        if (r.matchB[j] < 0)
            out.changes.push_back({ChangeKind::RowAdded, "",
                                   Fill_Text(t.rowAdded, {rowNumber(j), d.Describe_Row(rb[j])})});
}

} // namespace

int ChangeList::Count(ChangeKind k) const {
    return static_cast<int>(std::count_if(changes.begin(), changes.end(),
                                          [k](const Change& c) { return c.kind == k; }));
}

ChangeList Compare_Pairs(const DecodedPair& before, const DecodedPair& after,
                         const HistoryTexts& t) {
    // Both calls read the untouched arguments, so the order of before and after does not affect
    // which images remain.
    const DecodedPair a = common(before, after), b = common(after, before);
    Describe d(t);
    ChangeList out;
    settingChanges(d, a, b, t, out);

    // The rows: the longest common run of equal rows stays; of the rest, a row that comes back
    // equal elsewhere has moved, one with the same PGN and source, or in the same place between
    // the rows that stayed, has changed; the others were removed or added.
    const Rows ra = d.Row_Items(a), rb = d.Row_Items(b);
    // Equal texts get equal numbers here, which is what lets keptRows work without the rows
    // themselves. pairTheRest then adds its pairs to match, and rowChanges needs them complete, or
    // moved and changed rows would be written as removed and added.
    std::vector<int> ia, ib;
    numberRows(ra, rb, ia, ib);
    RowMatch match = keptRows(ia, ib);
    const std::vector<Pair> kindA = pairTheRest(match, ra, rb, ia, ib);
    rowChanges(d, ra, rb, match, kindA, t, out);
    return out;
}

std::string Summary_Line(const ChangeList& changes, const HistoryTexts& t) {
    if (changes.Empty()) return t.noChange;
    std::string s;
    // Puts the separator only between parts, so the order of the calls below is the order of the
    // line.
    auto part = [&](const std::string& text) {
        if (!s.empty()) s += t.listSeparator;
        s += text;
    };
    auto rows = [&](ChangeKind k, const std::string& one, const std::string& many) {
        // A count of zero adds nothing; one has its own text, since the plural text takes a
        // number.
        const int c = changes.Count(k);
        if (c == 1) part(one);
        if (c > 1) part(Fill_Text(many, {std::to_string(c)}));
    };
    rows(ChangeKind::RowAdded, t.rowAddedOne, t.rowsAdded);
    rows(ChangeKind::RowRemoved, t.rowRemovedOne, t.rowsRemoved);
    rows(ChangeKind::RowChanged, t.rowChangedOne, t.rowsChanged);
    rows(ChangeKind::RowMoved, t.rowMovedOne, t.rowsMoved);
    const int settings = changes.Count(ChangeKind::Setting);
    // Up to two settings are named, and three or more are only counted, which keeps the line
    // short.
    if (settings > 2) {
        part(Fill_Text(t.settingsChanged, {std::to_string(settings)}));
    } else {
        for (const Change& c : changes.changes)
            if (c.kind == ChangeKind::Setting) part(Fill_Text(t.settingChangedShort, {c.name}));
    }
    return s;
}

} // namespace cf::history
