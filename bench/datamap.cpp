// The data map: a 250-row table built into its map (fields, positions) — target under 5 ms —
// and fields decoded from payloads — target at least 5 million a second, that is 1000 fields in
// under 0.2 ms.

#include "core/catalog/DataMap.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

cf::ReceiveTable Table250() {
    const char* pgns[] = {"129029", "130306", "126996", "127489", "129025", "126998"};
    cf::ReceiveTable t;
    for (int row = 1; row <= cf::kReceiveRows; ++row) {
        t.Set_Cell(row, cf::kColPGN, pgns[row % 6]);
        t.Set_Cell(row, cf::kColSourceAddress, std::to_string(row % 40));
        t.Set_Cell(row, cf::kColTransportProtocol, "N");
        t.Set_Cell(row, cf::kColFastPacket, row % 3 ? "Y" : "N");
        t.Set_Cell(row, cf::kColStartByte, std::to_string(1 + row % 5));
        t.Set_Cell(row, cf::kColNumBytes, "7");
    }
    return t;
}

void BM_DataMap250(benchmark::State& state) {
    const cf::ReceiveTable t = Table250();
    for (auto _ : state) {
        cf::DataMap map = cf::Build_Data_Map(t);
        benchmark::DoNotOptimize(map.rows.data());
    }
}
BENCHMARK(BM_DataMap250)->Unit(benchmark::kMillisecond);

// 1000 fields of engine, GNSS and wind messages, in their mix of kinds.
void BM_Decode1000Fields(benchmark::State& state) {
    struct Message {
        uint32_t pgn;
        std::vector<uint8_t> data;
    };
    const Message messages[] = {
        {129029, std::vector<uint8_t>(47, 0x5A)},
        {127489, std::vector<uint8_t>(26, 0x21)},
        {130306, {0x00, 0xF4, 0x01, 0xB8, 0x7A, 0xFA, 0xFF, 0xFF}},
    };
    std::vector<std::pair<cf::WindowAnalysis, const std::vector<uint8_t>*>> rows;
    std::size_t fields = 0;
    while (fields < 1000) {
        for (const Message& m : messages) {
            cf::WindowAnalysis a = cf::Analyse_Window(cf::Pick_Pgn_Layout(m.pgn),
                                                      {1, static_cast<int>(m.data.size()), 0});
            fields += a.fields.size();
            rows.emplace_back(std::move(a), &m.data);
        }
    }
    std::vector<cf::FieldValue> values;
    for (auto _ : state) {
        for (const auto& [a, data] : rows) {
            cf::Decode_Row_Values(a, *data, values);
            benchmark::DoNotOptimize(values.data());
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * fields));
    state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_Decode1000Fields)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
