#include "core/buslog/BusCapture.h"

#include "core/fs/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace cf {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

} // namespace

BusCapture::BusCapture(bool keepFrames, uint64_t maxBytes)
    : spool_(keepFrames ? std::tmpfile() : nullptr), keep_(keepFrames), maxBytes_(maxBytes) {
    // A temporary file that cannot be opened does not stop the learning; only Save reports it.
    spoolFailed_ = keepFrames && spool_ == nullptr;
}

BusCapture::~BusCapture() {
    if (spool_) std::fclose(spool_);
}

int64_t BusCapture::Now_Us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string BusCapture::Frame_Line(const CanFrame& f) {
    // (1765700000.123456) can0 09F80103#A0B1C2D3E4F50617
    char buf[64];
    // The fraction is padded to six digits: 5 microseconds must read .000005, not .5. With ten
    // digits of seconds and 8 data bytes the line takes 51 bytes, well within buf.
    int n = std::snprintf(buf, sizeof buf, "(%lld.%06lld) can0 %08X#",
                          static_cast<long long>(f.timeUs / 1000000),
                          static_cast<long long>(f.timeUs % 1000000), f.id);
    if (n < 0) return {};
    for (int i = 0; i < f.length && i < 8; ++i) {
        buf[n++] = kHex[f.data[i] >> 4];
        buf[n++] = kHex[f.data[i] & 15];
    }
    buf[n++] = '\n';
    return std::string(buf, static_cast<size_t>(n));
}

bool BusCapture::Room_For(const CanFrame& f) {
    // A size exactly at the bound still fits. With maxBytes_ 100 and lines of 51 bytes, the second
    // frame would make 102, so it is refused, and so is a shorter one after it.
    if (!full_ && maxBytes_ > 0 && spooled_ + Frame_Line(f).size() > maxBytes_) full_ = true;
    return !full_;
}

void BusCapture::Keep(const CanFrame& f, bool learned) {
    // The data map's values come from the frames the learner took; the saved log holds every
    // frame heard, also those past the learner's bound on PGN and source pairs.
    if (learned) {
        payloads_.Add_Frame(f);
        devices_.Add_Frame(f);
    }
    if (!spool_ || spoolFailed_) {
        lost_ = keep_;
        return;
    }
    const std::string line = Frame_Line(f);
    if (std::fwrite(line.data(), 1, line.size(), spool_) != line.size()) spoolFailed_ = true;
    spooled_ += line.size();
    ++saved_;
}

void BusCapture::Add_Frame(CanFrame f) {
    if (full_) return;
    if (!f.hasTime) {
        f.timeUs = Now_Us();
        f.hasTime = true;
        f.timeOfDay = false;
    }
    if (!Room_For(f)) return;
    ++lines_;
    const uint64_t before = learner_.Frames();
    learner_.Add_Frame(f, lines_);
    frames_ = learner_.Frames();
    Keep(f, frames_ != before);
}

void BusCapture::Add_Skip(LogSkip why) {
    if (full_) return;
    ++lines_;
    learner_.Add_Skip(why, lines_);
}

void BusCapture::Line(std::string_view line, int64_t nowUs) {
    if (full_) return;
    LogLine l = Parse_Log_Line(line, &messageBytes_);
    if (l.isFrame) {
        l.frame.timeUs = nowUs;
        if (!Room_For(l.frame)) return;
    }
    ++lines_;
    if (l.isMessage) {
        // A whole message of a gateway's text format: learned with the time it arrived. It has
        // no candump frame to be saved as.
        l.message.timeUs = nowUs;
        l.message.hasTime = true;
        l.message.timeOfDay = false;
        learner_.Add_Message(l.message, lines_);
        payloads_.Add_Message(l.message, messageBytes_);
        devices_.Add_Message(l.message, messageBytes_);
        frames_ = learner_.Frames();
        return;
    }
    if (!l.isFrame) {
        learner_.Add_Skip(l.skip, lines_);
        return;
    }
    // The time of arrival, not the line's own: a gateway's time of day or a line without time
    // would give rates that a saved capture cannot reproduce.
    l.frame.timeUs = nowUs;
    l.frame.hasTime = true;
    l.frame.timeOfDay = false;
    const uint64_t before = learner_.Frames();
    learner_.Add_Frame(l.frame, lines_);
    frames_ = learner_.Frames();
    Keep(l.frame, frames_ != before);
}

void BusCapture::Add_Bytes(std::string_view bytes) {
    const int64_t now = Now_Us();
    while (!bytes.empty()) {
        const size_t nl = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, nl);
        // "ab" and then "c\nd" give the line "abc" and leave "d" in partial_. All lines ended in
        // one call share its time.
        if (!overlong_) {
            // A line longer than any frame line is handed over cut, so that it counts as too long.
            const size_t room = kMaxLogLine + 1 - partial_.size();
            // room is at least 1 here, because filling partial_ to kMaxLogLine + 1 sets overlong_.
            partial_.append(piece.substr(0, room));
            if (piece.size() >= room) overlong_ = true;
        }
        if (nl == std::string_view::npos) return;
        Line(partial_, now);
        partial_.clear();
        overlong_ = false;
        bytes.remove_prefix(nl + 1);
    }
}

void BusCapture::Add_Datagram(std::string_view bytes) {
    const int64_t now = Now_Us();
    // An empty datagram counts as one empty line; the loop below would not count it.
    if (bytes.empty()) {
        Line({}, now);
        return;
    }
    while (!bytes.empty()) {
        const size_t nl = bytes.find('\n');
        std::string_view line = bytes.substr(0, nl);
        if (line.size() > kMaxLogLine) line = line.substr(0, kMaxLogLine + 1);
        Line(line, now);
        if (nl == std::string_view::npos) break;
        bytes.remove_prefix(nl + 1);
    }
}

void BusCapture::End_Stream() {
    if (!partial_.empty() || overlong_) Line(partial_, Now_Us());
    partial_.clear();
    overlong_ = false;
}

BusLogSummary BusCapture::Summary() const {
    BusLogSummary sum = learner_.Summary();
    sum.lines = lines_;
    return sum;
}

FileStatus BusCapture::Save(const std::string& path) const {
    std::string bytes;
    if (spool_ && !spoolFailed_) {
        if (std::fflush(spool_) != 0) return FileError{path, std::strerror(errno)};
        const long end = std::ftell(spool_);
        if (end < 0 || std::fseek(spool_, 0, SEEK_SET) != 0)
            return FileError{path, std::strerror(errno)};
        bytes.resize(static_cast<size_t>(end));
        const size_t got = std::fread(bytes.data(), 1, bytes.size(), spool_);
        std::fseek(spool_, 0, SEEK_END);
        if (got != bytes.size()) return FileError{path, "the capture could not be read back"};
    } else if (lost_) {
        return FileError{path, "the capture could not be kept in a temporary file"};
    }
    return Write_File_Atomic(path, bytes, Links::Follow); // a path the user named
}

} // namespace cf
