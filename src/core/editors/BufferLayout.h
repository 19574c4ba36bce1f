#pragma once
// The device's receive buffer: every row of the receive table reserves a slice of it, in row
// order from offset 0. A single-frame row reserves one CAN frame, 8 bytes; a row that keeps a
// window of a transport-protocol or fast-packet message reserves its Num Bytes. The checks, both
// images, the learner, the meter and the data map all take the layout from here.

#include "core/editors/ReceiveTable.h"

#include <cstdint>
#include <vector>

namespace cf {

// The bytes a row reserves: `numBytes` when it keeps a window (Transport Protocol or Fast
// Packet), otherwise 8.
constexpr int64_t Buffer_Slice_Size(bool keepsWindow, int64_t numBytes) {
    return keepsWindow ? numBytes : 8;
}

struct BufferSlice {
    int64_t offset; // the sum of the slices of the rows before it
    int64_t size;
};

// The slices of rows taken in order.
class BufferLayout {
public:
    // The next row's slice; a negative size (a Num Bytes that is not a number) counts as 0.
    BufferSlice Add(bool keepsWindow, int64_t numBytes) {
        BufferSlice s{total_, Buffer_Slice_Size(keepsWindow, numBytes)};
        if (s.size > 0) total_ += s.size;
        return s;
    }
    int64_t Total() const { return total_; }

private:
    int64_t total_ = 0;
};

// True when the row keeps a window: Transport Protocol or Fast Packet ticked.
bool Row_Keeps_Window(const ReceiveTable& t, int row);

// The slices of the rows in use (1 .. Used_Rows()), index 0 for row 1. Num Bytes is read by the
// number rule, -1 when it is not a number.
std::vector<BufferSlice> Buffer_Layout(const ReceiveTable& t);

} // namespace cf
