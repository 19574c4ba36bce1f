// Bus log lines of any bytes, read the quick way and the general way (the same answer), through
// the learner, the proposals and adding them to a table: nothing crashes, frames stay classic
// 29-bit frames, and adding never breaks a passing table or changes a row already there.
#include "core/buslog/AddLearnedRows.h"
#include "core/editors/ReceiveChecks.h"

#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    cf::BusLogLearner learner;
    uint64_t n = 0;
    while (!in.empty()) {
        const size_t nl = in.find('\n');
        std::string_view line = in.substr(0, nl);
        cf::LogLine l = cf::Parse_Log_Line(line);
        // The quick path for candump -l lines gives what the general reading gives.
        const cf::LogLine g = cf::detail::Parse_Log_Line_General(line);
        if (l.isFrame != g.isFrame || l.isMessage != g.isMessage ||
            (l.isFrame ? l.frame.id != g.frame.id || l.frame.length != g.frame.length ||
                             l.frame.data != g.frame.data || l.frame.timeUs != g.frame.timeUs ||
                             l.frame.hasTime != g.frame.hasTime
                       : !l.isMessage && l.skip != g.skip))
            __builtin_trap();
        if (l.isFrame && (l.frame.id > 0x1FFFFFFF || l.frame.length > 8)) __builtin_trap();
        if (l.isMessage && (l.isFrame || l.message.pgn > 0x1FFFF ||
                            l.message.length > cf::kTransportMaxBytes || l.message.priority > 7))
            __builtin_trap();
        learner.Add_Line(line, ++n);
        in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    }
    cf::BusLogSummary sum = learner.Summary();
    if (sum.lines != n) __builtin_trap();

    // On the heap: clang 14 crashes compiling a ReceiveTable on the stack (its 2,500 cells).
    auto tablePtr = std::make_unique<cf::ReceiveTable>();
    cf::ReceiveTable& table = *tablePtr;
    cf::ReceiveEntry first;
    first.PGN = "127250";
    first.ID_DEV = "5";
    table.Set_Row(1, first);
    std::vector<cf::LearnProposal> props = cf::Learn_Proposals(sum, &table);
    std::vector<size_t> all;
    for (size_t i = 0; i < props.size(); ++i)
        all.push_back(i);
    cf::Add_Learned_Rows(table, props, all);
    if (cf::Controllo_dati(table) || !(table.Row(1) == first)) __builtin_trap();
    return 0;
}
