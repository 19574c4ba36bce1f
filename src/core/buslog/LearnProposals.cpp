/*
 * Turns what a bus log showed into proposed rows for the receive table, one for each PGN and
 * source, in the summary's order. Each proposal looks up the PGN in the catalog, gets marks and a
 * note where the two disagree, and then has its row filled from the framing and longest length
 * seen. When a table is given, the proposal also says which of its rows already covers the pair.
 */
#include "core/buslog/LearnProposals.h"

#include "core/buslog/LearnTexts.h"
#include "core/editors/BufferLayout.h"
#include "core/editors/Framing.h"
#include "core/lang/TextTable.h"
#include "core/workspace/NumberRule.h"

#include <algorithm>

namespace cf {

namespace {

using Texts = const std::vector<std::string>*;

// Where the bus and the catalog disagree on one PGN, as marks and a note.
void compare(LearnProposal& p, Texts texts) {
    const BusPgnSeen& s = p.seen;
    const PgnInfo* c = p.catalog;
    std::string note;
    auto add = [&note](const std::string& part) { note += (note.empty() ? "" : "; ") + part; };
    // At most one of these three cases applies. Lengths are compared only when the framings are
    // equal; if just one side is Mixed, neither mark is set.
    if (!c) {
        p.marks |= kMarkNotInCatalog;
        add(Text_Of(texts, kTxNotInCatalog));
    } else if (c->framing != PgnFraming::Mixed && s.framing != PgnFraming::Mixed &&
               c->framing != s.framing) {
        p.marks |= kMarkFramingDiffers;
        add(Fill_Text(Text_Of(texts, kTxNoteBusCatalog),
                      {Framing_Text(s.framing, texts), Framing_Text(c->framing, texts)}));
    } else if (c->framing == s.framing) {
        // For a catalog length of 6, single frames of 8 bytes agree but a longest of 4 differs. A
        // variable length is taken as a minimum; a fixed one must match both ends, so 20 to 26
        // seen against 26 differs.
        bool differs;
        if (s.framing == PgnFraming::Single)
            differs = s.maxLength < c->length; // single frames may be padded up to 8 bytes
        else if (c->variableLength)
            differs = s.minLength < c->length;
        else
            differs = s.minLength != c->length || s.maxLength != c->length;
        if (differs) {
            p.marks |= kMarkLengthDiffers;
            add(Fill_Text(
                Text_Of(texts, kTxNoteBusCatalog),
                {Bytes_Text(s.minLength, s.maxLength, texts), Catalog_Length_Text(*c, texts)}));
        }
    }
    // This mark and the next are independent of the comparison above and may join any of its
    // results.
    if (s.incomplete) {
        p.marks |= kMarkIncomplete;
        add(Text_Of(texts, kTxNoteIncomplete));
    }
    if (s.framingFromCatalog) {
        p.marks |= kMarkFramingFromCatalog;
        add(c ? Text_Of(texts, kTxNoteFramingCatalog)
              : Fill_Text(Text_Of(texts, kTxNoteFramingRule),
                          {std::to_string(kFastPacketMaxBytes)}));
    }
    p.note = std::move(note);
}

// What the bus showed comes first, then the catalog. If both leave it open, the length decides: a
// message longer than a fast packet can hold needs ISO transport.
PgnFraming rowFraming(const BusPgnSeen& s, const PgnInfo* c) {
    if (s.framing != PgnFraming::Mixed) return s.framing;
    if (c && c->framing != PgnFraming::Mixed) return c->framing;
    return s.maxLength > kFastPacketMaxBytes ? PgnFraming::IsoTransport : PgnFraming::FastPacket;
}

// The cells are text. The default of -1 equals no PGN or source, so a cell that falls back to it
// never matches.
bool samePgnSource(const ReceiveEntry& row, uint32_t pgn, uint8_t source) {
    return Int_Or_Default(row.PGN, -1) == static_cast<int64_t>(pgn) &&
           Int_Or_Default(row.ID_DEV, -1) == source;
}

} // namespace

// Rows count from 1, which leaves 0 to mean not found. The first match wins.
int Learned_Row_In_Table(const ReceiveTable& t, uint32_t pgn, uint8_t source) {
    const int used = t.Used_Rows();
    for (int r = 1; r <= used; ++r)
        if (samePgnSource(t.Row(r), pgn, source)) return r;
    return 0;
}

std::vector<LearnProposal> Learn_Proposals(const BusLogSummary& summary, const ReceiveTable* table,
                                           const std::vector<std::string>* texts) {
    std::vector<LearnProposal> out;
    out.reserve(summary.pgns.size());
    for (const BusPgnSeen& s : summary.pgns) {
        LearnProposal p;
        p.seen = s;
        p.catalog = Find_Pgn(s.pgn);
        // Reads p.seen and p.catalog, so both must be set before this call.
        compare(p, texts);
        const PgnFraming framing = rowFraming(s, p.catalog);
        const bool tp = framing == PgnFraming::IsoTransport;
        const bool fp = framing == PgnFraming::FastPacket;
        // The longest message seen sets the size. Multi-frame sizes are held between 1 and what
        // their framing can carry; a single frame's length is used as it is.
        int n = s.maxLength;
        if (tp) n = std::clamp(n, 1, kTransportMaxBytes);
        if (fp) n = std::clamp(n, 1, kFastPacketMaxBytes);
        ReceiveEntry& r = p.row;
        r.PGN = std::to_string(s.pgn);
        r.ID_DEV = std::to_string(s.source);
        // At most one of the two flags is "Y"; both are "N" for single frames.
        r.MultiFrame = tp ? "Y" : "N";
        r.FastPacket = fp ? "Y" : "N";
        r.StartByte = "1";
        r.NByte = std::to_string(n);
        r.Delete = "N";
        r.OnRequest = "N";
        r.OnReq_Time = "1000";
        // With several catalog names for the PGN there is no telling which one applies, so the
        // mnemonic is left unset.
        if (p.catalog && p.catalog->nameCount == 1) r.Mnemonic = p.catalog->nameList[0];
        // Uses n after clamping, so the buffer size agrees with NByte.
        p.bufferBytes = static_cast<int>(Buffer_Slice_Size(tp || fp, n));
        if (table) p.inTableRow = Learned_Row_In_Table(*table, s.pgn, s.source);
        out.push_back(std::move(p));
    }
    return out;
}

} // namespace cf
