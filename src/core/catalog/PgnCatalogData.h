#pragma once
// The tables the build generates from the PGN package (scripts/gen_pgn_catalog.js). Only
// PgnCatalog.cpp and PgnFields.cpp read them.

#include "core/catalog/PgnCatalog.h"
#include "core/catalog/PgnFields.h"

#include <cstddef>

namespace cf::catalog_data {

extern const PgnInfo kEntries[];
extern const std::size_t kEntryCount;
extern const char kSource[];

extern const PgnFieldDef kFields[];
extern const std::size_t kFieldCount;
extern const PgnLayoutDef kLayouts[];
extern const std::size_t kLayoutCount;
extern const LookupTableDef kLookups[];
extern const std::size_t kLookupCount;
extern const LookupValueDef kLookupValues[];
extern const char kFieldText[];
extern const std::size_t kFieldTextSize;

} // namespace cf::catalog_data
