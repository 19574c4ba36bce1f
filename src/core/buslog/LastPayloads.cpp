#include "core/buslog/LastPayloads.h"

#include "core/catalog/PgnCatalog.h"

#include <algorithm>

namespace cf {

namespace {

constexpr uint32_t kTpConnection = 0xEC00; // TP.CM
constexpr uint32_t kTpData = 0xEB00;       // TP.DT
constexpr uint8_t kTpRequestToSend = 16;
constexpr uint8_t kTpBroadcast = 32;

} // namespace

void LastPayloads::Expect_Fast_Packet(uint32_t pgn) {
    if (std::find(fastPgns_.begin(), fastPgns_.end(), pgn) == fastPgns_.end())
        fastPgns_.push_back(pgn);
}

bool LastPayloads::Fast_Packet(uint32_t pgn) const {
    if (std::find(fastPgns_.begin(), fastPgns_.end(), pgn) != fastPgns_.end()) return true;
    const PgnInfo* info = Find_Pgn(pgn);
    return info && info->framing == PgnFraming::FastPacket;
}

void LastPayloads::Keep(uint32_t pgn, int source, std::vector<uint8_t> data,
                        const WholeMessage& how) {
    std::vector<uint8_t>& kept = last_[{pgn, source}].data;
    kept = std::move(data);
    if (!observer_) return;
    WholeMessage m = how;
    m.pgn = pgn;
    m.source = static_cast<uint8_t>(source);
    m.data = kept;
    observer_(observerCtx_, m);
}

void LastPayloads::Add_Frame(const CanFrame& f) {
    const N2kId id = Decode_N2k_Id(f.id);
    WholeMessage how;
    how.framingSeen = true;
    how.hasTime = f.hasTime;
    how.timeOfDay = f.timeOfDay;
    how.timeUs = f.timeUs;
    const std::span<const uint8_t> bytes(f.data.data(), f.length);
    if (id.pgn == kTpConnection && f.length == 8) {
        const uint8_t control = bytes[0];
        if (control != kTpBroadcast && control != kTpRequestToSend) return;
        Partial& p = transport_[{id.source, id.destination}];
        p = Partial{};
        p.expected = static_cast<std::size_t>(bytes[1] | (bytes[2] << 8));
        p.pgn = static_cast<uint32_t>(bytes[5] | (bytes[6] << 8) | ((bytes[7] & 1) << 16));
        p.next = 1;
        return;
    }
    if (id.pgn == kTpData && f.length == 8) {
        auto it = transport_.find({id.source, id.destination});
        if (it == transport_.end()) return;
        Partial& p = it->second;
        if (bytes[0] != p.next) {
            transport_.erase(it);
            return;
        }
        ++p.next;
        for (int i = 1; i < 8 && p.data.size() < p.expected; ++i)
            p.data.push_back(bytes[static_cast<std::size_t>(i)]);
        if (p.data.size() >= p.expected) {
            how.framing = PgnFraming::IsoTransport;
            Keep(p.pgn, id.source, std::move(p.data), how);
            transport_.erase(it);
        }
        return;
    }
    if (!Fast_Packet(id.pgn)) {
        Keep(id.pgn, id.source, std::vector<uint8_t>(bytes.begin(), bytes.end()), how);
        return;
    }
    if (f.length < 2) return;
    const int counter = bytes[0] & 0x1F;
    const auto key = std::make_pair(id.pgn, static_cast<int>(id.source));
    if (counter == 0) {
        Partial& p = fast_[key];
        p = Partial{};
        p.expected = bytes[1];
        p.next = 1;
        p.sequence = bytes[0] & 0xE0;
        p.data.assign(bytes.begin() + 2, bytes.end());
    } else {
        auto it = fast_.find(key);
        if (it == fast_.end()) return;
        Partial& p = it->second;
        if (counter != p.next || (bytes[0] & 0xE0) != p.sequence) {
            fast_.erase(it);
            return;
        }
        ++p.next;
        p.data.insert(p.data.end(), bytes.begin() + 1, bytes.end());
    }
    auto it = fast_.find(key);
    if (it != fast_.end() && it->second.data.size() >= it->second.expected) {
        std::vector<uint8_t> data = std::move(it->second.data);
        data.resize(it->second.expected);
        fast_.erase(it);
        how.framing = PgnFraming::FastPacket;
        Keep(key.first, key.second, std::move(data), how);
    }
}

void LastPayloads::Add_Message(const N2kMessage& m) {
    if (m.mayBeFrame && m.length == 8 && Fast_Packet(m.pgn)) { // one frame of a fast packet
        CanFrame f;
        const uint32_t pduFormat = (m.pgn >> 8) & 0xFF;
        uint32_t pgnBits = m.pgn;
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
    if (m.length > m.head.size()) return; // only the first bytes of a longer message are read
    WholeMessage how;
    how.hasTime = m.hasTime;
    how.timeOfDay = m.timeOfDay;
    how.timeUs = m.timeUs;
    Keep(m.pgn, m.source, std::vector<uint8_t>(m.head.begin(), m.head.begin() + m.length), how);
}

void LastPayloads::Add_Line(std::string_view line) {
    const LogLine l = Parse_Log_Line(line);
    if (l.isFrame)
        Add_Frame(l.frame);
    else if (l.isMessage)
        Add_Message(l.message);
}

void LastPayloads::Merge(const LastPayloads& other) {
    for (const auto& [key, payload] : other.last_)
        last_[key] = payload;
}

const SeenPayload* LastPayloads::Find(uint32_t pgn, int source) const {
    auto it = last_.find({pgn, source});
    return it == last_.end() ? nullptr : &it->second;
}

const SeenPayload* LastPayloads::Lookup(void* ctx, uint32_t pgn, int source) {
    return static_cast<const LastPayloads*>(ctx)->Find(pgn, source);
}

FileStatus Read_Last_Payloads(const std::string& path, LastPayloads& out) {
    return For_Each_Log_Line(path, [&](std::string_view line, uint64_t) { out.Add_Line(line); });
}

} // namespace cf
