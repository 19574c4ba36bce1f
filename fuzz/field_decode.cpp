// The field decoder and the data map from any rows and payloads: rows of catalog PGNs (or any
// cell texts) with any framing, window and source, the last payload of each of any bytes and
// length, through the map, the decoding of every field and the map's four formats. Nothing
// crashes, every field gets one value, and the JSON parses.
#include "core/catalog/DataMap.h"
#include "core/catalog/DataMapFormat.h"
#include "core/catalog/FieldDecode.h"

#include <cstdint>
#include <fuzzer/FuzzedDataProvider.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace {

using Seen = std::map<std::pair<uint32_t, int>, cf::SeenPayload>;

const cf::SeenPayload* lookup(void* ctx, uint32_t pgn, int source) {
    const Seen& seen = *static_cast<const Seen*>(ctx);
    const auto it = seen.find({pgn, source});
    return it == seen.end() ? nullptr : &it->second;
}

std::string numberOrText(FuzzedDataProvider& in, int lo, int hi) {
    if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeRandomLengthString(12);
    return std::to_string(in.ConsumeIntegralInRange(lo, hi));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const auto layouts = cf::All_Pgn_Layouts();
    auto table = std::make_unique<cf::ReceiveTable>();
    Seen seen;
    const int rows = in.ConsumeIntegralInRange(0, 8);
    for (int r = 1; r <= rows; ++r) {
        const cf::PgnLayoutDef& l =
            layouts[in.ConsumeIntegralInRange<size_t>(0, layouts.size() - 1)];
        const int source = in.ConsumeIntegral<uint8_t>();
        const int framing = in.ConsumeIntegralInRange(0, 2); // single, fast packet, transport
        table->Set_Cell(r, cf::kColPGN,
                        in.ConsumeIntegralInRange(0, 15) == 0 ? in.ConsumeRandomLengthString(12)
                                                              : std::to_string(l.pgn));
        table->Set_Cell(r, cf::kColSourceAddress, std::to_string(source));
        table->Set_Cell(r, cf::kColTransportProtocol, framing == 2 ? "Y" : "N");
        table->Set_Cell(r, cf::kColFastPacket, framing == 1 ? "Y" : "N");
        table->Set_Cell(r, cf::kColStartByte, numberOrText(in, -2, 1790));
        table->Set_Cell(r, cf::kColNumBytes, numberOrText(in, -2, 1790));
        const size_t length = in.ConsumeIntegralInRange<size_t>(0, 1785);
        cf::SeenPayload& p = seen[{l.pgn, source}];
        p.data = in.ConsumeBytes<uint8_t>(length);
        p.data.resize(length, in.ConsumeIntegral<uint8_t>()); // past the input's end: filled
    }

    const cf::DataMap map = cf::Build_Data_Map(*table, lookup, &seen);
    if (map.rows.size() > static_cast<size_t>(table->Used_Rows())) __builtin_trap();
    for (const cf::MapRow& row : map.rows) {
        if (!row.values.empty() && row.values.size() != row.analysis.fields.size())
            __builtin_trap();
        const cf::SeenPayload* payload = lookup(&seen, row.pgn, row.source);
        for (size_t f = 0; f < row.analysis.fields.size(); ++f) {
            cf::Map_Value_Text(row, f, {});
            cf::Map_Byte_Bit_Text(row.analysis.fields[f]);
            // The decoder alone, at every whole byte of the payload and just past its end.
            if (payload && !payload->data.empty()) {
                const int bits = static_cast<int>(payload->data.size()) * 8;
                const int at = in.ConsumeIntegralInRange(0, bits + 8);
                const cf::FieldValue v =
                    cf::Decode_Field(row.analysis.fields[f].field, payload->data, at);
                if (v.state == cf::ValueState::Number)
                    cf::Format_Field_Number(v.number, row.analysis.fields[f].field.def->resolution);
            }
        }
        cf::Map_Window_Text(row);
        cf::Map_Buffer_Text(row);
    }
    cf::Data_Map_Text(map);
    cf::Data_Map_Csv(map);
    cf::Data_Map_Html(map, cf::Data_Map_Header("fuzz", "2027-01-04", nullptr));
    const std::string json = cf::Data_Map_Json(map, "fuzz");
    if (!nlohmann::json::accept(json)) __builtin_trap();
    return 0;
}
