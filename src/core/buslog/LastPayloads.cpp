/*
 * Reduces a stream of bus frames and whole messages to the newest complete payload for each pair
 * of PGN and source. Log lines are parsed and go on as a frame or a message; frames are joined in
 * a per-pair buffer for fast packets or a per-session one for ISO transport, and a finished
 * payload replaces the pair's previous one and is shown to the observer. Slot lookup decides which
 * pairs are kept, so pairs have to be watched before the traffic is fed in. Reassembly relies on
 * frames arriving in bus order, since a gap drops the message.
 */
#include "core/buslog/LastPayloads.h"

#include "core/catalog/PgnCatalog.h"
#include "core/workspace/NumberRule.h"

#include <algorithm>

namespace cf {

namespace {

constexpr uint32_t kTpConnection = 0xEC00; // TP.CM
constexpr uint32_t kTpData = 0xEB00;       // TP.DT
constexpr uint8_t kTpRequestToSend = 16;
constexpr uint8_t kTpBroadcast = 32;
// Transport messages being put together at once, far more than a bus has: a bound for a
// hostile log that opens one from every source to every destination.
constexpr std::size_t kMaxTransportSessions = 1024;

// The low 8 bits hold the source and the PGN sits above them: PGN 0x1F113 from source 0x24 gives
// 0x1F11324. Merge takes the key apart the same way, so both must change together.
uint32_t pairKey(uint32_t pgn, int source) {
    return pgn << 8 | static_cast<uint32_t>(source & 0xFF);
}

bool validPair(uint32_t pgn, int source) {
    return pgn <= 0x1FFFF && source >= 0 && source <= 255;
}

} // namespace

void LastPayloads::Expect_Fast_Packet(uint32_t pgn) {
    if (std::find(fastPgns_.begin(), fastPgns_.end(), pgn) == fastPgns_.end())
        fastPgns_.push_back(pgn);
}

// An invalid pair returns before the switch to watching, so it neither clears what is kept nor
// turns watching on. Watching a pair again leaves its slot untouched.
void LastPayloads::Watch(uint32_t pgn, int source) {
    if (!validPair(pgn, source)) return;
    if (!watching_) { // what was kept before the first watched pair is not watched
        watching_ = true;
        slots_.clear();
        transport_.clear();
        seen_ = 0;
    }
    slots_.try_emplace(pairKey(pgn, source));
}

void LastPayloads::Stop_After(int64_t us) {
    stopAfterUs_ = us;
}

bool LastPayloads::Fast_Packet(uint32_t pgn) const {
    if (std::find(fastPgns_.begin(), fastPgns_.end(), pgn) != fastPgns_.end()) return true;
    const PgnInfo* info = Find_Pgn(pgn);
    return info && info->framing == PgnFraming::FastPacket;
}

// Without watching, asking for a new pair creates its slot, still unseen, until kMaxPayloadPairs
// is reached. Find therefore tests `seen` and not just presence.
LastPayloads::Slot* LastPayloads::Slot_For(uint32_t pgn, int source) {
    if (!validPair(pgn, source)) return nullptr;
    const uint32_t key = pairKey(pgn, source);
    auto it = slots_.find(key);
    if (it != slots_.end()) return &it->second;
    if (watching_ || slots_.size() >= kMaxPayloadPairs) return nullptr;
    return &slots_[key];
}

void LastPayloads::Keep(Slot& slot, std::span<const uint8_t> data, uint32_t pgn, int source,
                        const WholeMessage* how) {
    slot.last.data.assign(data.begin(), data.end()); // the buffer's room is kept
    if (!slot.seen) ++seen_;
    slot.seen = true;
    // Merge passes no `how`, so merged payloads do not reach the observer.
    if (!observer_ || !how) return;
    WholeMessage m = *how;
    m.pgn = pgn;
    m.source = static_cast<uint8_t>(source);
    // The span points into the slot, so it holds only until the pair's next message; an observer
    // that needs the bytes longer must copy them.
    m.data = slot.last.data;
    observer_(observerCtx_, m);
}

void LastPayloads::Add_Transport(const N2kId& id, std::span<const uint8_t> bytes,
                                 const WholeMessage& how) {
    const uint32_t key = uint32_t{id.source} << 8 | id.destination;
    if (id.pgn == kTpConnection) {
        const uint8_t control = bytes[0];
        if (control != kTpBroadcast && control != kTpRequestToSend) return;
        // The PGN is sent low byte first: 13 F1 01 gives 0x1F113. The mask keeps only the data
        // page bit of the last byte.
        const uint32_t pgn =
            static_cast<uint32_t>(bytes[5] | (bytes[6] << 8) | ((bytes[7] & 1) << 16));
        if (!Slot_For(pgn, id.source)) { // not kept: a message in progress from there ends
            transport_.erase(key);
            return;
        }
        auto it = transport_.find(key);
        if (it == transport_.end()) {
            if (transport_.size() >= kMaxTransportSessions) return;
            it = transport_.emplace(key, Partial{}).first;
        }
        // A new announcement restarts the session between these two addresses, dropping whatever
        // was unfinished. Finished sessions keep their entry too, so the buffer is reused.
        Partial& p = it->second;
        p.data.clear();
        p.expected = static_cast<std::size_t>(bytes[1] | (bytes[2] << 8));
        p.pgn = pgn;
        p.next = 1;
        p.open = true;
        return;
    }
    auto it = transport_.find(key);
    if (it == transport_.end() || !it->second.open) return;
    Partial& p = it->second;
    if (bytes[0] != p.next) {
        p.open = false;
        return;
    }
    ++p.next;
    // Each packet carries 7 bytes after its number. A 43-byte message takes 7 packets, and the
    // size test leaves out the 6 filler bytes of the last one.
    for (std::size_t i = 1; i < 8 && p.data.size() < p.expected; ++i)
        p.data.push_back(bytes[i]);
    if (p.data.size() >= p.expected) {
        p.open = false;
        WholeMessage done = how;
        done.framing = PgnFraming::IsoTransport;
        if (Slot* slot = Slot_For(p.pgn, id.source)) Keep(*slot, p.data, p.pgn, id.source, &done);
    }
}

void LastPayloads::Add_Frame(const CanFrame& f) {
    const N2kId id = Decode_N2k_Id(f.id);
    const std::span<const uint8_t> bytes(f.data.data(), f.length);
    WholeMessage how;
    how.framingSeen = true;
    how.hasTime = f.hasTime;
    how.timeOfDay = f.timeOfDay;
    how.timeUs = f.timeUs;
    // Add_Transport reads bytes 0 to 7 unchecked, so only full frames may go there.
    if ((id.pgn == kTpConnection || id.pgn == kTpData) && f.length == 8) {
        Add_Transport(id, bytes, how);
        return;
    }
    Slot* slot = Slot_For(id.pgn, id.source);
    if (!slot) return;
    if (!Fast_Packet(id.pgn)) {
        Keep(*slot, bytes, id.pgn, id.source, &how);
        return;
    }
    if (f.length < 2) return;
    Partial& p = slot->fast;
    // The low 5 bits number the frame and the top 3 tell messages apart: 0x41 is frame 1 of
    // sequence 0x40.
    const int counter = bytes[0] & 0x1F;
    if (counter == 0) {
        p.expected = bytes[1];
        p.next = 1;
        p.sequence = bytes[0] & 0xE0;
        p.open = true;
        p.data.assign(bytes.begin() + 2, bytes.end());
    } else {
        if (!p.open) return;
        // A lost, repeated or foreign frame closes the message, and later frames are ignored until
        // a frame 0 opens a new one.
        if (counter != p.next || (bytes[0] & 0xE0) != p.sequence) {
            p.open = false;
            return;
        }
        ++p.next;
        p.data.insert(p.data.end(), bytes.begin() + 1, bytes.end());
    }
    // Frame 0 brings up to 6 bytes and the others up to 7. For 43 bytes, 7 full frames bring 48,
    // and `first` cuts off the 5 extra.
    if (p.data.size() >= p.expected) {
        p.open = false;
        how.framing = PgnFraming::FastPacket;
        Keep(*slot, std::span<const uint8_t>(p.data).first(p.expected), id.pgn, id.source, &how);
    }
}

void LastPayloads::Add_Message(const N2kMessage& m, std::span<const uint8_t> data) {
    if (m.mayBeFrame && m.length == 8 && Fast_Packet(m.pgn)) { // one frame of a fast packet
        CanFrame f;
        const uint32_t pduFormat = (m.pgn >> 8) & 0xFF;
        uint32_t pgnBits = m.pgn;
        // Below PDU format 240 the identifier's low PGN byte is the destination: PGN 0x1ED00 to
        // 255 becomes 0x1EDFF.
        if (pduFormat < 240) pgnBits = (m.pgn & 0x1FF00) | m.destination;
        f.id = (static_cast<uint32_t>(m.priority & 7) << 26) | (pgnBits << 8) | m.source;
        f.length = 8;
        f.data = m.head;
        f.hasTime = m.hasTime;
        f.timeOfDay = m.timeOfDay;
        f.timeUs = m.timeUs;
        Add_Frame(f);
        return;
    }
    if (data.size() != m.length) {
        if (m.length > m.head.size()) return; // only the first bytes are at hand
        data = std::span<const uint8_t>(m.head).first(m.length);
    }
    WholeMessage how;
    how.hasTime = m.hasTime;
    how.timeOfDay = m.timeOfDay;
    how.timeUs = m.timeUs;
    if (Slot* slot = Slot_For(m.pgn, m.source)) Keep(*slot, data, m.pgn, m.source, &how);
}

void LastPayloads::Add_Line(std::string_view line) {
    if (stopped_) return;
    const LogLine l = Parse_Log_Line(line, &lineBytes_);
    if (!l.isFrame && !l.isMessage) return;
    if (stopAfterUs_ >= 0) {
        const bool hasTime = l.isFrame ? l.frame.hasTime : l.message.hasTime;
        const int64_t us = l.isFrame ? l.frame.timeUs : l.message.timeUs;
        if (hasTime && !haveFirst_) {
            firstUs_ = us;
            haveFirst_ = true;
        }
        // With a first time of 1000000 and a limit of 5000000, a line at 6000000 is still taken
        // and one at 6000001 ends the reading for good. Lines without a time pass until then.
        if (hasTime && us - firstUs_ > stopAfterUs_) {
            stopped_ = true;
            return;
        }
    }
    if (l.isFrame)
        Add_Frame(l.frame);
    else
        Add_Message(l.message, lineBytes_);
}

// Only finished payloads are taken, overwriting those here; half-built messages stay behind. This
// object's own watching and pair limit still apply.
void LastPayloads::Merge(const LastPayloads& other) {
    for (const auto& [key, slot] : other.slots_) {
        if (!slot.seen) continue;
        Slot* mine = Slot_For(key >> 8, static_cast<int>(key & 0xFF));
        if (mine) Keep(*mine, slot.last.data);
    }
}

const SeenPayload* LastPayloads::Find(uint32_t pgn, int source) const {
    if (!validPair(pgn, source)) return nullptr;
    auto it = slots_.find(pairKey(pgn, source));
    return it == slots_.end() || !it->second.seen ? nullptr : &it->second.last;
}

const SeenPayload* LastPayloads::Lookup(void* ctx, uint32_t pgn, int source) {
    return static_cast<const LastPayloads*>(ctx)->Find(pgn, source);
}

void Watch_Table(LastPayloads& p, const ReceiveTable& t) {
    for (int row = 1; row <= t.Used_Rows(); ++row) {
        // As the data map reads it: a PGN that is no number is 0.
        const int32_t pgn = std::max<int32_t>(Int_Or_Default(t.Cell(row, kColPGN), 0), 0);
        // A row with both boxes set is not expected as a fast packet, so the catalog's framing
        // decides.
        if (Is_Check_Set(t.Cell(row, kColFastPacket)) &&
            !Is_Check_Set(t.Cell(row, kColTransportProtocol)))
            p.Expect_Fast_Packet(static_cast<uint32_t>(pgn));
        // A source that is no number becomes -1, which Watch rejects.
        p.Watch(static_cast<uint32_t>(pgn), Int_Or_Default(t.Cell(row, kColSourceAddress), -1));
    }
}

FileStatus Read_Last_Payloads(const std::string& path, LastPayloads& out) {
    return For_Each_Log_Line(path, [&](std::string_view line, uint64_t) { out.Add_Line(line); });
}

} // namespace cf
