#pragma once
// A capture of live bus traffic: what a CAN adapter, a gateway's connection or a serial line hands
// over, learned as it comes and kept as candump -L lines for saving. Every frame taken gets the
// time it arrived, so that a saved capture reads back to the same rates. Memory does not grow
// with the capture: the frames wait in an unnamed temporary file until they are saved.

#include "core/buslog/BusDevices.h"
#include "core/buslog/BusLogLearner.h"
#include "core/buslog/LastPayloads.h"
#include "core/fs/FileError.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

// The most cf40718 listen keeps for saving: about 6 million frames, an hour of a busy bus.
inline constexpr uint64_t kMaxCaptureBytes = 256ull << 20;

class BusCapture {
public:
    // Keeps the frames for Save unless `keepFrames` is false (then only the summary is kept).
    // With `maxBytes` (0: no bound) the capture takes nothing more once its frames as saved
    // would pass that size: Full() tells, and what was taken before stays.
    explicit BusCapture(bool keepFrames = true, uint64_t maxBytes = 0);
    ~BusCapture();
    BusCapture(const BusCapture&) = delete;
    BusCapture& operator=(const BusCapture&) = delete;

    // A frame from a CAN adapter. Without a time it gets the time now.
    void Add_Frame(CanFrame f);
    // A frame from a CAN adapter that carries nothing to learn (11-bit, error, remote, CAN FD).
    void Add_Skip(LogSkip why);
    // Bytes of a stream of text lines (TCP, serial); a line may span several calls.
    void Add_Bytes(std::string_view bytes);
    // One datagram: one or more whole lines.
    void Add_Datagram(std::string_view bytes);
    // The stream ended: a last line without its line end is taken too.
    void End_Stream();

    uint64_t Frames() const { return frames_; } // frames taken, by the learner's count
    // Frames kept for Save: every frame heard up to the bound, those the learner does not count
    // (past its bound on PGN and source pairs, or not of NMEA 2000) included.
    uint64_t Saved() const { return saved_; }
    uint64_t Lines() const { return lines_; } // lines, datagram lines and adapter frames
    bool Full() const { return full_; }
    BusLogSummary Summary() const;
    // The last payload of every PGN and source taken, for the values of the data map.
    const LastPayloads& Payloads() const { return payloads_; }
    // The devices on the bus, by their address claims, and what each PGN's messages were like.
    const BusDeviceScan& Devices() const { return devices_; }

    // Writes the frames taken as a candump -L log, replacing `path` atomically. Whole messages
    // of the text formats that carry them (not frames) are learned but not saved. A capture
    // that keeps no frames saves none.
    FileStatus Save(const std::string& path) const;

    // The time now, microseconds since 1970.
    static int64_t Now_Us();

private:
    void Line(std::string_view line, int64_t nowUs);
    static std::string Frame_Line(const CanFrame& f); // as saved
    bool Room_For(const CanFrame& f);                 // false once the bound is reached
    void Keep(const CanFrame& f, bool learned);

    BusLogLearner learner_;
    LastPayloads payloads_;
    BusDeviceScan devices_;
    uint64_t lines_ = 0;
    uint64_t frames_ = 0;
    std::string partial_;               // the stream's line so far
    std::vector<uint8_t> messageBytes_; // the data bytes of a line's whole message
    bool overlong_ = false; // the stream's line went past kMaxLogLine: the rest is dropped
    std::FILE* spool_ = nullptr;
    bool keep_ = true;
    bool spoolFailed_ = false;
    uint64_t maxBytes_ = 0;
    uint64_t spooled_ = 0;
    uint64_t saved_ = 0;
    bool lost_ = false; // a frame to keep could not be spooled
    bool full_ = false;
};

} // namespace cf
