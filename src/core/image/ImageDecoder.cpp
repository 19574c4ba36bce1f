#include "core/image/ImageDecoder.h"

#include "core/editors/BufferLayout.h"
#include "core/image/ImageLayout.h"
#include "core/image/ImageRules.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>

namespace cf::image {

namespace {

// printf into a string; a line of the report never needs more than 255 characters.
std::string vformat(const char* fmt, va_list ap) {
    char buf[256];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    return buf;
}
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

struct FlagName {
    uint32_t bit;
    const char* name;
};
// The tables differ on purpose: a BankRow has no Delete or OnRequest bit, so those bits count as
// unknown there, while a FrameRecord accepts them.
constexpr FlagName kRowFlags[] = {{kFlagMultiFrame, "MultiFrame"}, {kFlagFastPacket, "FastPacket"}};
constexpr FlagName kFrameFlags[] = {{kFlagMultiFrame, "MultiFrame"},
                                    {kFlagFastPacket, "FastPacket"},
                                    {kFlagDelete, "Delete"},
                                    {kFlagOnRequest, "OnRequest"}};
constexpr FlagName kOptionFlags[] = {{parameter::kOptionPeerToPeer, "Peer_to_Peer"},
                                     {parameter::kOptionFilterFECA, "Filter_FECA"}};

// Names the set bits in table order, then lists set bits the table lacks by number, so no bit is
// dropped silently. With kRowFlags and width 2, 0x05 gives "0x05 (MultiFrame, unknown bit 2)" and
// 0 gives "0x00 (none)". `first` decides both the commas and whether "none" is needed.
template <size_t N> std::string flagText(uint32_t v, const FlagName (&names)[N], int width) {
    std::string s = format("0x%0*X (", width, v);
    uint32_t known = 0;
    bool first = true;
    for (const FlagName& f : names) {
        known |= f.bit;
        if (!(v & f.bit)) continue;
        s += first ? "" : ", ";
        s += f.name;
        first = false;
    }
    for (int b = 0; b < 32; ++b)
        if (v & ~known & (1u << b)) {
            s += first ? "" : ", ";
            s += format("unknown bit %d", b);
            first = false;
        }
    return s + (first ? "none)" : ")");
}

// Clears the bits the table names; a result other than 0 means undefined bits are set. 0x09 leaves
// 0 with kFrameFlags but 0x08 with kRowFlags.
template <size_t N> uint32_t unknownBits(uint32_t v, const FlagName (&names)[N]) {
    for (const FlagName& f : names)
        v &= ~f.bit;
    return v;
}

std::string valueText(const Field& f, uint32_t v) {
    switch (f.show) {
    case Show::Number:
        return std::to_string(v);
    case Show::Hex:
        // Two hex digits per stored byte, so a 2-byte field is padded to four digits.
        return format("0x%0*X (%u)", f.width * 2, v, v);
    case Show::Address:
        // The first octet is in the low byte: 0x0A00A8C0 prints as 192.168.0.10.
        return format("%u.%u.%u.%u", v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, v >> 24);
    case Show::CobId:
        return Describe_Cob_Id(v);
    case Show::RowFlags:
        return flagText(v, kRowFlags, 2);
    case Show::FrameFlags:
        return flagText(v, kFrameFlags, 2);
    case Show::Options:
        return flagText(v, kOptionFlags, 8);
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    // A new Show value needs its own case or it prints as plain decimal.
    return std::to_string(v);
}

class Decoder {
public:
    Decoder(std::string_view bytes, bool report)
        : p_(reinterpret_cast<const uint8_t*>(bytes.data())), size_(bytes.size()), report_(report) {
    }

    Inspection Run() {
        uint32_t first = size_ >= 4 ? Word(0) : 0;
        if (size_ == kBank2Size || (size_ >= 4 && Is_Bit_Rate(first)))
            Bank2();
        else if (size_ >= 4 && first == bank_header::kSize)
            Bank();
        else
            Problem("not a bank.bin or bank2.bin image (%zu bytes, first word 0x%08X)", size_,
                    first);
        return std::move(out_);
    }

private:
    using BankHeader = Values<bank_header::Count>;
    using BankRow = Values<bank_row::Count>;
    using Parameters = Values<parameter::Count>;
    using FrameRecord = Values<frame::Count>;

    // What the rows tell the later sections: their identifiers and the bytes they take.
    struct BankRowsSeen {
        std::vector<uint32_t> ids;
        uint32_t total = 0;
    };

    // ---- output ----
    void Line(const std::string& s) {
        if (report_) out_.report += s + "\n";
    }
    void Problem(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        va_list ap;
        va_start(ap, fmt);
        out_.problems.push_back(vformat(fmt, ap));
        va_end(ap);
    }

    // One field a line, for the records that occur once.
    void Fields_By_Line(const RecordLayout& r, size_t at, const uint32_t* v) {
        Line(format("%.*s at 0x%03zX:", static_cast<int>(r.name.size()), r.name.data(), at));
        for (size_t i = 0; i < r.count; ++i) {
            const Field& f = r.fields[i];
            Line(format("  %-16.*s %s", static_cast<int>(f.name.size()), f.name.data(),
                        valueText(f, v[i]).c_str()));
        }
    }
    // All fields on one line, for the records of a table.
    std::string Fields_Inline(const RecordLayout& r, const uint32_t* v) {
        std::string s;
        for (size_t i = 0; i < r.count; ++i) {
            const Field& f = r.fields[i];
            if (i) s += ", ";
            s += std::string(f.name) + " " + valueText(f, v[i]);
        }
        return s;
    }

    // A bank.bin row: its PGN as a number with the data page in it (129029), then the two
    // fields it is stored in, then the other fields.
    std::string Bank_Row_Text(const BankRow& r) {
        using namespace bank_row;
        const uint32_t id = Cob_Id(static_cast<int32_t>(r[DataPage]), static_cast<int32_t>(r[PGN]),
                                   static_cast<int32_t>(r[ID_DEV]));
        std::string s = format("PGN %u (DataPage %u, PGN field 0x%04X)", (id >> 8) & 0x1FFFF,
                               r[DataPage], r[PGN]);
        for (size_t i = ID_DEV; i < Count; ++i) {
            const Field& f = kBankRow.fields[i];
            s += ", " + std::string(f.name) + " " + valueText(f, r[i]);
        }
        return s;
    }

    // ---- reading ----
    uint32_t Word(size_t at) const {
        return uint32_t{p_[at]} | uint32_t{p_[at + 1]} << 8 | uint32_t{p_[at + 2]} << 16 |
               uint32_t{p_[at + 3]} << 24;
    }
    template <size_t N> Values<N> Record(const RecordLayout& r, size_t at) const {
        Values<N> v{};
        for (size_t i = 0; i < N; ++i)
            v[i] = Get_Field(r.fields[i], p_ + at);
        return v;
    }
    // Offsets within the record that no field covers and that are not 0.
    size_t Reserved_Non_Zero(const RecordLayout& r, size_t at, size_t* firstOffset) const {
        size_t count = 0, next = 0;
        auto scan = [&](size_t from, size_t to) {
            for (size_t o = from; o < to; ++o)
                if (p_[at + o] != 0 && count++ == 0) *firstOffset = o;
        };
        for (const Field& f : r) {
            scan(next, f.offset);
            next = size_t{f.offset} + f.width;
        }
        scan(next, r.size);
        return count;
    }
    static bool Is_Bit_Rate(uint32_t v) {
        for (int32_t i = 0; i <= 8; ++i)
            if (Can_Bit_Rate(i) == v) return true;
        return false;
    }

    // ---- bank.bin ----
    void Bank() {
        out_.kind = ImageKind::Bank;
        Line(format("bank.bin image, %zu bytes", size_));
        if (size_ < bank_header::kSize) {
            Problem("length %zu is shorter than the 16-byte header", size_);
            return;
        }
        const auto h = Record<bank_header::Count>(kBankHeader, 0);
        Fields_By_Line(kBankHeader, 0, h.data());
        const std::optional<size_t> rows = Bank_Row_Count(h);
        if (!rows) return;

        BankImage decoded;
        const BankRowsSeen seen = Bank_Rows(*rows, decoded);
        const bool peerToPeer = Bank_Comm(h, *rows, seen.total, decoded);
        Delete_Map(h, *rows, decoded);
        Cob_Id_List(h, *rows, seen.ids, peerToPeer, decoded);
        out_.bank = std::move(decoded);
    }

    // The number of rows the header gives, when its sections follow each other as they must and
    // the file's length agrees with them; none, and the problem said, when they do not. The
    // header's RowsOffset is checked either way.
    std::optional<size_t> Bank_Row_Count(const BankHeader& h) {
        std::optional<size_t> rows = Section_Row_Count(h);
        using namespace bank_header;
        if (h[RowsOffset] != kSize) Problem("header: RowsOffset %u is not 16", h[RowsOffset]);
        return rows;
    }
    std::optional<size_t> Section_Row_Count(const BankHeader& h) {
        using namespace bank_header;
        const uint32_t rowsBytes = h[CommOffset] - kSize;
        if (h[CommOffset] < kSize || rowsBytes % bank_row::kSize != 0) {
            Problem("header: CommOffset %u is not 16 plus a multiple of 11", h[CommOffset]);
            return std::nullopt;
        }
        if (rowsBytes / bank_row::kSize > kMaxRows) {
            Problem("header: CommOffset %u means %u rows, more than %zu", h[CommOffset],
                    rowsBytes / bank_row::kSize, kMaxRows);
            return std::nullopt;
        }
        if (h[DeleteMapOffset] != h[CommOffset] &&
            h[DeleteMapOffset] != h[CommOffset] + bank_comm::kSize) {
            Problem("header: DeleteMapOffset %u is neither CommOffset %u nor CommOffset + 26",
                    h[DeleteMapOffset], h[CommOffset]);
            return std::nullopt;
        }
        if (h[CobIdListOffset] != h[DeleteMapOffset] + kDeleteMapSize) {
            Problem("header: CobIdListOffset %u is not DeleteMapOffset %u + 32", h[CobIdListOffset],
                    h[DeleteMapOffset]);
            return std::nullopt;
        }
        const size_t rows = rowsBytes / bank_row::kSize;
        const size_t expected = h[CobIdListOffset] + size_t{cob_id::kSize} * rows;
        if (size_ != expected) {
            Problem("length %zu, but the header gives %zu rows and so %zu bytes", size_, rows,
                    expected);
            return std::nullopt;
        }
        return rows;
    }

    // The rows, each checked on its own.
    BankRowsSeen Bank_Rows(size_t rows, BankImage& decoded) {
        BankRowsSeen seen;
        Line(format("rows: %zu", rows));
        for (size_t i = 0; i < rows; ++i) {
            const auto r =
                Record<bank_row::Count>(kBankRow, bank_header::kSize + bank_row::kSize * i);
            if (report_) Line(format("  BankRow %zu: ", i) + Bank_Row_Text(r));
            decoded.rows.push_back(r);
            Check_Bank_Row(i, r, seen.total);
            using namespace bank_row;
            seen.total += static_cast<uint32_t>(Buffer_Slice_Size(r[Flags] != 0, r[NByte]));
            seen.ids.push_back(Cob_Id(static_cast<int32_t>(r[DataPage]),
                                      static_cast<int32_t>(r[PGN]),
                                      static_cast<int32_t>(r[ID_DEV])));
        }
        return seen;
    }
    // `before`: the bytes the rows before this one take.
    void Check_Bank_Row(size_t i, const BankRow& r, uint32_t before) {
        using namespace bank_row;
        if (unknownBits(r[Flags], kRowFlags))
            Problem("BankRow %zu: Flags 0x%02X has unknown bits", i, r[Flags]);
        if (r[Flags] == 0 && (r[StartByte] != 0 || r[NByte] != 0))
            Problem("BankRow %zu: a single-frame row with StartByte %u and NByte %u", i,
                    r[StartByte], r[NByte]);
        if (r[DataOffset] != (before & 0xFFFF))
            Problem("BankRow %zu: DataOffset %u, but the rows before it take %u bytes", i,
                    r[DataOffset], before);
    }

    // The communication settings, when the image has them; true when they ask for Peer_to_Peer.
    bool Bank_Comm(const BankHeader& h, size_t rows, uint32_t total, BankImage& decoded) {
        using bank_header::CommOffset;
        using bank_header::DeleteMapOffset;
        if (h[DeleteMapOffset] == h[CommOffset]) {
            Line("BankComm: none (the configuration has no ParGen.xml)");
            return false;
        }
        auto c = Record<bank_comm::Count>(kBankComm, h[CommOffset]);
        Fields_By_Line(kBankComm, h[CommOffset], c.data());
        decoded.comm = c;
        using namespace bank_comm;
        if (c[RowCount] != rows)
            Problem("BankComm: RowCount %u, but the image holds %zu rows", c[RowCount], rows);
        if (c[TotalDataBytes] != (total & 0xFFFF))
            Problem("BankComm: TotalDataBytes %u, but the rows take %u bytes", c[TotalDataBytes],
                    total);
        return c[Peer_to_Peer] == 1;
    }

    // The rows marked Delete, one bit a row.
    void Delete_Map(const BankHeader& h, size_t rows, BankImage& decoded) {
        const uint32_t at = h[bank_header::DeleteMapOffset];
        std::copy(p_ + at, p_ + at + kDeleteMapSize, decoded.deleteMap.begin());
        std::string cancelled;
        for (size_t i = 0; i < size_t{kDeleteMapSize} * 8; ++i) {
            if (!(p_[at + i / 8] & (1u << (i % 8)))) continue;
            if (i >= rows) {
                Problem("DeleteMap: bit of row %zu is set, but there are %zu rows", i, rows);
                continue;
            }
            cancelled += (cancelled.empty() ? "" : ", ") + std::to_string(i);
        }
        Line(format("DeleteMap at 0x%03X: rows with Delete: %s", at,
                    cancelled.empty() ? "none" : cancelled.c_str()));
    }

    // The identifiers as stored, which must be the rows' own in ascending order (their source
    // addresses cleared for Peer_to_Peer).
    void Cob_Id_List(const BankHeader& h, size_t rows, std::vector<uint32_t> ids, bool peerToPeer,
                     BankImage& decoded) {
        const uint32_t at = h[bank_header::CobIdListOffset];
        Line(format("CobIdList at 0x%03X:", at));
        std::vector<uint32_t> listed;
        for (size_t i = 0; i < rows; ++i) {
            uint32_t id = Word(at + cob_id::kSize * i);
            listed.push_back(id);
            if (report_) Line(format("  %3zu: ", i) + Describe_Cob_Id(id));
        }
        decoded.cobIds = listed;
        if (!std::is_sorted(listed.begin(), listed.end()))
            Problem("CobIdList: the identifiers are not in ascending order");
        if (peerToPeer)
            for (uint32_t& id : ids)
                id &= ~uint32_t{0xFF};
        std::sort(ids.begin(), ids.end());
        std::sort(listed.begin(), listed.end());
        if (ids != listed)
            Problem("CobIdList: the identifiers do not match the rows%s",
                    peerToPeer ? " (source addresses cleared for Peer_to_Peer)" : "");
    }

    // ---- bank2.bin ----
    void Bank2() {
        out_.kind = ImageKind::Bank2;
        Line(format("bank2.bin image, %zu bytes", size_));
        if (size_ != kBank2Size) Problem("length %zu, expected %zu", size_, kBank2Size);
        if (size_ < parameter::kSize) {
            Problem("too short for the %u-byte ParameterRecord", parameter::kSize);
            return;
        }
        const auto v = Record<parameter::Count>(kParameterRecord, 0);
        Fields_By_Line(kParameterRecord, 0, v.data());
        Check_Parameter_Record(v);
        if (size_ < kParameterBlockSize) return;
        Check_Parameter_Block();
        Frame_Table(v);
    }

    void Check_Parameter_Record(const Parameters& v) {
        for (size_t i = 0; i < parameter::Count; ++i) {
            const Field& f = parameter::kFields[i];
            if (f.fixed >= 0 && v[i] != static_cast<uint32_t>(f.fixed))
                Problem("ParameterRecord: %.*s is %u, expected %lld",
                        static_cast<int>(f.name.size()), f.name.data(), v[i],
                        static_cast<long long>(f.fixed));
        }
        using namespace parameter;
        if (!Is_Bit_Rate(v[CanBitRate]))
            Problem("ParameterRecord: CanBitRate %u is not one of the bit rates", v[CanBitRate]);
        if (v[PortCopy] != v[Port])
            Problem("ParameterRecord: PortCopy %u differs from Port %u", v[PortCopy], v[Port]);
        if (unknownBits(v[Options], kOptionFlags))
            Problem("ParameterRecord: Options 0x%08X has unknown bits", v[Options]);
        size_t firstBad = 0;
        if (size_t n = Reserved_Non_Zero(kParameterRecord, 0, &firstBad))
            Problem("ParameterRecord: %zu reserved bytes are not 0, the first at 0x%03zX", n,
                    firstBad);
    }

    // The rest of the parameter block: zeros up to the checksum of the bytes before it.
    void Check_Parameter_Block() {
        using parameter::kSize;
        size_t fill = 0, firstBad = 0;
        for (size_t o = kSize; o < kChecksumOffset; ++o)
            if (p_[o] != 0 && fill++ == 0) firstBad = o;
        if (fill)
            Problem("parameter block: %zu fill bytes are not 0, the first at 0x%03zX", fill,
                    firstBad);
        const uint32_t stored = Word(kChecksumOffset);
        const uint32_t sum = Checksum(p_, kChecksumOffset);
        Line(format("checksum at 0x%03zX: 0x%08X (%u), %s the bytes 0 to 2043", kChecksumOffset,
                    stored, stored, stored == sum ? "agrees with" : "does not agree with"));
        if (stored != sum)
            Problem("checksum: stored 0x%08X, but the bytes 0 to 2043 add up to 0x%08X", stored,
                    sum);
    }

    // The frame records the file holds, the first FrameCount of them in use and the others zero.
    void Frame_Table(const Parameters& v) {
        using namespace parameter;
        const size_t records =
            std::min(kFrameRecords, (size_ - kParameterBlockSize) / frame::kSize);
        const size_t inUse = v[FrameCount];
        if (inUse > kMaxRows)
            Problem("ParameterRecord: FrameCount %zu is more than %zu", inUse, kMaxRows);
        Line(format("frame records in use: %zu", inUse));
        Bank2Image decoded;
        decoded.params = v;
        uint32_t total = 0;
        for (size_t i = 0; i < records; ++i) {
            const size_t at = kParameterBlockSize + frame::kSize * i;
            const auto r = Record<frame::Count>(kFrameRecord, at);
            decoded.frames[i] = r;
            if (i >= inUse) {
                Check_Unused_Frame(i, at);
                continue;
            }
            if (report_)
                Line(format("  FrameRecord %zu: ", i) + Fields_Inline(kFrameRecord, r.data()));
            Check_Frame_Record(i, at, r, total);
            total += r[frame::ByteCount];
        }
        if (size_ == kBank2Size) out_.bank2 = decoded;
        if (inUse > records)
            Problem("ParameterRecord: FrameCount %zu, but the file holds %zu records", inUse,
                    records);
        else if (v[TotalDataBytes] != total)
            Problem("ParameterRecord: TotalDataBytes %u, but the records take %u bytes",
                    v[TotalDataBytes], total);
    }
    void Check_Unused_Frame(size_t i, size_t at) {
        bool zero = std::all_of(p_ + at, p_ + at + frame::kSize, [](uint8_t b) { return b == 0; });
        if (!zero) Problem("FrameRecord %zu: not in use, yet not all zero", i);
    }
    // `before`: the bytes the records before this one take.
    void Check_Frame_Record(size_t i, size_t at, const FrameRecord& r, uint32_t before) {
        using namespace frame;
        if (unknownBits(r[Flags], kFrameFlags))
            Problem("FrameRecord %zu: Flags 0x%02X has unknown bits", i, r[Flags]);
        if (!(r[Flags] & (kFlagMultiFrame | kFlagFastPacket)) &&
            (r[StartIndex] != 0 || r[ByteCount] != 8))
            Problem("FrameRecord %zu: a single-frame record with StartIndex %u and "
                    "ByteCount %u",
                    i, r[StartIndex], r[ByteCount]);
        if (r[DataOffset] != (before & 0xFFFF))
            Problem("FrameRecord %zu: DataOffset %u, but the records before it take %u bytes", i,
                    r[DataOffset], before);
        size_t firstBad = 0;
        if (size_t reserved = Reserved_Non_Zero(kFrameRecord, at, &firstBad))
            Problem("FrameRecord %zu: %zu reserved bytes are not 0", i, reserved);
    }

    const uint8_t* p_;
    size_t size_;
    bool report_;
    Inspection out_;
};

} // namespace

std::string Describe_Cob_Id(uint32_t id) {
    // Seventeen bits are kept, so the data page in bit 24 becomes bit 16 of the PGN and is also
    // shown on its own.
    const uint32_t pgn = (id >> 8) & 0x1FFFF;
    std::string s = format("0x%08X (PGN 0x%05X = %u, data page %u, source %u", id, pgn, pgn,
                           (id >> 24) & 1, id & 0xFF);
    // Bits above the data page are shown only when set: 0x05F80503 adds "bits 25-31 0x02".
    if (id >> 25) s += format(", bits 25-31 0x%02X", id >> 25);
    return s + ")";
}

Inspection Inspect_Image(std::string_view bytes, bool report) {
    Decoder d(bytes, report);
    Inspection result = d.Run();
    return result;
}

} // namespace cf::image
