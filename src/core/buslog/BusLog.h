#pragma once
// Reading CAN bus logs: the candump formats of Linux's can-utils and the RAW text format of
// NMEA 2000 gateways, line by line, and the NMEA 2000 reading of a 29-bit identifier.
//
//   (1436509052.249713) can0 09F80103#A0B1C2D3E4F50617      candump -l / -L
//   can0  09F80103   [8]  A0 B1 C2 D3 E4 F5 06 17             candump (screen), also after a
//   (1436509052.249713)  can0  09F80103   [8]  A0 ...          "(time)" of candump -t a
//   17:33:21.107 R 09F80103 A0 B1 C2 D3 E4 F5 06 17            gateway RAW ("R" or "T")

#include "core/workspace/FileError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include <string_view>
#include <type_traits>

namespace cf {

// One classic CAN frame with a 29-bit identifier.
struct CanFrame {
    int64_t timeUs = 0; // time of the frame in microseconds, when hasTime
    bool hasTime = false;
    bool timeOfDay = false; // the time is a time of day (RAW format): it may wrap at midnight
    uint32_t id = 0;        // 0 .. 0x1FFFFFFF
    uint8_t length = 0;     // 0 .. 8
    std::array<uint8_t, 8> data{};
};

// Why a line of a log gives no frame.
enum class LogSkip : uint8_t {
    EmptyLine,     // nothing but blanks
    NotAFrame,     // none of the formats
    StandardId,    // an 11-bit identifier
    ErrorFrame,    // the error flag of candump's identifier
    RemoteRequest, // a remote frame carries no data
    CanFd,         // a CAN FD frame: NMEA 2000 is classic CAN
    BadData,       // data bytes that are not hexadecimal pairs, more than 8, or not as many as said
    LineTooLong,   // far longer than any frame line
    NotNmea2000,   // the extended data page bit is set: no NMEA 2000 PGN
    TooManyPgns,   // more different PGN and source pairs than any bus carries
};
inline constexpr int kLogSkipKinds = 10;

// "not a CAN frame line", "11-bit identifier", ... for reports, from the text table `texts`
// (English without one).
std::string Log_Skip_Text(LogSkip why, const std::vector<std::string>* texts = nullptr);

// Lines longer than this are skipped unread.
inline constexpr std::size_t kMaxLogLine = 1024;

struct LogLine {
    bool isFrame = false;
    LogSkip skip = LogSkip::NotAFrame; // when !isFrame
    CanFrame frame;                    // when isFrame
};

// Reads one line of a log, without its line end (a CR at its end is ignored). Never fails on any
// bytes: what is not a frame of a 29-bit identifier gives the reason it is skipped.
LogLine Parse_Log_Line(std::string_view line);

// The fields of a 29-bit identifier as NMEA 2000 reads it.
struct N2kId {
    uint8_t priority = 0;          // bits 26..28
    bool extendedDataPage = false; // bit 25, always clear in NMEA 2000
    uint8_t dataPage = 0;          // bit 24
    uint8_t pduFormat = 0;         // bits 16..23
    uint8_t pduSpecific = 0;       // bits 8..15
    uint8_t source = 0;            // bits 0..7
    bool pdu1 = false;             // PDU format below 240: addressed to one device
    uint8_t destination = 255;     // the PDU specific of a PDU1 identifier; 255 (global) for PDU2
    uint32_t pgn = 0;              // data page, PDU format and (PDU2 only) the PDU specific
};

N2kId Decode_N2k_Id(uint32_t id);

// Reads a log file in pieces and hands every line to `sink` as `void(std::string_view line,
// uint64_t lineNumber)`, numbered from 1. A line longer than kMaxLogLine is handed over cut to
// that length plus one byte, so that Parse_Log_Line calls it too long. Memory does not grow
// with the file. Gives the error when the file cannot be opened or read.
template <class Sink> FileStatus For_Each_Log_Line(const std::string& path, Sink&& sink);

namespace detail {
// The reading loop behind For_Each_Log_Line, with the sink as a plain function pointer.
using LineSinkFn = void (*)(void* ctx, std::string_view line, uint64_t lineNumber);
FileStatus Read_Log_Lines(const std::string& path, LineSinkFn fn, void* ctx);
} // namespace detail

template <class Sink> FileStatus For_Each_Log_Line(const std::string& path, Sink&& sink) {
    return detail::Read_Log_Lines(
        path,
        [](void* ctx, std::string_view line, uint64_t n) {
            (*static_cast<std::remove_reference_t<Sink>*>(ctx))(line, n);
        },
        &sink);
}

} // namespace cf
