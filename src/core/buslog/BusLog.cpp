#include "core/buslog/BusLog.h"

#include "core/buslog/formats/LogFormat.h"
#include "core/buslog/formats/LogText.h"
#include "core/lang/TextTable.h"
#include "core/fs/FileReader.h"
#include "core/lang/TextTable.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>
#ifndef _WIN32
#include <poll.h>
#endif

namespace cf {

using namespace logtext;

std::string Log_Skip_Text(LogSkip why, const std::vector<std::string>* texts) {
    static_assert(kLogSkipKinds == kTxSkipHeader - kTxSkipEmptyLine + 1);
    const int k = static_cast<int>(why);
    return k < kLogSkipKinds ? Text_Of(texts, kTxSkipEmptyLine + k) : "?";
}

namespace {

// Comments of any format, and the headings the formats list.
bool isHeaderLine(std::string_view line) {
    switch (line.front()) {
    case ';':
    case '#':
        return true;
    case '/':
        if (Starts_With(line, "//")) return true;
        break;
    default:
        break;
    }
    for (const LogFormat* f : Log_Formats())
        for (std::string_view h : f->headings)
            if (Starts_With(line, h)) return true;
    return false;
}

// A line without its blanks at either end, not empty: the first format that claims it reads it.
LogLine parseTrimmed(std::string_view line, std::vector<uint8_t>* bytes) {
    if (isHeaderLine(line)) return Skip_Line(LogSkip::Header);
    for (const LogFormat* f : Log_Formats())
        if (f->claims(line)) return f->parse(line, bytes);
    return Skip_Line(LogSkip::NotAFrame);
}

// Trims the line; empty or too long lines are skipped.
bool trimLine(std::string_view& line, LogLine& out) {
    if (line.size() > kMaxLogLine) {
        out = Skip_Line(LogSkip::LineTooLong);
        return false;
    }
    while (!line.empty() && (Is_Blank(line.back()) || line.back() == '\r'))
        line.remove_suffix(1);
    while (!line.empty() && Is_Blank(line.front()))
        line.remove_prefix(1);
    if (line.empty()) {
        out = Skip_Line(LogSkip::EmptyLine);
        return false;
    }
    return true;
}

} // namespace

LogLine Parse_Log_Line(std::string_view line) {
    return Parse_Log_Line(line, nullptr);
}

LogLine Parse_Log_Line(std::string_view line, std::vector<uint8_t>* messageBytes) {
    LogLine l;
    if (!trimLine(line, l)) return l;
    if (line.front() == '(' && detail::Read_Candump_Quick(line, l)) return l;
    return parseTrimmed(line, messageBytes);
}

namespace detail {

LogLine Parse_Log_Line_General(std::string_view line) {
    LogLine l;
    if (!trimLine(line, l)) return l;
    return parseTrimmed(line, nullptr);
}

} // namespace detail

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

namespace {

// Waits until `fd` has data or its end to read, looking at the request to stop every tenth of a
// second; false when asked to stop. A regular file is readable at once.
bool waitReadable([[maybe_unused]] int fd, const LogReadProgress& progress) {
#ifndef _WIN32
    pollfd p{fd, POLLIN, 0};
    while (!progress.stop.load(std::memory_order_relaxed)) {
        const int n = ::poll(&p, 1, 100);
        if (n > 0 || (n < 0 && errno != EINTR)) return true; // a failure shows in the read
    }
    return false;
#else
    return !progress.stop.load(std::memory_order_relaxed);
#endif
}

} // namespace

namespace detail {

FileStatus Read_Log_Lines(const std::string& path, LineSinkFn fn, void* ctx,
                          LogReadProgress* progress) {
    FileReader file;
    // A reading that may be stopped does not wait for a FIFO's writer in open(), where nothing
    // could stop it: it waits below, where it looks at the request to stop.
    if (FileStatus err = file.Open(path, /*waitForWriter=*/progress == nullptr)) return err;
    constexpr size_t kChunk = size_t{1} << 16;
    std::vector<char> buf(kChunk + kMaxLogLine + 1);
    size_t have = 0;         // the start of a line not ended yet, at the front of buf
    bool discarding = false; // inside a line too long, reported already
    uint64_t lineNumber = 0;
    FileStatus status;
    for (;;) {
        if (progress && !waitReadable(file.Descriptor(), *progress)) {
            progress->stopped = true;
            return status;
        }
        size_t got = 0;
        if ((status = file.Read(buf.data() + have, kChunk, got)) || got == 0) break;
        const char* p = buf.data();
        const size_t end = have + got;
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
        if (progress) {
            progress->lines.store(lineNumber, std::memory_order_relaxed);
            progress->bytes.fetch_add(got, std::memory_order_relaxed);
        }
    }
    if (have > 0 && !status) fn(ctx, std::string_view(buf.data(), have), ++lineNumber);
    if (progress) progress->lines.store(lineNumber, std::memory_order_relaxed);
    return status;
}

} // namespace detail

} // namespace cf
