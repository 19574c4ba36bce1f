#pragma once
// The byte layouts of bank.bin and bank2.bin, one table of fields per record. The encoder writes
// a record by walking its table and the decoder of `cf40718 inspect` reads it by the same table,
// so the two can never disagree about where a field lives.
//
// Every value is unsigned and little-endian; a field keeps the low bits of its value. A group of
// four 8-bit address values is one 4-byte field whose value holds the first octet in its low
// byte, so that the first octet lands at the lowest offset.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cf::image {

// How the decoder shows a field.
enum class Show : uint8_t {
    Number,     // unsigned decimal
    Hex,        // hexadecimal, then decimal
    Address,    // four octets, dotted
    CobId,      // identifier: hexadecimal, with PGN, data page and source address split out
    RowFlags,   // bit 0 MultiFrame, bit 1 FastPacket
    FrameFlags, // bit 0 MultiFrame, bit 1 FastPacket, bit 2 Delete, bit 3 OnRequest
    Options,    // bit 0 Peer_to_Peer, bit 1 Filter_FECA
};

struct Field {
    std::string_view name;
    uint16_t offset; // from the start of the record
    uint8_t width;   // bytes: 1, 2 or 4
    Show show = Show::Number;
    uint32_t initial = 0; // the value Init_Parameter_Block sets (ParameterRecord only)
    int64_t fixed = -1;   // the value every build stores, for the fixed fields; -1 otherwise
};

// A record: its size and its fields in ascending offset. Bytes no field covers are reserved and
// always 0.
struct RecordLayout {
    std::string_view name;
    uint16_t size;
    const Field* fields;
    size_t count;

    constexpr const Field* begin() const { return fields; }
    constexpr const Field* end() const { return fields + count; }
};

// The values of one record, indexed like its field table.
template <size_t N> using Values = std::array<uint32_t, N>;

// The four octets a, b, c, d as an address field's value (a at the lowest offset).
constexpr uint32_t Address_Value(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    return (a & 0xFF) | (b & 0xFF) << 8 | (c & 0xFF) << 16 | (d & 0xFF) << 24;
}

// ---- bank.bin ------------------------------------------------------------------------------

namespace bank_header {
enum : size_t { RowsOffset, CommOffset, DeleteMapOffset, CobIdListOffset, Count };
inline constexpr Field kFields[Count] = {
    {"RowsOffset", 0, 4},
    {"CommOffset", 4, 4},
    {"DeleteMapOffset", 8, 4},
    {"CobIdListOffset", 12, 4},
};
inline constexpr uint16_t kSize = 16;
} // namespace bank_header

namespace bank_row {
enum : size_t { DataPage, PGN, ID_DEV, Flags, StartByte, NByte, DataOffset, Count };
inline constexpr Field kFields[Count] = {
    {"DataPage", 0, 1},   {"PGN", 1, 2, Show::Hex},
    {"ID_DEV", 3, 1},     {"Flags", 4, 1, Show::RowFlags},
    {"StartByte", 5, 2},  {"NByte", 7, 2},
    {"DataOffset", 9, 2},
};
inline constexpr uint16_t kSize = 11;
} // namespace bank_row

namespace bank_comm {
enum : size_t {
    BaudCode,
    TimeOut_Data,
    Peer_to_Peer,
    Filter_FECA,
    TimeOut_FECA,
    IpAddress,
    SubnetMask,
    Port,
    Protocol,
    RowCount,
    TotalDataBytes,
    EN_GAT,
    Gateway,
    Count
};
inline constexpr Field kFields[Count] = {
    {"BaudCode", 0, 1},
    {"TimeOut_Data", 1, 1},
    {"Peer_to_Peer", 2, 1},
    {"Filter_FECA", 3, 1},
    {"TimeOut_FECA", 4, 2},
    {"IpAddress", 6, 4, Show::Address},
    {"SubnetMask", 10, 4, Show::Address},
    {"Port", 14, 2},
    {"Protocol", 16, 1},
    {"RowCount", 17, 2},
    {"TotalDataBytes", 19, 2},
    {"EN_GAT", 21, 1},
    {"Gateway", 22, 4, Show::Address},
};
inline constexpr uint16_t kSize = 26;
} // namespace bank_comm

inline constexpr uint16_t kDeleteMapSize = 32; // 256 bits, one per row

// One entry of the CobIdList.
namespace cob_id {
enum : size_t { CobId, Count };
inline constexpr Field kFields[Count] = {{"CobId", 0, 4, Show::CobId}};
inline constexpr uint16_t kSize = 4;
} // namespace cob_id

// ---- bank2.bin -----------------------------------------------------------------------------

namespace parameter {
enum : size_t {
    CanBitRate,
    Fixed1,
    Fixed2,
    DeviceId,
    IpAddress,
    SubnetMask,
    Gateway,
    Fixed3,
    Port,
    PortCopy,
    Fixed4,
    Fixed5,
    Options,
    Fixed6,
    Fixed7,
    TimeOutFECA,
    TimeOutDataMs,
    FrameCount,
    Fixed8,
    TotalDataBytes,
    Count
};
// Offset, width, how shown, initial value, fixed value.
inline constexpr Field kFields[Count] = {
    {"CanBitRate", 0x000, 4, Show::Number, 250000},
    {"Fixed1", 0x00C, 4, Show::Number, 9600, 9600},
    {"Fixed2", 0x010, 2, Show::Number, 8, 8},
    {"DeviceId", 0x01C, 4},
    {"IpAddress", 0x028, 4, Show::Address, Address_Value(192, 168, 0, 10)},
    {"SubnetMask", 0x02C, 4, Show::Address, Address_Value(255, 255, 255, 0)},
    {"Gateway", 0x030, 4, Show::Address, Address_Value(255, 255, 255, 255)},
    {"Fixed3", 0x034, 2, Show::Number, 10000, 10000},
    {"Port", 0x036, 2},
    {"PortCopy", 0x038, 2},
    {"Fixed4", 0x03C, 4, Show::Number, 9600, 9600},
    {"Fixed5", 0x040, 2, Show::Number, 8, 8},
    {"Options", 0x098, 4, Show::Options},
    {"Fixed6", 0x09C, 4, Show::Number, 10, 10},
    {"Fixed7", 0x0A8, 4, Show::Number, 10000, 10000},
    {"TimeOutFECA", 0x100, 4},
    {"TimeOutDataMs", 0x114, 4},
    {"FrameCount", 0x138, 4},
    {"Fixed8", 0x140, 4, Show::Hex, 0, 0x68800}, // set by Load_Frame_Table on every build
    {"TotalDataBytes", 0x148, 4},
};
inline constexpr uint16_t kSize = 332;
inline constexpr uint32_t kOptionPeerToPeer = 1u << 0;
inline constexpr uint32_t kOptionFilterFECA = 1u << 1;
} // namespace parameter

namespace frame {
enum : size_t { CobId, Flags, StartIndex, ByteCount, DataOffset, OnReqTime, Count };
inline constexpr Field kFields[Count] = {
    {"CobId", 0, 4, Show::CobId}, {"Flags", 4, 1, Show::FrameFlags},
    {"StartIndex", 6, 2},         {"ByteCount", 8, 2},
    {"DataOffset", 10, 2},        {"OnReqTime", 12, 4},
};
inline constexpr uint16_t kSize = 32;
} // namespace frame

// Flag bits of BankRow and FrameRecord.
inline constexpr uint32_t kFlagMultiFrame = 1u << 0;
inline constexpr uint32_t kFlagFastPacket = 1u << 1;
inline constexpr uint32_t kFlagDelete = 1u << 2;
inline constexpr uint32_t kFlagOnRequest = 1u << 3;

inline constexpr RecordLayout kBankHeader{"header", bank_header::kSize, bank_header::kFields,
                                          bank_header::Count};
inline constexpr RecordLayout kBankRow{"BankRow", bank_row::kSize, bank_row::kFields,
                                       bank_row::Count};
inline constexpr RecordLayout kBankComm{"BankComm", bank_comm::kSize, bank_comm::kFields,
                                        bank_comm::Count};
inline constexpr RecordLayout kCobIdEntry{"CobId", cob_id::kSize, cob_id::kFields, cob_id::Count};
inline constexpr RecordLayout kParameterRecord{"ParameterRecord", parameter::kSize,
                                               parameter::kFields, parameter::Count};
inline constexpr RecordLayout kFrameRecord{"FrameRecord", frame::kSize, frame::kFields,
                                           frame::Count};

// bank2.bin: the parameter block (record, zero fill, checksum) and the frame table.
inline constexpr size_t kMaxRows = 250;      // the receive table's limit
inline constexpr size_t kFrameRecords = 256; // records in the frame table
inline constexpr size_t kParameterBlockSize = 2048;
inline constexpr size_t kChecksumOffset = 2044;
inline constexpr size_t kBank2Size = kParameterBlockSize + kFrameRecords * frame::kSize; // 10240

// Fields in ascending order, none overlapping another or running past the record.
constexpr bool Layout_Is_Sound(const RecordLayout& r) {
    size_t next = 0;
    for (const Field& f : r) {
        if (f.offset < next) return false;
        if (f.width != 1 && f.width != 2 && f.width != 4) return false;
        next = size_t{f.offset} + f.width;
    }
    return next <= r.size;
}
// Fields that follow each other without a gap and fill the record.
constexpr bool Layout_Is_Packed(const RecordLayout& r) {
    size_t next = 0;
    for (const Field& f : r) {
        if (f.offset != next) return false;
        next += f.width;
    }
    return next == r.size;
}

static_assert(Layout_Is_Packed(kBankHeader));
static_assert(Layout_Is_Packed(kBankRow));
static_assert(Layout_Is_Packed(kBankComm));
static_assert(Layout_Is_Packed(kCobIdEntry));
static_assert(Layout_Is_Sound(kParameterRecord));
static_assert(Layout_Is_Sound(kFrameRecord));
static_assert(kBank2Size == 10240);
static_assert(kMaxRows <= kDeleteMapSize * 8 && kMaxRows <= kFrameRecords);

// Writes the record's fields at `out` (which holds at least r.size bytes, zeroed by the
// caller): each value's low bits, little-endian.
inline void Put_Record(const RecordLayout& r, const uint32_t* values, uint8_t* out) {
    for (size_t i = 0; i < r.count; ++i) {
        const Field& f = r.fields[i];
        for (size_t b = 0; b < f.width; ++b)
            out[f.offset + b] = static_cast<uint8_t>(values[i] >> (8 * b));
    }
}

// Reads one field of the record that starts at `in`.
inline uint32_t Get_Field(const Field& f, const uint8_t* in) {
    uint32_t v = 0;
    for (size_t b = 0; b < f.width; ++b)
        v |= uint32_t{in[f.offset + b]} << (8 * b);
    return v;
}

} // namespace cf::image
