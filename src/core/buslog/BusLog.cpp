#include "core/buslog/BusLog.h"

#include "core/lang/TextTable.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace cf {

std::string Log_Skip_Text(LogSkip why, const std::vector<std::string>* texts) {
    static_assert(kLogSkipKinds == kTxSkipTooManyPgns - kTxSkipEmptyLine + 1);
    const int k = static_cast<int>(why);
    return k < kLogSkipKinds ? Text_Of(texts, kTxSkipEmptyLine + k) : "?";
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Splits off the next blank-separated token; empty at the end of the text.
std::string_view nextToken(std::string_view& rest) {
    size_t i = 0;
    while (i < rest.size() && isBlank(rest[i]))
        ++i;
    size_t j = i;
    while (j < rest.size() && !isBlank(rest[j]))
        ++j;
    std::string_view tok = rest.substr(i, j - i);
    rest.remove_prefix(j);
    return tok;
}

// A hexadecimal number of 1..8 digits.
bool parseHex32(std::string_view s, uint32_t& v) {
    if (s.empty() || s.size() > 8) return false;
    v = 0;
    for (char c : s) {
        int h = hexValue(c);
        if (h < 0) return false;
        v = v << 4 | static_cast<uint32_t>(h);
    }
    return true;
}

bool parseByte(std::string_view s, uint8_t& b) {
    if (s.size() != 2) return false;
    int hi = hexValue(s[0]), lo = hexValue(s[1]);
    if (hi < 0 || lo < 0) return false;
    b = static_cast<uint8_t>(hi << 4 | lo);
    return true;
}

// Digits after a decimal point as microseconds: "249713" -> 249713, "107" -> 107000.
bool parseFraction(std::string_view s, int64_t& us) {
    if (s.empty() || s.size() > 9) return false;
    us = 0;
    int64_t scale = 100000;
    for (char c : s) {
        if (!isDigit(c)) return false;
        us += (c - '0') * scale;
        scale /= 10;
    }
    return true;
}

// "(1436509052.249713)" -> microseconds.
bool parseCandumpTime(std::string_view s, int64_t& us) {
    if (s.size() < 3 || s.front() != '(' || s.back() != ')') return false;
    s = s.substr(1, s.size() - 2);
    size_t dot = s.find('.');
    std::string_view whole = s.substr(0, dot);
    if (whole.empty() || whole.size() > 12) return false;
    int64_t sec = 0;
    for (char c : whole) {
        if (!isDigit(c)) return false;
        sec = sec * 10 + (c - '0');
    }
    int64_t frac = 0;
    if (dot != std::string_view::npos && !parseFraction(s.substr(dot + 1), frac)) return false;
    us = sec * 1000000 + frac;
    return true;
}

// "17:33:21.107" -> microseconds since midnight.
bool parseTimeOfDay(std::string_view s, int64_t& us) {
    if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
    auto two = [&](size_t at, int max, int& v) {
        if (!isDigit(s[at]) || !isDigit(s[at + 1])) return false;
        v = (s[at] - '0') * 10 + (s[at + 1] - '0');
        return v <= max;
    };
    int h, m, sec;
    if (!two(0, 23, h) || !two(3, 59, m) || !two(6, 60, sec)) return false;
    int64_t frac = 0;
    if (s.size() > 8) {
        if (s[8] != '.' && s[8] != ',') return false;
        if (!parseFraction(s.substr(9), frac)) return false;
    }
    us = ((h * 60 + m) * 60 + sec) * int64_t{1000000} + frac;
    return true;
}

LogLine skip(LogSkip why) {
    LogLine l;
    l.skip = why;
    return l;
}

// An identifier token of candump: 3 hex digits for 11 bits, 8 for 29 bits (error frames carry
// the error flag, bit 29).
bool candumpId(std::string_view tok, LogLine& out, uint32_t& id) {
    if (!parseHex32(tok, id) || (tok.size() != 3 && tok.size() != 8)) {
        out = skip(LogSkip::NotAFrame);
        return false;
    }
    if (tok.size() == 3) {
        out = skip(LogSkip::StandardId);
        return false;
    }
    if (id > 0x1FFFFFFF) {
        out = skip(id & 0x20000000 ? LogSkip::ErrorFrame : LogSkip::NotAFrame);
        return false;
    }
    return true;
}

// "09F80103#A0B1C2D3", the frame of candump -l / -L.
LogLine parseCompactFrame(std::string_view tok, LogLine l) {
    size_t hash = tok.find('#');
    uint32_t id;
    if (!candumpId(tok.substr(0, hash), l, id)) return l;
    std::string_view data = tok.substr(hash + 1);
    if (!data.empty() && data[0] == '#') return skip(LogSkip::CanFd);
    if (!data.empty() && (data[0] == 'R' || data[0] == 'r')) return skip(LogSkip::RemoteRequest);
    CanFrame& f = l.frame;
    size_t n = 0;
    for (size_t i = 0; i < data.size();) {
        if (data[i] == '.') { // candump may separate the bytes with dots
            ++i;
            continue;
        }
        if (n == 8 || i + 1 >= data.size() || !parseByte(data.substr(i, 2), f.data[n]))
            return skip(LogSkip::BadData);
        ++n;
        i += 2;
    }
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

// "can0  09F80103   [8]  A0 B1 C2 ...", candump's screen form; `rest` starts after the time.
LogLine parseScreenFrame(std::string_view rest, LogLine l) {
    std::string_view iface = nextToken(rest);
    if (iface.empty()) return skip(LogSkip::NotAFrame);
    // The identifier is the token before "[n]"; candump -x puts direction and flags between.
    std::string_view idTok, tok;
    for (int guard = 0;; ++guard) {
        tok = nextToken(rest);
        if (tok.empty() || guard > 6) return skip(LogSkip::NotAFrame);
        if (tok.front() == '[') break;
        idTok = tok;
    }
    uint32_t id;
    if (!candumpId(idTok, l, id)) return l;
    if (tok.size() < 3 || tok.back() != ']') return skip(LogSkip::NotAFrame);
    std::string_view count = tok.substr(1, tok.size() - 2);
    if (count.size() > 2 || !isDigit(count[0]) || (count.size() == 2 && !isDigit(count[1])))
        return skip(LogSkip::NotAFrame);
    // CAN FD lengths are printed with two digits.
    if (count.size() == 2) return skip(LogSkip::CanFd);
    const int n = count[0] - '0';
    if (n > 8) return skip(LogSkip::BadData);
    CanFrame& f = l.frame;
    for (int i = 0; i < n; ++i) {
        tok = nextToken(rest);
        if (i == 0 && tok == "remote") return skip(LogSkip::RemoteRequest);
        if (!parseByte(tok, f.data[i])) return skip(LogSkip::BadData);
    }
    if (n == 0 && nextToken(rest) == "remote") return skip(LogSkip::RemoteRequest);
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

// "17:33:21.107 R 09F80103 A0 B1 C2 ...", the RAW format of NMEA 2000 gateways.
LogLine parseRawFrame(std::string_view rest, LogLine l) {
    std::string_view dir = nextToken(rest);
    if (dir != "R" && dir != "T") return skip(LogSkip::NotAFrame);
    std::string_view idTok = nextToken(rest);
    uint32_t id;
    if (!parseHex32(idTok, id)) return skip(LogSkip::NotAFrame);
    if (idTok.size() <= 3) return skip(LogSkip::StandardId);
    if (id > 0x1FFFFFFF) return skip(LogSkip::NotAFrame);
    CanFrame& f = l.frame;
    int n = 0;
    for (std::string_view tok = nextToken(rest); !tok.empty(); tok = nextToken(rest)) {
        if (n == 8 || !parseByte(tok, f.data[n])) return skip(LogSkip::BadData);
        ++n;
    }
    f.id = id;
    f.length = static_cast<uint8_t>(n);
    l.isFrame = true;
    return l;
}

} // namespace

LogLine Parse_Log_Line(std::string_view line) {
    if (line.size() > kMaxLogLine) return skip(LogSkip::LineTooLong);
    while (!line.empty() && (isBlank(line.back()) || line.back() == '\r'))
        line.remove_suffix(1);
    while (!line.empty() && isBlank(line.front()))
        line.remove_prefix(1);
    if (line.empty()) return skip(LogSkip::EmptyLine);

    LogLine l;
    std::string_view rest = line;
    if (line.front() == '(') {
        std::string_view time = nextToken(rest);
        if (!parseCandumpTime(time, l.frame.timeUs)) return skip(LogSkip::NotAFrame);
        l.frame.hasTime = true;
    } else if (line.size() > 2 && line[2] == ':') {
        std::string_view time = nextToken(rest);
        if (!parseTimeOfDay(time, l.frame.timeUs)) return skip(LogSkip::NotAFrame);
        l.frame.hasTime = l.frame.timeOfDay = true;
        return parseRawFrame(rest, l);
    }
    // candump: "IFACE ID#DATA" or "IFACE ID [n] XX ...".
    std::string_view probe = rest;
    nextToken(probe);
    std::string_view second = nextToken(probe);
    if (second.find('#') != std::string_view::npos) return parseCompactFrame(second, l);
    return parseScreenFrame(rest, l);
}

N2kId Decode_N2k_Id(uint32_t id) {
    N2kId n;
    n.priority = static_cast<uint8_t>(id >> 26 & 7);
    n.extendedDataPage = (id >> 25 & 1) != 0;
    n.dataPage = static_cast<uint8_t>(id >> 24 & 1);
    n.pduFormat = static_cast<uint8_t>(id >> 16);
    n.pduSpecific = static_cast<uint8_t>(id >> 8);
    n.source = static_cast<uint8_t>(id);
    n.pdu1 = n.pduFormat < 240;
    n.destination = n.pdu1 ? n.pduSpecific : 255;
    n.pgn = uint32_t{n.dataPage} << 16 | uint32_t{n.pduFormat} << 8 | (n.pdu1 ? 0 : n.pduSpecific);
    return n;
}

namespace detail {

FileStatus Read_Log_Lines(const std::string& path, LineSinkFn fn, void* ctx) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileError{path, std::strerror(errno)};
    constexpr size_t kChunk = size_t{1} << 16;
    std::vector<char> buf(kChunk + kMaxLogLine + 1);
    size_t have = 0;         // the start of a line not ended yet, at the front of buf
    bool discarding = false; // inside a line too long, reported already
    uint64_t lineNumber = 0;
    FileStatus status;
    for (;;) {
        const ssize_t got = ::read(fd, buf.data() + have, kChunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            status = FileError{path, std::strerror(errno)};
            break;
        }
        if (got == 0) break;
        const char* p = buf.data();
        const size_t end = have + static_cast<size_t>(got);
        size_t start = 0;
        while (const void* nl = std::memchr(p + start, '\n', end - start)) {
            const size_t len = static_cast<size_t>(static_cast<const char*>(nl) - (p + start));
            if (discarding)
                discarding = false;
            else
                fn(ctx, std::string_view(p + start, len), ++lineNumber);
            start += len + 1;
        }
        size_t rest = discarding ? 0 : end - start;
        if (rest > kMaxLogLine) {
            fn(ctx, std::string_view(p + start, kMaxLogLine + 1), ++lineNumber);
            discarding = true;
            rest = 0;
        }
        std::memmove(buf.data(), p + start, rest);
        have = rest;
    }
    if (have > 0 && !status) fn(ctx, std::string_view(buf.data(), have), ++lineNumber);
    ::close(fd);
    return status;
}

} // namespace detail

} // namespace cf
