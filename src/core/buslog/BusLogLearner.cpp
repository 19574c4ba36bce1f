#include "core/buslog/BusLogLearner.h"

#include "core/buslog/BusDevices.h"
#include "core/buslog/LastPayloads.h"
#include "core/editors/Framing.h"

#include <algorithm>
#include <unordered_map>

namespace cf {

namespace {

constexpr uint32_t kPgnTransportData = 0xEB00;       // ISO transport, data transfer
constexpr uint32_t kPgnTransportConnection = 0xEC00; // ISO transport, connection management
constexpr uint8_t kTpRequestToSend = 16;
constexpr uint8_t kTpBroadcast = 32;
// More pairs than any bus carries (252 addresses, a few hundred PGNs each at most in practice);
// beyond it a hostile file could make the tables grow with the file.
constexpr size_t kMaxPairs = 1 << 16;
constexpr int64_t kDayUs = int64_t{86400} * 1000000;

struct LengthRange {
    uint16_t min = 0, max = 0;
    bool any = false;
    void Add(int n) {
        const auto v = static_cast<uint16_t>(n);
        if (!any || v < min) min = v;
        if (!any || v > max) max = v;
        any = true;
    }
    void Add(const LengthRange& o) {
        if (o.any) {
            Add(o.min);
            Add(o.max);
        }
    }
};

struct Pair {
    BusPgnSeen seen;
    // Frames that came on their own identifier (not inside an ISO transport session).
    uint64_t direct = 0;
    LengthRange single; // data length of those frames
    // Fast-packet sequences: the one being put together, and what complete ones showed.
    bool fpOpen = false;
    uint8_t fpSeq = 0, fpNext = 0, fpNeeded = 0, fpLength = 0;
    uint64_t fpExplained = 0;  // frames of complete sequences
    uint64_t fpMultiFrame = 0; // complete sequences of more than one frame
    uint64_t fpMessages = 0;
    LengthRange fast;
    // Frames at the log's start that continue a fast-packet message begun before it: counters
    // above 0 in sequence, up to the first frame of a message.
    bool fpStarted = false; // a first frame (counter 0) was seen
    bool headOpen = false;
    uint8_t headSeq = 0, headNext = 0;
    uint64_t headFrames = 0;
    // ISO transport sessions announced for this PGN by this source.
    uint64_t tpMessages = 0;
    LengthRange transport;
    // Whole messages of a log that writes messages, by the framing the catalog gives them.
    std::array<uint64_t, 3> wholeMessages{}; // indexed by PgnFraming: single, fast, transport
    std::array<LengthRange, 3> whole;
};

// The framing a whole message of `length` bytes takes on the bus: the catalog's, or for a PGN it
// does not know (or a message longer than its framing carries) fast packet up to 223 bytes and
// ISO transport above.
PgnFraming catalogFraming(uint32_t pgn, int length) {
    const PgnInfo* c = Find_Pgn(pgn);
    PgnFraming f = c ? c->framing : PgnFraming::Mixed;
    if (f == PgnFraming::Single && length > 8) f = PgnFraming::Mixed;
    if (f == PgnFraming::FastPacket && length > kFastPacketMaxBytes) f = PgnFraming::Mixed;
    if (f == PgnFraming::Mixed)
        f = length > kFastPacketMaxBytes ? PgnFraming::IsoTransport : PgnFraming::FastPacket;
    return f;
}

// The CAN frames a message takes in that framing; for the ISO transport its announcement too.
uint64_t busFrames(PgnFraming f, int length) {
    if (f == PgnFraming::FastPacket) return length <= 6 ? 1 : 1 + (length - 6 + 6) / 7;
    if (f == PgnFraming::IsoTransport) return 1 + (length + 6) / 7;
    return 1;
}

struct Session {
    uint32_t pgn;
};

} // namespace

double BusPgnSeen::Rate() const {
    if (!timed || messages < 2 || lastUs <= firstUs) return 0;
    return static_cast<double>(messages - 1) * 1e6 / static_cast<double>(lastUs - firstUs);
}

uint64_t BusLogSummary::Skipped_Count() const {
    uint64_t n = 0;
    for (const SkippedLines& s : skipped)
        n += s.count;
    return n;
}

struct BusLogLearner::State {
    BusLogSummary sum;
    std::unordered_map<uint32_t, uint32_t> index; // PGN << 8 | source -> pairs
    std::vector<Pair> pairs;
    std::unordered_map<uint16_t, Session> sessions; // source << 8 | destination
    int64_t dayOffsetUs = 0, lastTimeOfDayUs = -1;

    void Skip(LogSkip why, uint64_t line) {
        SkippedLines& s = sum.skipped[static_cast<size_t>(why)];
        ++s.count;
        if (s.firstLines.size() < kSkippedLinesKept) s.firstLines.push_back(line);
    }

    Pair* Pair_For(uint32_t pgn, const N2kId& id, uint64_t line) {
        const uint32_t key = pgn << 8 | id.source;
        auto it = index.find(key);
        if (it != index.end()) return &pairs[it->second];
        if (pairs.size() >= kMaxPairs) {
            Skip(LogSkip::TooManyPgns, line);
            return nullptr;
        }
        index.emplace(key, static_cast<uint32_t>(pairs.size()));
        Pair& p = pairs.emplace_back();
        p.seen.pgn = pgn;
        p.seen.source = id.source;
        p.seen.priority = id.priority;
        p.seen.addressed = id.pdu1;
        return &p;
    }

    static void Count(Pair& p, const CanFrame& f, int64_t timeUs) {
        Count(p, f.hasTime, timeUs, 1);
    }

    static void Count(Pair& p, bool hasTime, int64_t timeUs, uint64_t frames) {
        p.seen.frames += frames;
        if (!hasTime) return;
        if (!p.seen.timed) {
            p.seen.timed = true;
            p.seen.firstUs = timeUs;
        }
        p.seen.firstUs = std::min(p.seen.firstUs, timeUs);
        p.seen.lastUs = std::max(p.seen.lastUs, timeUs);
    }

    static void Fast_Packet(Pair& p, const CanFrame& f) {
        if (f.length < 1) {
            p.fpOpen = false;
            return;
        }
        const uint8_t counter = f.data[0] & 0x1F, seq = f.data[0] >> 5;
        if (!p.fpStarted && counter != 0) {
            // Before any first frame: the rest of a message the log's start cut off, or not.
            if (p.direct == 1) {
                p.headOpen = true;
                p.headSeq = seq;
                p.headNext = static_cast<uint8_t>(counter + 1);
                p.headFrames = 1;
            } else if (p.headOpen && seq == p.headSeq && counter == p.headNext) {
                ++p.headNext;
                ++p.headFrames;
            } else {
                p.headOpen = false;
                p.headFrames = 0;
            }
            return;
        }
        p.fpStarted = true;
        if (counter == 0) {
            // The first frame: the sequence counter, frame 0, the total length, 6 data bytes.
            p.fpOpen = false;
            if (f.length < 2 || f.data[1] < 1 || f.data[1] > kFastPacketMaxBytes) return;
            p.fpSeq = seq;
            p.fpNext = 1;
            p.fpLength = f.data[1];
            p.fpNeeded = static_cast<uint8_t>(p.fpLength <= 6 ? 1 : 1 + (p.fpLength - 6 + 6) / 7);
            p.fpOpen = true;
        } else if (p.fpOpen && seq == p.fpSeq && counter == p.fpNext) {
            ++p.fpNext;
        } else {
            p.fpOpen = false;
            return;
        }
        if (p.fpNext == p.fpNeeded) {
            p.fpOpen = false;
            p.fpExplained += p.fpNeeded;
            ++p.fpMessages;
            if (p.fpNeeded > 1) ++p.fpMultiFrame;
            p.fast.Add(p.fpLength);
        }
    }

    int64_t Time(bool hasTime, bool timeOfDay, int64_t us) {
        if (!hasTime || !timeOfDay) return us;
        // A time of day that goes back by more than half a day has passed midnight.
        if (lastTimeOfDayUs >= 0 && us + kDayUs / 2 < lastTimeOfDayUs) dayOffsetUs += kDayUs;
        lastTimeOfDayUs = us;
        return us + dayOffsetUs;
    }

    void Message(const N2kMessage& m, uint64_t line) {
        // The identifier of the message's frames, its destination aside.
        const uint32_t raw = uint32_t{m.priority} << 26 | (m.pgn & 0x1FFFF) << 8 | m.source;
        const N2kId id = Decode_N2k_Id(raw);
        const bool transportPgn = m.pgn == kPgnTransportData || m.pgn == kPgnTransportConnection;
        const PgnInfo* c = Find_Pgn(m.pgn);
        // Eight bytes of a PGN that is not a single frame may be one frame of a fast packet, as
        // tools that convert frame logs write it: the frame reader puts those together.
        if ((m.length <= 8 && transportPgn) ||
            (m.mayBeFrame && !(c && c->framing == PgnFraming::Single))) {
            CanFrame f;
            f.timeUs = m.timeUs;
            f.hasTime = m.hasTime;
            f.timeOfDay = m.timeOfDay;
            f.id = id.pdu1 ? (raw & ~uint32_t{0xFF00}) | uint32_t{m.destination} << 8 : raw;
            f.length = static_cast<uint8_t>(m.length);
            f.data = m.head;
            Frame(f, line);
            return;
        }
        const int64_t t = Time(m.hasTime, m.timeOfDay, m.timeUs);
        Pair* p = Pair_For(m.pgn, id, line);
        if (!p) return;
        const PgnFraming f = catalogFraming(m.pgn, m.length);
        const uint64_t frames = busFrames(f, m.length);
        Count(*p, m.hasTime, t, frames);
        sum.frames += frames;
        ++sum.wholeMessages;
        ++p->wholeMessages[static_cast<size_t>(f)];
        p->whole[static_cast<size_t>(f)].Add(m.length);
    }

    void Frame(const CanFrame& in, uint64_t line) {
        const int64_t t = Time(in.hasTime, in.timeOfDay, in.timeUs);
        const N2kId id = Decode_N2k_Id(in.id);
        if (id.extendedDataPage) {
            Skip(LogSkip::NotNmea2000, line);
            return;
        }
        ++sum.frames;
        const uint16_t link = static_cast<uint16_t>(id.source << 8 | id.destination);
        if (id.pgn == kPgnTransportConnection) {
            const uint8_t control = in.data[0];
            if (in.length == 8 && (control == kTpRequestToSend || control == kTpBroadcast)) {
                const int size = in.data[1] | in.data[2] << 8;
                const uint32_t carried = in.data[5] | in.data[6] << 8 | uint32_t{in.data[7]} << 16;
                // The PGN as an identifier names it: a PDU1 number without its address byte.
                const uint32_t pgn = Decode_N2k_Id(carried << 8).pgn;
                if (carried <= 0x1FFFF && size >= 1 && size <= kTransportMaxBytes) {
                    if (Pair* p = Pair_For(pgn, id, line)) {
                        sessions[link] = Session{pgn};
                        Count(*p, in, t);
                        ++p->tpMessages;
                        p->transport.Add(size);
                        return;
                    }
                    --sum.frames;
                    return;
                }
            }
            ++sum.transportFrames; // clear to send, acknowledgement, abort, or malformed
            return;
        }
        if (id.pgn == kPgnTransportData) {
            auto it = sessions.find(link);
            if (it != sessions.end()) {
                const uint32_t key = it->second.pgn << 8 | id.source;
                if (auto at = index.find(key); at != index.end()) {
                    Count(pairs[at->second], in, t);
                    return;
                }
            }
            ++sum.transportFrames;
            return;
        }
        Pair* p = Pair_For(id.pgn, id, line);
        if (!p) {
            --sum.frames;
            return;
        }
        Count(*p, in, t);
        ++p->direct;
        p->single.Add(in.length);
        Fast_Packet(*p, in);
    }
};

BusLogLearner::BusLogLearner() : s_(std::make_unique<State>()) {}
BusLogLearner::~BusLogLearner() = default;

void BusLogLearner::Add_Line(std::string_view line, uint64_t lineNumber) {
    ++s_->sum.lines;
    const LogLine l = Parse_Log_Line(line);
    if (l.isFrame)
        s_->Frame(l.frame, lineNumber);
    else if (l.isMessage)
        s_->Message(l.message, lineNumber);
    else
        s_->Skip(l.skip, lineNumber);
}

void BusLogLearner::Add_Frame(const CanFrame& f, uint64_t lineNumber) {
    s_->Frame(f, lineNumber);
}

void BusLogLearner::Add_Message(const N2kMessage& m, uint64_t lineNumber) {
    s_->Message(m, lineNumber);
}

void BusLogLearner::Add_Skip(LogSkip why, uint64_t lineNumber) {
    s_->Skip(why, lineNumber);
}

uint64_t BusLogLearner::Frames() const {
    return s_->sum.frames;
}

BusLogSummary BusLogLearner::Summary() const {
    BusLogSummary sum = s_->sum;
    sum.pgns.reserve(s_->pairs.size());
    for (const Pair& p : s_->pairs) {
        BusPgnSeen seen = p.seen;
        // Fast packet when whole sequences of several frames were seen and they explain nearly
        // every frame; a single-frame PGN's data rarely looks like that for long.
        // A message the log cut short (a first frame with its length, then counters in
        // sequence up to the log's end, or counters in sequence from the log's start up to a
        // first frame) counts for a PGN the catalog calls fast packet.
        const PgnInfo* known = Find_Pgn(p.seen.pgn);
        const bool catalogFast = known && known->framing == PgnFraming::FastPacket;
        const uint64_t tailFrames = catalogFast && p.fpOpen ? p.fpNext : 0;
        const uint64_t headFrames =
            catalogFast && (p.fpMessages > 0 || tailFrames > 0) ? p.headFrames : 0;
        const bool fast = (p.fpMultiFrame > 0 || tailFrames > 0) &&
                          (p.fpExplained + tailFrames + headFrames) * 10 >= p.direct * 8;
        const bool iso = p.tpMessages > 0;
        LengthRange len;
        bool framed = true; // frames were seen
        if (iso) {
            len = p.transport;
            seen.messages = p.tpMessages;
            if (fast) {
                len.Add(p.fast);
                seen.messages += p.fpMessages;
            } else if (p.direct) { // short messages of a transport PGN come in one frame
                len.Add(p.single);
                seen.messages += p.direct;
            }
            seen.framing = fast ? PgnFraming::Mixed : PgnFraming::IsoTransport;
        } else if (fast) {
            len = p.fast;
            seen.messages = p.fpMessages;
            seen.framing = PgnFraming::FastPacket;
            if (tailFrames > 0) len.Add(p.fpLength); // as its first frame announced
            seen.incomplete = (tailFrames > 0) + (headFrames > 0);
            seen.messages += seen.incomplete;
        } else {
            len = p.single;
            seen.messages = p.direct;
            seen.framing = PgnFraming::Single;
            framed = p.direct > 0;
        }
        // Whole messages join what the frames showed; the framing is the catalog's.
        const auto wm = [&p](PgnFraming f) { return p.wholeMessages[static_cast<size_t>(f)]; };
        const uint64_t wholeCount =
            wm(PgnFraming::Single) + wm(PgnFraming::FastPacket) + wm(PgnFraming::IsoTransport);
        if (wholeCount) {
            seen.framingFromCatalog = true;
            for (const LengthRange& r : p.whole)
                len.Add(r);
            seen.messages += wholeCount;
            const bool anyIso = wm(PgnFraming::IsoTransport) || (framed && iso);
            const bool anyFast = wm(PgnFraming::FastPacket) || (framed && fast);
            seen.framing = anyIso && anyFast ? PgnFraming::Mixed
                           : anyIso          ? PgnFraming::IsoTransport
                           : anyFast         ? PgnFraming::FastPacket
                                             : PgnFraming::Single;
        }
        seen.minLength = len.min;
        seen.maxLength = len.max;
        sum.pgns.push_back(seen);
    }
    std::sort(sum.pgns.begin(), sum.pgns.end(), [](const BusPgnSeen& a, const BusPgnSeen& b) {
        const double ra = a.Rate(), rb = b.Rate();
        if (ra != rb) return ra > rb;
        if (a.frames != b.frames) return a.frames > b.frames;
        if (a.pgn != b.pgn) return a.pgn < b.pgn;
        return a.source < b.source;
    });
    return sum;
}

BusLogRead Read_Bus_Log(const std::string& path, LastPayloads* payloads, LogReadProgress* progress,
                        BusDeviceScan* devices) {
    BusLogLearner learner;
    BusLogRead r;
    r.error = For_Each_Log_Line(
        path,
        [&learner, payloads, devices](std::string_view line, uint64_t n) {
            learner.Add_Line(line, n);
            if (payloads) payloads->Add_Line(line);
            if (devices) devices->Add_Line(line);
        },
        progress);
    r.summary = learner.Summary();
    return r;
}

} // namespace cf
