// SavvyCAN CSV.

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"

namespace cf {

using namespace logtext;

namespace {

// "166064000,09F80103,true,Rx,0,8,A0,B1,...": SavvyCAN's CSV, time in microseconds, identifier,
// whether it has 29 bits, direction (not in older files), bus, length and the bytes.
LogLine parseSavvyFrame(std::string_view rest, LogLine l) {
    bool more;
    uint64_t time;
    if (!Parse_Unsigned(Next_Field(rest, more), uint64_t{1} << 60, time) || !more)
        return Skip_Line(LogSkip::NotAFrame);
    std::string_view idTok = Next_Field(rest, more);
    if (Starts_With(idTok, "0x") || Starts_With(idTok, "0X")) idTok.remove_prefix(2);
    uint32_t id;
    if (!Parse_Hex32(idTok, id) || !more) return Skip_Line(LogSkip::NotAFrame);
    std::string_view extended = Next_Field(rest, more);
    if (!Equals_No_Case(extended, "true") && !Equals_No_Case(extended, "false"))
        return Skip_Line(LogSkip::NotAFrame);
    std::string_view f = Next_Field(rest, more);
    if (f == "Rx" || f == "Tx") f = Next_Field(rest, more);
    uint64_t bus, n;
    if (!Parse_Unsigned(f, 255, bus) || !more) return Skip_Line(LogSkip::NotAFrame);
    if (!Parse_Unsigned(Next_Field(rest, more), 64, n)) return Skip_Line(LogSkip::NotAFrame);
    if (Equals_No_Case(extended, "false")) return Skip_Line(LogSkip::StandardId);
    if (id > 0x1FFFFFFF) return Skip_Line(LogSkip::NotAFrame);
    if (n > 8) return Skip_Line(LogSkip::CanFd);
    CanFrame& fr = l.frame;
    for (uint64_t i = 0; i < n; ++i) {
        if (!more || !Parse_Byte(Next_Field(rest, more), fr.data[i]))
            return Skip_Line(LogSkip::BadData);
    }
    while (more) // the line may end with a comma, or empty columns up to D8
        if (!Next_Field(rest, more).empty()) return Skip_Line(LogSkip::BadData);
    fr.timeUs = static_cast<int64_t>(time);
    fr.hasTime = true;
    fr.id = id;
    fr.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

// Comma-separated, a number first: the first blank-separated token holds a comma.
bool claims(std::string_view line) {
    std::string_view rest = line;
    return Next_Token(rest).find(',') != std::string_view::npos;
}

LogLine parse(std::string_view line, std::vector<uint8_t>*) {
    return parseSavvyFrame(line, LogLine{});
}

constexpr std::string_view kHeadings[] = {"Time Stamp,"}; // the column titles

} // namespace

const LogFormat kSavvyCanFormat{"SavvyCAN CSV", claims, parse, kHeadings};

} // namespace cf
