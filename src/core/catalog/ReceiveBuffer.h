#pragma once
// The device's receive buffer as the converter fills it from the bus: every row's slice (at its
// offset of the buffer layout) holds the window of the last complete message of the row's PGN
// from its source, a single-frame row its whole 8-byte frame. Bytes no message filled, and the
// bytes past the rows, are 0xFF: what the device holds there before its first message is its
// own, and this tool does not guess it.

#include "core/catalog/DataMap.h"

#include <cstdint>
#include <vector>

namespace cf {

inline constexpr uint8_t kUnfilledByte = 0xFF;

// The kReceiveBufferBytes bytes of the buffer after the payloads `seen` gives for `map`'s rows
// (the lookup Build_Data_Map took). A slice that runs past the buffer's end is cut there.
std::vector<uint8_t> Receive_Buffer(const DataMap& map, SeenLookup seen, void* ctx);

} // namespace cf
