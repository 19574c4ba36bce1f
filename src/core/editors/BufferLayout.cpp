/*
 * Walks the used rows in table order and turns their framing ticks and Num Bytes into buffer
 * offsets and sizes.
 */
#include "core/editors/BufferLayout.h"

#include "core/workspace/NumberRule.h"

namespace cf {

bool Row_Keeps_Window(const ReceiveTable& t, int row) {
    return Is_Check_Set(t.Cell(row, kColTransportProtocol)) ||
           Is_Check_Set(t.Cell(row, kColFastPacket));
}

std::vector<BufferSlice> Buffer_Layout(const ReceiveTable& t) {
    const int used = t.Used_Rows();
    std::vector<BufferSlice> out;
    out.reserve(static_cast<std::size_t>(used));
    // Carries the running total: a single-frame row, a 20-byte window and another single-frame row
    // start at 0, 8 and 28.
    BufferLayout layout;
    for (int row = 1; row <= used; ++row)
        out.push_back(
            layout.Add(Row_Keeps_Window(t, row), Int_Or_Default(t.Cell(row, kColNumBytes), -1)));
    return out;
}

} // namespace cf
