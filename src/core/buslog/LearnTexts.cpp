/*
 * Builds the short display strings for what a log or the catalog says of a PGN: framing, length
 * and rate. The bus side and the catalog side both join a framing and a length with a comma, so
 * the two can be read against each other.
 */
#include "core/buslog/LearnTexts.h"

#include "core/editors/Framing.h"
#include "core/lang/TextTable.h"

#include <cstdio>

namespace cf {

std::string Bytes_Text(uint16_t min, uint16_t max, const std::vector<std::string>* texts) {
    // Testing max alone is enough: a range of 0..1 also reads as one byte.
    if (max == 1) return Text_Of(texts, kTxLenOneByte);
    return Fill_Text(Text_Of(texts, kTxLenBytes), {Length_Text(min, max)});
}

std::string Catalog_Length_Text(const PgnInfo& c, const std::vector<std::string>* texts) {
    const std::string n = std::to_string(c.length);
    if (c.variableLength) return Fill_Text(Text_Of(texts, kTxLenAtLeastBytes), {n});
    if (c.length == 1) return Text_Of(texts, kTxLenOneByte);
    return Fill_Text(Text_Of(texts, kTxLenBytes), {n});
}

std::string Bus_Shape_Text(const BusPgnSeen& seen, const std::vector<std::string>* texts) {
    return Framing_Text(seen.framing, texts) + ", " +
           Bytes_Text(seen.minLength, seen.maxLength, texts);
}

std::string Catalog_Shape_Text(const PgnInfo* info, const std::vector<std::string>* texts) {
    if (!info) return Text_Of(texts, kTxNotInCatalog);
    return Framing_Text(info->framing, texts) + ", " + Catalog_Length_Text(*info, texts);
}

std::string Rate_Text(double perSecond) {
    // Written as a negation so that NaN gives "-" too; perSecond <= 0 would let it through.
    if (!(perSecond > 0)) return "-";
    char buf[32];
    // Slow rates keep a second decimal: 0.25 prints "0.25/s", while 0.96 prints "1.0/s".
    std::snprintf(buf, sizeof buf, perSecond >= 0.95 ? "%.1f/s" : "%.2f/s", perSecond);
    return buf;
}

std::string Length_Text(uint16_t minLength, uint16_t maxLength) {
    if (minLength == maxLength) return std::to_string(minLength);
    return std::to_string(minLength) + ".." + std::to_string(maxLength);
}

} // namespace cf
