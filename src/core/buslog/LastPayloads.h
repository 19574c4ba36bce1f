#pragma once
// The last complete payload of every PGN from every source of a bus log or a live bus: single
// frames as they come, fast packets and ISO transport messages reassembled from their frames.
// The data map decodes its values from these.

#include "core/buslog/BusLog.h"
#include "core/catalog/DataMap.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

namespace cf {

// A message as it is completed, for an observer of every message rather than the last of each.
struct WholeMessage {
    uint32_t pgn = 0; // data page in bit 16
    uint8_t source = 0;
    PgnFraming framing = PgnFraming::Single; // as put together from its frames
    bool framingSeen = false; // false for a log that writes whole messages: framing unknown
    bool hasTime = false;
    bool timeOfDay = false;
    int64_t timeUs = 0; // of its last frame
    std::span<const uint8_t> data;
};
using MessageObserver = void (*)(void* ctx, const WholeMessage& m);

class LastPayloads {
public:
    // `fn` is called with every message completed from now on (null stops it).
    void Observe_Messages(MessageObserver fn, void* ctx) {
        observer_ = fn;
        observerCtx_ = ctx;
    }

    // A PGN of a fast-packet row: its frames are put together even when the catalog says
    // otherwise (or does not know the PGN). Others follow the catalog's framing.
    void Expect_Fast_Packet(uint32_t pgn);

    void Add_Frame(const CanFrame& f);
    // A whole message of a log that writes messages: kept when it holds all its bytes (up to 8).
    void Add_Message(const N2kMessage& m);
    // Parse_Log_Line on a line, then Add_Frame or Add_Message.
    void Add_Line(std::string_view line);

    // Takes the payloads of `other`, which are newer than these.
    void Merge(const LastPayloads& other);

    // The last payload of `pgn` from `source`, or null.
    const SeenPayload* Find(uint32_t pgn, int source) const;
    std::size_t Count() const { return last_.size(); }

    // For Build_Data_Map: `ctx` is a LastPayloads.
    static const SeenPayload* Lookup(void* ctx, uint32_t pgn, int source);

private:
    struct Partial {
        std::vector<uint8_t> data;
        std::size_t expected = 0;
        int next = 0;     // the next frame or packet number
        uint32_t pgn = 0; // of a transport message
        int sequence = 0; // of a fast packet
    };
    bool Fast_Packet(uint32_t pgn) const;
    void Keep(uint32_t pgn, int source, std::vector<uint8_t> data, const WholeMessage& how = {});

    std::map<std::pair<uint32_t, int>, SeenPayload> last_;
    std::map<std::pair<uint32_t, int>, Partial> fast_; // by PGN and source
    std::map<std::pair<int, int>, Partial> transport_; // by source and destination
    std::vector<uint32_t> fastPgns_;
    MessageObserver observer_ = nullptr;
    void* observerCtx_ = nullptr;
};

// Reads a bus log into `out`. The file's error, if any.
FileStatus Read_Last_Payloads(const std::string& path, LastPayloads& out);

} // namespace cf
