#pragma once
// Moves of several rows of the receive table at once: up or down by one, and rows put in at a
// place. Row order sets each row's place in the device's receive buffer.

#include "core/editors/ReceiveDelimited.h"
#include "core/editors/ReceiveTable.h"

#include <vector>

namespace cf {

// Moves rows first .. last up (delta -1) or down (+1) by one place; the row they pass over
// takes their former place at the other end. False, and nothing moved, when the block would
// leave the table.
bool Move_Rows(ReceiveTable& t, int first, int last, int delta);

// Puts `rows` in at row `at`, the rows from `at` on moving down by as many. False, and nothing
// changed, when they do not fit: a row with data (Row_Has_Data) would be pushed past row 250,
// or the rows would reach past it.
bool Insert_Rows(ReceiveTable& t, int at, const std::vector<ReceiveRowCells>& rows);

} // namespace cf
