/*
 * Builds an image of the receive buffer by copying, for each mapped row, its window of the last
 * seen payload to the row's offset. Rows are handled in map order, so where slices overlap the
 * later row's bytes stay.
 */
#include "core/catalog/ReceiveBuffer.h"

#include "core/editors/ReceiveChecks.h"

#include <algorithm>

namespace cf {

std::vector<uint8_t> Receive_Buffer(const DataMap& map, SeenLookup seen, void* ctx) {
    std::vector<uint8_t> buffer(static_cast<std::size_t>(kReceiveBufferBytes), kUnfilledByte);
    if (!seen) return buffer;
    for (const MapRow& r : map.rows) {
        if (!r.windowValid || r.bufferBytes <= 0) continue;
        const SeenPayload* p = seen(ctx, r.pgn, r.source);
        if (!p) continue;
        // The window's bytes of the message that it holds; a shorter message fills less.
        const int64_t from = r.window.startByte - 1;
        // The smaller of the two sizes keeps the copy inside both the row's slice and its window.
        // With startByte 3, numBytes 4 and bufferBytes 8, payload indexes 2 to 5 are copied and
        // the slice's other four bytes keep their earlier content.
        const int64_t size = std::min<int64_t>(r.bufferBytes, r.window.numBytes);
        for (int64_t i = 0; i < size; ++i) {
            const int64_t at = r.window.bufferOffset + i;
            const int64_t src = from + i;
            if (at < 0 || at >= kReceiveBufferBytes) break;
            if (src < 0 || src >= static_cast<int64_t>(p->data.size())) break;
            buffer[static_cast<std::size_t>(at)] = p->data[static_cast<std::size_t>(src)];
        }
    }
    return buffer;
}

} // namespace cf
