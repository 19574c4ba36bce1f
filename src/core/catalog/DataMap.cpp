/*
 * Works out, for the rows in use of a receive table, which bits of a PGN's fields fall inside the
 * row's window and at which byte and bit of the receive buffer they land. Build_Data_Map drives
 * it: a row's cells become a window, Analyse_Window places the layout's fields in it, and
 * Decode_Row_Values reads the fields kept whole from a payload. Fit_Window and Cut_Value_Fields
 * use the same analysis to widen a window or to name the fields it cuts. Positions are bits
 * counted from the start of the PGN's data, and a window is a half-open range of them.
 */
#include "core/catalog/DataMap.h"

#include "core/editors/Framing.h"
#include "core/workspace/NumberRule.h"

#include <algorithm>

namespace cf {

const char* Field_Kept_Word(FieldKept k) {
    switch (k) {
    case FieldKept::Whole:
        return "whole";
    case FieldKept::Cut:
        return "cut";
    case FieldKept::Outside:
        return "outside";
    case FieldKept::Unknown:
        return "unknown";
    }
    return "";
}

// Intersects each field's bits with the window's range [w0, w1). With Start Byte 3 and Num Bytes 2
// the range is 16 to 32, so an 8-bit field at bit 12 keeps bits 16 to 20: 4 of 8, cut.
void Analyse_Window(const PgnLayoutDef* layout, const RowWindow& window, WindowAnalysis& out) {
    out.layout = layout;
    out.fields.clear();
    out.cutsValue = false;
    out.pastLength = false;
    if (!layout) return;
    const PgnLayout l{layout};
    const int64_t w0 = static_cast<int64_t>(window.startByte - 1) * 8;
    const int64_t w1 = w0 + static_cast<int64_t>(window.numBytes) * 8;
    out.pastLength = !layout->variableLength && w1 > static_cast<int64_t>(layout->length) * 8;
    // The least bit where a field of unknown position can begin: the end of the last field of
    // fixed position and length before it (a repeating set may repeat no time, so its fields do
    // not move it), or the start of a field of variable length.
    int64_t minStart = 0;
    // resize leaves the places of an earlier call in the vector, so each one is reset below before
    // it is filled.
    out.fields.resize(l.Field_Count());
    for (std::size_t i = 0; i < l.Field_Count(); ++i) {
        FieldPlace& p = out.fields[i];
        p = FieldPlace{};
        p.field = l.Field(i);
        p.firstRepetition = p.field.Repeats();
        const int bit = p.field.Bit_Offset();
        const int len = p.field.Bit_Length();
        p.pgnBit = bit;
        if (bit < 0) {
            // Outside is certain when even the earliest possible start lies at or after the
            // window's end: with minStart 64, a window over bytes 1 to 8 cannot hold the field.
            // Otherwise the data decides.
            p.kept = minStart >= w1 ? FieldKept::Outside : FieldKept::Unknown;
            continue;
        }
        if (p.field.Is_Variable() || len == 0) {
            // The start is known but not the end, so a field that begins before the window may
            // still reach into it and cannot be called outside.
            if (bit >= w1)
                p.kept = FieldKept::Outside;
            else
                p.kept = FieldKept::Unknown;
            minStart = std::max<int64_t>(minStart, bit);
            continue;
        }
        const int64_t a = std::max<int64_t>(bit, w0);
        const int64_t b = std::min<int64_t>(static_cast<int64_t>(bit) + len, w1);
        if (!p.firstRepetition) minStart = std::max<int64_t>(minStart, bit + len);
        // Also taken for a window of 0 bytes, where w0 equals w1 and no field of fixed length
        // overlaps.
        if (b <= a) {
            p.kept = FieldKept::Outside;
            continue;
        }
        p.keptBits = static_cast<int>(b - a);
        p.kept = p.keptBits == len ? FieldKept::Whole : FieldKept::Cut;
        // The buffer holds the window's bytes from bufferOffset on, so the place is counted from
        // w0. With Start Byte 3 and offset 100, a field at bit 28 lies 12 bits in: byte 101, bit
        // 4.
        p.bufferByte = window.bufferOffset + (a - w0) / 8;
        p.bufferBit = static_cast<int>((a - w0) % 8);
        if (p.kept == FieldKept::Cut && !p.field.Is_Filler()) out.cutsValue = true;
    }
}

WindowAnalysis Analyse_Window(const PgnLayoutDef* layout, const RowWindow& window) {
    WindowAnalysis out;
    Analyse_Window(layout, window, out);
    return out;
}

std::optional<RowWindow> Table_Row_Window(const ReceiveTable& t, int row, int64_t bufferOffset) {
    RowWindow w;
    w.bufferOffset = bufferOffset;
    if (!Row_Keeps_Window(t, row)) return w; // the whole frame
    const int32_t start = Int_Or_Default(t.Cell(row, kColStartByte), -1);
    const int32_t count = Int_Or_Default(t.Cell(row, kColNumBytes), -1);
    // The default of -1 falls out of range here, so a cell that is no number is refused like one
    // that is too large. A count of 0 passes.
    if (start < 1 || count < 0 || start > kTransportMaxBytes || count > kTransportMaxBytes)
        return std::nullopt;
    w.startByte = start;
    w.numBytes = count;
    return w;
}

// Widens to the outer edges of the cut fields, then rounds to whole bytes. A window over bits 16
// to 32 that cuts a 16-bit field at bit 8 grows to bits 8 to 32: Start Byte 2, Num Bytes 3.
std::optional<RowWindow> Fit_Window(const PgnLayoutDef* layout, const RowWindow& window,
                                    int maxBytes) {
    if (!layout) return std::nullopt;
    const WindowAnalysis a = Analyse_Window(layout, window);
    int64_t from = static_cast<int64_t>(window.startByte - 1) * 8;
    int64_t to = from + static_cast<int64_t>(window.numBytes) * 8;
    for (const FieldPlace& p : a.fields) {
        // A cut field has a fixed position, so its pgnBit can be used below without a test for -1.
        if (p.kept != FieldKept::Cut || p.field.Is_Filler()) continue;
        from = std::min<int64_t>(from, p.pgnBit);
        to = std::max<int64_t>(to, static_cast<int64_t>(p.pgnBit) + p.field.Bit_Length());
    }
    // A PGN of fixed length ends there; one whose length varies at the framing's limit.
    const int64_t limit =
        static_cast<int64_t>(layout->variableLength ? std::max<int>(layout->length, maxBytes)
                                                    : layout->length) *
        8;
    const int64_t windowEnd = static_cast<int64_t>(window.startByte - 1 + window.numBytes) * 8;
    // Never shorter than it was, never past the PGN's length where it was not already.
    to = std::min(to, std::max(limit, windowEnd));
    RowWindow fit = window;
    fit.startByte = static_cast<int>(from / 8) + 1;
    // The start is rounded down and the end up: bits 12 to 30 give Start Byte 2 and 4 - 1 = 3
    // bytes.
    fit.numBytes = static_cast<int>((to + 7) / 8 - from / 8);
    if (fit.startByte == window.startByte && fit.numBytes == window.numBytes) return std::nullopt;
    return fit;
}

// Pushes exactly one value for each field, so both lists share an index, which the map's writers
// rely on. Fields are read at pgnBit, their place in the whole payload, not at their place in the
// buffer.
void Decode_Row_Values(const WindowAnalysis& a, std::span<const uint8_t> payload,
                       std::vector<FieldValue>& out) {
    out.clear();
    out.reserve(a.fields.size());
    for (const FieldPlace& p : a.fields) {
        switch (p.kept) {
        case FieldKept::Whole:
            out.push_back(Decode_Field(p.field, payload, p.pgnBit));
            break;
        case FieldKept::Cut:
            out.push_back({ValueState::Cut, 0, "cut"});
            break;
        case FieldKept::Outside:
            out.push_back({ValueState::Outside, 0, "outside"});
            break;
        case FieldKept::Unknown:
            out.push_back({ValueState::Unknown, 0, "unknown"});
            break;
        }
    }
}

std::vector<std::string_view> Cut_Value_Fields(const ReceiveTable& t, int row) {
    std::vector<std::string_view> out;
    if (!Row_Keeps_Window(t, row)) return out;
    const int32_t pgn = Int_Or_Default(t.Cell(row, kColPGN), -1);
    if (pgn < 0) return out;
    const PgnLayoutDef* layout = Pick_Pgn_Layout(static_cast<uint32_t>(pgn));
    // Offset 0 will do: it moves the place in the buffer but not what is kept.
    std::optional<RowWindow> w = Table_Row_Window(t, row, 0);
    if (!layout || !w) return out;
    // Binding the loop to a member of the temporary analysis keeps the whole temporary alive until
    // the loop ends.
    for (const FieldPlace& p : Analyse_Window(layout, *w).fields)
        if (p.kept == FieldKept::Cut && !p.field.Is_Filler()) out.push_back(p.field.Name());
    return out;
}

DataMap Build_Data_Map(const ReceiveTable& t, SeenLookup seen, void* ctx) {
    DataMap map;
    const std::vector<BufferSlice> slices = Buffer_Layout(t);
    map.rows.resize(slices.size());
    for (std::size_t i = 0; i < slices.size(); ++i) {
        MapRow& r = map.rows[i];
        const int row = static_cast<int>(i) + 1;
        r.row = row;
        // A PGN that is no number, or a negative one, becomes 0 before the conversion to unsigned,
        // which would otherwise wrap.
        r.pgn =
            static_cast<uint32_t>(std::max<int32_t>(Int_Or_Default(t.Cell(row, kColPGN), 0), 0));
        r.source = Int_Or_Default(t.Cell(row, kColSourceAddress), -1);
        r.mnemonic = t.Cell(row, kColMnemonic);
        r.keepsWindow = Row_Keeps_Window(t, row);
        // Transport protocol wins when both boxes are ticked.
        r.framing = Is_Check_Set(t.Cell(row, kColTransportProtocol)) ? "transport protocol"
                    : Is_Check_Set(t.Cell(row, kColFastPacket))      ? "fast packet"
                                                                     : "single frame";
        r.bufferBytes = std::max<int64_t>(slices[i].size, 0);
        const SeenPayload* payload = seen ? seen(ctx, r.pgn, r.source) : nullptr;
        r.seen = payload != nullptr;
        // The payload, when there is one, helps to choose among a PGN's layouts; an empty span
        // stands for none.
        const PgnLayoutDef* layout = Pick_Pgn_Layout(
            r.pgn, payload ? std::span<const uint8_t>(payload->data) : std::span<const uint8_t>());
        if (layout) r.name = std::string(PgnLayout{layout}.Name());
        std::optional<RowWindow> w = Table_Row_Window(t, row, slices[i].offset);
        r.windowValid = w.has_value();
        if (w)
            r.window = *w;
        else
            r.window.bufferOffset = slices[i].offset;
        // Without a valid window the row keeps its layout and its offset in the buffer, but gets
        // no fields and so no values.
        if (r.windowValid)
            Analyse_Window(layout, r.window, r.analysis);
        else
            r.analysis.layout = layout;
        // A single frame is kept whole, however short its PGN: nothing for the installer to mend.
        if (!r.keepsWindow) r.analysis.pastLength = false;
        if (payload && r.windowValid) Decode_Row_Values(r.analysis, payload->data, r.values);
    }
    map.totalBytes =
        slices.empty() ? 0 : slices.back().offset + std::max<int64_t>(slices.back().size, 0);
    return map;
}

} // namespace cf
