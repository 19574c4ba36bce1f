// Vector ASC: "0.015000 1  9F80103x  Rx   d 8 A0 B1 ...".

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"

namespace cf {

using namespace logtext;

namespace {

// "0.015000 1  9F80103x  Rx   d 8 A0 B1 ...", Vector ASC: time in seconds, channel, identifier
// ("x" marks 29 bits), direction, "d" for data or "r" for a remote request, length, bytes; what
// follows the bytes (bit counts, lengths) is not needed.
LogLine parseAscFrame(std::string_view rest, LogLine l) {
    if (!Parse_Decimal_Time(Next_Token(rest), 1000000, l.frame.timeUs))
        return Skip_Line(LogSkip::NotAFrame);
    l.frame.hasTime = true;
    std::string_view channel = Next_Token(rest);
    if (channel == "CANFD") return Skip_Line(LogSkip::CanFd);
    if (channel == "Start") return Skip_Line(LogSkip::Header); // "Start of measurement"
    uint64_t number;
    if (!Parse_Unsigned(channel, 9999, number)) return Skip_Line(LogSkip::NotAFrame);
    std::string_view idTok = Next_Token(rest);
    if (idTok == "ErrorFrame") return Skip_Line(LogSkip::ErrorFrame);
    const bool extended = !idTok.empty() && (idTok.back() == 'x' || idTok.back() == 'X');
    if (extended) idTok.remove_suffix(1);
    uint32_t id;
    if (!Parse_Hex32(idTok, id)) return Skip_Line(LogSkip::NotAFrame);
    if (!extended) return Skip_Line(id <= 0x7FF ? LogSkip::StandardId : LogSkip::NotAFrame);
    if (id > 0x1FFFFFFF) return Skip_Line(LogSkip::NotAFrame);
    std::string_view dir = Next_Token(rest);
    if (dir != "Rx" && dir != "Tx" && dir != "TxRq") return Skip_Line(LogSkip::NotAFrame);
    std::string_view kind = Next_Token(rest);
    if (kind == "r" || kind == "R") return Skip_Line(LogSkip::RemoteRequest);
    if (kind != "d" && kind != "D") return Skip_Line(LogSkip::NotAFrame);
    uint32_t n;
    std::string_view count = Next_Token(rest);
    if (count.size() != 1 || !Parse_Hex32(count, n)) return Skip_Line(LogSkip::NotAFrame);
    return Frame_Bytes(rest, id, n, l);
}

// A number first; what the PCAN-View trace does not claim.
bool claims(std::string_view line) {
    return Is_Digit(line.front());
}

LogLine parse(std::string_view line, std::vector<uint8_t>*) {
    return parseAscFrame(line, LogLine{});
}

constexpr std::string_view kHeadings[] = {
    "date ",
    "base ",
    "internal events logged",
    "no internal events logged",
    "Begin Triggerblock",
    "End TriggerBlock",
};

} // namespace

const LogFormat kVectorAscFormat{"Vector ASC", claims, parse, kHeadings};

} // namespace cf
