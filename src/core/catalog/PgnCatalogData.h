#pragma once
// The tables the build generates from the PGN package (scripts/gen_pgn_catalog.js). Only
// PgnCatalog.cpp reads them.

#include "core/catalog/PgnCatalog.h"

#include <cstddef>

namespace cf::catalog_data {

extern const PgnInfo kEntries[];
extern const std::size_t kEntryCount;
extern const char kSource[];

} // namespace cf::catalog_data
