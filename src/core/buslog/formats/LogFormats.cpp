#include "core/buslog/formats/LogFormat.h"

namespace cf {

std::span<const LogFormat* const> Log_Formats() {
    // The order tells apart shapes that overlap: the message formats by their first characters,
    // canboat's date before SavvyCAN's commas, candump before the formats that begin with a
    // number, PCAN-View's trace before Vector ASC.
    static constexpr const LogFormat* kFormats[] = {
        &kIkonvertFormat, &kActisenseFormat,  &kCanboatFormat,   &kSavvyCanFormat,
        &kCandumpFormat,  &kGatewayRawFormat, &kPcanTraceFormat, &kVectorAscFormat,
    };
    return kFormats;
}

} // namespace cf
