#pragma once
// Learning from a bus log: what the log holds for every PGN and source (frames, rate, the framing
// and length seen on the bus), gathered line by line or from a whole file.

#include "core/buslog/BusLog.h"
#include "core/catalog/PgnCatalog.h"
#include "core/fs/FileError.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cf {

// What the log holds for one PGN from one source.
struct BusPgnSeen {
    uint32_t pgn = 0; // data page in bit 16
    uint8_t source = 0;
    uint8_t priority = 0;   // of the first frame
    bool addressed = false; // a PDU1 PGN: its frames go to one device (or to all, 255)
    uint64_t frames = 0;    // CAN frames, transport frames included
    uint64_t messages = 0;  // whole messages: frames, fast-packet sequences, transport sessions
    bool timed = false;     // the frames had times
    int64_t firstUs = 0, lastUs = 0;
    PgnFraming framing = PgnFraming::Single; // as seen on the bus; Mixed when it changes
    uint16_t minLength = 0, maxLength = 0;   // payload bytes of the messages, in that framing
    // The log wrote whole messages of this PGN: their framing is the catalog's, and their frames
    // are the ones that framing takes on the bus.
    bool framingFromCatalog = false;
    // Fast-packet messages the log cut short, at its start or its end (counted in `messages`);
    // the length of one cut at the end is the one its first frame announced.
    uint64_t incomplete = 0;

    // Messages per second between the first and the last; 0 when not known.
    double Rate() const;
};

// Lines of one kind that were skipped: how many, and the numbers of the first few.
struct SkippedLines {
    uint64_t count = 0;
    std::vector<uint64_t> firstLines; // at most kSkippedLinesKept, ascending
};
inline constexpr std::size_t kSkippedLinesKept = 20;

struct BusLogSummary {
    uint64_t lines = 0;           // lines read
    uint64_t frames = 0;          // frames of 29-bit identifiers taken
    uint64_t transportFrames = 0; // ISO transport frames that named no PGN of their own
    uint64_t wholeMessages = 0;   // lines of a whole message (their frames are in `frames`)
    std::array<SkippedLines, kLogSkipKinds> skipped{}; // indexed by LogSkip
    std::vector<BusPgnSeen> pgns; // by rate, highest first; then frames, PGN, source

    uint64_t Skipped_Count() const;
};

// Takes the lines of a log one by one. Memory grows with the number of different PGN and source
// pairs, never with the number of lines.
class BusLogLearner {
public:
    BusLogLearner();
    ~BusLogLearner();
    BusLogLearner(const BusLogLearner&) = delete;
    BusLogLearner& operator=(const BusLogLearner&) = delete;

    void Add_Line(std::string_view line, uint64_t lineNumber);
    // The same for a frame or a whole message already read; `lineNumber` is where a skip is
    // reported.
    void Add_Frame(const CanFrame& f, uint64_t lineNumber);
    void Add_Message(const N2kMessage& m, uint64_t lineNumber);
    // Counts a frame or line that gives nothing to learn, as a skipped line of that kind.
    void Add_Skip(LogSkip why, uint64_t lineNumber);

    BusLogSummary Summary() const;
    // The frames taken so far, as the summary counts them.
    uint64_t Frames() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

struct BusLogRead {
    BusLogSummary summary;
    FileStatus error; // the file could not be opened or read; the summary holds what was read
};

class LastPayloads;
class BusDeviceScan;

// Reads a whole log file, once: the summary, and with `payloads` the last payload of every PGN
// and source into it as well, with `devices` the devices on its bus. With `progress`, see
// For_Each_Log_Line (a reading stopped early leaves `payloads` and `devices` part-filled: the
// caller drops them).
BusLogRead Read_Bus_Log(const std::string& path, LastPayloads* payloads = nullptr,
                        LogReadProgress* progress = nullptr, BusDeviceScan* devices = nullptr);

} // namespace cf
