#pragma once
// The texts of learning from a bus log: the framing and length seen on the bus and in the catalog,
// rates and length ranges.

#include "core/buslog/BusLogLearner.h"
#include "core/catalog/PgnCatalog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cf {

// "fast packet, 47 bytes", "single frame, 3..8 bytes": the framing and length seen on the bus.
std::string Bus_Shape_Text(const BusPgnSeen& seen, const std::vector<std::string>* texts = nullptr);
// "fast packet, at least 43 bytes", or "not in the catalog" for null.
std::string Catalog_Shape_Text(const PgnInfo* info,
                               const std::vector<std::string>* texts = nullptr);

// "1234.5/s", "0.25/s", "-" when not known.
std::string Rate_Text(double perSecond);
// "8", "43", "9..17", "-" when none.
std::string Length_Text(uint16_t minLength, uint16_t maxLength);

// "1 byte", "8 bytes", "9..17 bytes": a length range seen on the bus.
std::string Bytes_Text(uint16_t minLength, uint16_t maxLength,
                       const std::vector<std::string>* texts = nullptr);
// "1 byte", "8 bytes", "at least 43 bytes": the length the catalog gives a PGN.
std::string Catalog_Length_Text(const PgnInfo& info,
                                const std::vector<std::string>* texts = nullptr);

} // namespace cf
