#pragma once
// The last complete payload of every PGN from every source of a bus log or a live bus: single
// frames as they come, fast packets and ISO transport messages reassembled from their frames, and
// the whole messages of the logs that write messages, whatever their length. The data map decodes
// its values from these.
//
// Memory is bounded whatever the log holds: once a pair is watched (the rows of a table), only the
// watched pairs are kept, each in a buffer that reaches its size at the first message and is then
// reused; without a watched pair at most kMaxPayloadPairs pairs are kept, the learner's bound.
// Every frame costs the same time however many pairs the log holds.

#include "core/buslog/BusLog.h"
#include "core/catalog/DataMap.h"
#include "core/editors/ReceiveTable.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cf {

inline constexpr std::size_t kMaxPayloadPairs = std::size_t{1} << 16;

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
    // `fn` is called with every message kept from now on (null stops it).
    void Observe_Messages(MessageObserver fn, void* ctx) {
        observer_ = fn;
        observerCtx_ = ctx;
    }
    // A PGN of a fast-packet row: its frames are put together even when the catalog says
    // otherwise (or does not know the PGN). Others follow the catalog's framing.
    void Expect_Fast_Packet(uint32_t pgn);
    // Keeps the payloads of `pgn` from `source`; once one pair is watched, only watched ones.
    void Watch(uint32_t pgn, int source);
    // Takes only the lines of a log up to `us` microseconds after the first line with a time;
    // the later ones are left out (Add_Line only).
    void Stop_After(int64_t us);

    void Add_Frame(const CanFrame& f);
    // A whole message of a log that writes messages, with all its data bytes; without them (an
    // empty `data`) the message's head serves when it holds all its bytes (up to 8).
    void Add_Message(const N2kMessage& m, std::span<const uint8_t> data = {});
    // Parse_Log_Line on a line, then Add_Frame or Add_Message.
    void Add_Line(std::string_view line);

    // Takes the payloads of `other`, which are newer than these.
    void Merge(const LastPayloads& other);

    // The last payload of `pgn` from `source`, or null.
    const SeenPayload* Find(uint32_t pgn, int source) const;
    // The pairs with a payload.
    std::size_t Count() const { return seen_; }

    // For Build_Data_Map: `ctx` is a LastPayloads.
    static const SeenPayload* Lookup(void* ctx, uint32_t pgn, int source);

private:
    struct Partial {
        std::vector<uint8_t> data;
        std::size_t expected = 0;
        int next = 0;     // the next frame or packet number
        uint32_t pgn = 0; // of a transport message
        int sequence = 0; // of a fast packet
        bool open = false;
    };
    struct Slot {
        SeenPayload last;
        bool seen = false;
        Partial fast; // a fast packet being put together
    };
    Slot* Slot_For(uint32_t pgn, int source); // null when the pair is not kept
    bool Fast_Packet(uint32_t pgn) const;
    // `how`, when given, goes to the observer with the pair and the data.
    void Keep(Slot& slot, std::span<const uint8_t> data, uint32_t pgn = 0, int source = 0,
              const WholeMessage* how = nullptr);
    void Add_Transport(const N2kId& id, std::span<const uint8_t> bytes, const WholeMessage& how);

    std::unordered_map<uint32_t, Slot> slots_;        // by PGN << 8 | source
    std::unordered_map<uint32_t, Partial> transport_; // by source << 8 | destination
    std::vector<uint32_t> fastPgns_;
    std::size_t seen_ = 0;
    bool watching_ = false;
    int64_t stopAfterUs_ = -1;
    int64_t firstUs_ = 0;
    bool haveFirst_ = false;
    bool stopped_ = false;
    std::vector<uint8_t> lineBytes_; // the bytes of a line's whole message
    MessageObserver observer_ = nullptr;
    void* observerCtx_ = nullptr;
};

// Watches the pair of every row of `t` in use, and expects its fast-packet rows' PGNs as fast
// packets: what the data map of the table needs, and nothing more.
void Watch_Table(LastPayloads& p, const ReceiveTable& t);

// Reads a bus log into `out`. The file's error, if any.
FileStatus Read_Last_Payloads(const std::string& path, LastPayloads& out);

} // namespace cf
