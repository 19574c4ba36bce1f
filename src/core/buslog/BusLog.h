#pragma once
// Reading CAN bus logs line by line, every line recognised on its own, and the NMEA 2000 reading
// of a 29-bit identifier. Each format is a file of formats/ behind the interface of
// formats/LogFormat.h. Frame logs:
//
//   (1436509052.249713) can0 09F80103#A0B1C2D3E4F50617      candump -l / -L
//   can0  09F80103   [8]  A0 B1 C2 D3 E4 F5 06 17             candump (screen), also after a
//   (1436509052.249713)  can0  09F80103   [8]  A0 ...          "(time)" of candump -t a
//   <0x09f80103> [8] a0 b1 c2 d3 e4 f5 06 17                  older candump versions
//   17:33:21.107 R 09F80103 A0 B1 C2 D3 E4 F5 06 17            gateway RAW ("R" or "T")
//   0.015000 1  9F80103x  Rx   d 8 A0 B1 C2 D3 E4 F5 06 17    Vector ASC
//        1)      1059.9  Rx     09F80103  8  A0 B1 ...         PCAN-View trace 1.x
//        1      1059.900 DT 1 09F80103 Rx - 8  A0 B1 ...       PCAN-View trace 2.x
//   166064000,09F80103,true,Rx,0,8,A0,B1,C2,D3,E4,F5,06,17,   SavvyCAN CSV
//
// and logs of whole NMEA 2000 messages, which may be longer than a frame:
//
//   2011-11-24-22:42:04.388,2,127251,36,255,8,7d,0b,7d,...   canboat plain text
//   A173321.107 23FF7 1F513 012F3070002F30709F                Actisense N2K ASCII
//   !PDGY,127250,2,3,255,481.734,2C20AAAAAAE=                 iKonvert (payload in base64)

#include "core/editors/Framing.h"
#include "core/fs/FileError.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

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
    Header,        // a log's header, comment or column titles
};
inline constexpr int kLogSkipKinds = 11;

// "not a CAN frame line", "11-bit identifier", ... for reports, from the text table `texts`
// (English without one).
std::string Log_Skip_Text(LogSkip why, const std::vector<std::string>* texts = nullptr);

// Lines longer than this are skipped unread. A message of the ISO transport's kTransportMaxBytes
// bytes written as canboat's plain text fits.
inline constexpr std::size_t kMaxLogLine = 8192;

// A whole NMEA 2000 message of a log that writes messages rather than frames.
struct N2kMessage {
    int64_t timeUs = 0; // when hasTime
    bool hasTime = false;
    bool timeOfDay = false; // the time is a time of day: it may wrap at midnight
    uint32_t pgn = 0;       // data page in bit 16
    uint8_t priority = 0;
    uint8_t source = 0;
    uint8_t destination = 255;
    uint16_t length = 0;           // data bytes, 0 .. kTransportMaxBytes
    std::array<uint8_t, 8> head{}; // the first data bytes, up to 8
    bool mayBeFrame = false;       // 8 bytes of canboat's text: perhaps a frame of a fast packet
};

struct LogLine {
    bool isFrame = false;
    bool isMessage = false;            // a whole message, not a frame
    LogSkip skip = LogSkip::NotAFrame; // when neither
    CanFrame frame;                    // when isFrame
    N2kMessage message;                // when isMessage
};

// Reads one line of a log, without its line end (a CR at its end is ignored). Never fails on any
// bytes: what is neither a frame of a 29-bit identifier nor a whole message gives the reason it
// is skipped.
LogLine Parse_Log_Line(std::string_view line);
// The same, and when the line is a whole message, all its data bytes into `messageBytes` (the
// message's head holds only the first 8).
LogLine Parse_Log_Line(std::string_view line, std::vector<uint8_t>* messageBytes);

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

// What a reading on another thread has done so far, and the request to stop it. The reader
// counts the lines and bytes it has taken and looks at `stop` between pieces and while it waits
// for a slow source (a FIFO, a network share), so it ends at once when asked.
struct LogReadProgress {
    std::atomic<uint64_t> lines{0};
    std::atomic<uint64_t> bytes{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> stopped{false}; // set when the reading ended because of `stop`
};

// Reads a log file in pieces and hands every line to `sink` as `void(std::string_view line,
// uint64_t lineNumber)`, numbered from 1. A line longer than kMaxLogLine is handed over cut to
// that length plus one byte, so that Parse_Log_Line calls it too long. Memory does not grow
// with the file. Gives the error when the file cannot be opened or read. With `progress`, the
// reading reports to it and ends early when asked (without an error).
template <class Sink>
FileStatus For_Each_Log_Line(const std::string& path, Sink&& sink,
                             LogReadProgress* progress = nullptr);

namespace detail {
// Parse_Log_Line without its quick path for candump -l lines: the same answer for every line,
// kept for the tests and the fuzzer that compare the two.
LogLine Parse_Log_Line_General(std::string_view line);

// The reading loop behind For_Each_Log_Line, with the sink as a plain function pointer.
using LineSinkFn = void (*)(void* ctx, std::string_view line, uint64_t lineNumber);
FileStatus Read_Log_Lines(const std::string& path, LineSinkFn fn, void* ctx,
                          LogReadProgress* progress);
} // namespace detail

template <class Sink>
FileStatus For_Each_Log_Line(const std::string& path, Sink&& sink, LogReadProgress* progress) {
    return detail::Read_Log_Lines(
        path,
        [](void* ctx, std::string_view line, uint64_t n) {
            (*static_cast<std::remove_reference_t<Sink>*>(ctx))(line, n);
        },
        &sink, progress);
}

} // namespace cf
