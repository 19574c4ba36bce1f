#pragma once
// The bus-log formats the reader knows, one file each in this folder, all behind one interface.
// Parse_Log_Line asks them in the order of Log_Formats(): the first whose Claims takes the line
// reads it. To add a format: write NewFormat.cpp here with its Claims, Parse and headings, declare
// its LogFormat below and put it into the table in LogFormats.cpp where its shape is told apart
// from the others. Helpers for the text of a line are in LogText.h.

#include "core/buslog/BusLog.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace cf {

struct LogFormat {
    std::string_view name;
    // True when a line (without blanks at either end, not empty, no comment) has this format's
    // shape. Cheap: it looks at a few characters.
    bool (*claims)(std::string_view line);
    // Reads a line this format claims. A whole message puts all its data bytes into `bytes`
    // when that is not null.
    LogLine (*parse)(std::string_view line, std::vector<uint8_t>* bytes);
    // Lines this format writes as headers or column titles: skipped as LogSkip::Header.
    std::span<const std::string_view> headings;
};

extern const LogFormat kIkonvertFormat;   // !PDGY sentences, base64 payload
extern const LogFormat kActisenseFormat;  // Actisense N2K ASCII
extern const LogFormat kCanboatFormat;    // canboat's plain text
extern const LogFormat kSavvyCanFormat;   // SavvyCAN CSV
extern const LogFormat kCandumpFormat;    // candump: -l / -L, screen, older forms
extern const LogFormat kGatewayRawFormat; // RAW of NMEA 2000 gateways
extern const LogFormat kPcanTraceFormat;  // PCAN-View trace 1.x and 2.x
extern const LogFormat kVectorAscFormat;  // Vector ASC

// Every format, in the order they are asked.
std::span<const LogFormat* const> Log_Formats();

namespace detail {
// The quick path for candump -l lines: true when it read the (trimmed) line, false to leave it
// to the formats.
bool Read_Candump_Quick(std::string_view line, LogLine& l);
} // namespace detail

} // namespace cf
