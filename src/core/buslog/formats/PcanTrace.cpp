// PCAN-View trace files, versions 1.x and 2.x.

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"

namespace cf {

using namespace logtext;

namespace {

// A 29-bit identifier written with 8 hex digits, an 11-bit one with at most 4.
bool traceId(std::string_view tok, LogLine& out, uint32_t& id) {
    if (!Parse_Hex32(tok, id)) {
        out = Skip_Line(LogSkip::NotAFrame);
        return false;
    }
    if (tok.size() <= 4 && id <= 0x7FF) {
        out = Skip_Line(LogSkip::StandardId);
        return false;
    }
    if (tok.size() != 8 || id > 0x1FFFFFFF) {
        out = Skip_Line(LogSkip::NotAFrame);
        return false;
    }
    return true;
}

// PCAN-View trace files: "1)  1059.9  Rx  09F80103  8  A0 ..." (1.1; 1.0 has no type column)
// and "1  1059.900 DT [bus] 09F80103 Rx [-] 8  A0 ..." (2.x, the bus column since 2.1); the time
// is the offset from the start in milliseconds.
LogLine parseTraceFrame(std::string_view rest, LogLine l) {
    std::string_view number = Next_Token(rest);
    const bool v1 = number.back() == ')';
    if (!Parse_Decimal_Time(Next_Token(rest), 1000, l.frame.timeUs))
        return Skip_Line(LogSkip::NotAFrame);
    l.frame.hasTime = true;
    std::string_view tok = Next_Token(rest);
    if (v1) {
        if (tok == "Rx" || tok == "Tx")
            tok = Next_Token(rest);
        else if (tok == "Error")
            return Skip_Line(LogSkip::ErrorFrame);
        else if (!Is_Only_Hex(tok))
            return Skip_Line(LogSkip::NotAFrame); // "Warng" and other events
    } else {
        if (tok == "ER") return Skip_Line(LogSkip::ErrorFrame);
        if (tok == "RR") return Skip_Line(LogSkip::RemoteRequest);
        if (tok == "FD" || tok == "FB" || tok == "FE" || tok == "BI")
            return Skip_Line(LogSkip::CanFd);
        if (tok != "DT") return Skip_Line(LogSkip::NotAFrame);
        tok = Next_Token(rest);
        if (tok.size() < 3) tok = Next_Token(rest); // the bus
    }
    uint32_t id;
    if (!traceId(tok, l, id)) return l;
    tok = Next_Token(rest);
    if (!v1) {
        if (tok != "Rx" && tok != "Tx") return Skip_Line(LogSkip::NotAFrame);
        tok = Next_Token(rest);
        if (tok == "-") tok = Next_Token(rest);
    }
    uint64_t n;
    if (!Parse_Unsigned(tok, 99, n)) return Skip_Line(LogSkip::NotAFrame);
    return Frame_Bytes(rest, id, n, l, "RTR");
}

// A message number first, then the time in milliseconds with a decimal point: "1)" in 1.x, a
// whole number in 2.x (where Vector ASC has the seconds with a point first).
bool claims(std::string_view line) {
    if (!Is_Digit(line.front())) return false;
    std::string_view rest = line;
    const std::string_view first = Next_Token(rest), second = Next_Token(rest);
    return first.back() == ')' || (first.find('.') == std::string_view::npos &&
                                   second.find('.') != std::string_view::npos);
}

LogLine parse(std::string_view line, std::vector<uint8_t>*) {
    return parseTraceFrame(line, LogLine{});
}

} // namespace

const LogFormat kPcanTraceFormat{"PCAN-View trace", claims, parse, {}};

} // namespace cf
