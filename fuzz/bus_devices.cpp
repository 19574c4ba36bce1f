// Bus log lines of any bytes through the device scan and the audit of a table against it:
// nothing crashes, every device is at an address of the bus, and mending the moved rows changes
// no cell but their source address.
#include "core/devices/TableAudit.h"

#include <cstdint>
#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    cf::BusDeviceScan scan;
    cf::BusLogLearner learner;
    uint64_t n = 0;
    while (!in.empty()) {
        const size_t nl = in.find('\n');
        const std::string_view line = in.substr(0, nl);
        learner.Add_Line(line, ++n);
        scan.Add_Line(line);
        in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    }
    // On the heap: clang 14 crashes compiling a ReceiveTable on the stack (its 2,500 cells).
    auto tablePtr = std::make_unique<cf::ReceiveTable>();
    cf::ReceiveTable& table = *tablePtr;
    cf::RowDevices devices;
    int row = 1;
    for (const cf::BusDevice& d : scan.Devices()) {
        if (d.address < 0 || d.address > 255) __builtin_trap();
        for (int from : d.movedFrom)
            if (from < 0 || from > 255) __builtin_trap();
        // Every device's PGNs as rows learned from it, and claimed to be at the next address.
        for (uint32_t pgn : d.pgns) {
            if (row > cf::kReceiveRows || pgn > 0x1FFFF) break;
            const int source = (d.address + 1) % 256;
            table.Set_Row(row++, {std::to_string(pgn), std::to_string(source), "N", "Y", "1",
                                  "20", "Y", "N", "1000", ""});
            if (d.name) devices.Set({pgn, source, d.name->raw, d.name->manufacturer, ""});
        }
    }
    const cf::ReceiveTable before = table;
    const cf::TableAuditResult audit =
        cf::Audit_Table(table, devices, scan, learner.Summary(), "1");
    cf::Apply_Moves(table, devices, audit);
    for (int r = 1; r <= cf::kReceiveRows; ++r) {
        cf::ReceiveEntry a = before.Row(r), b = table.Row(r);
        a.ID_DEV = b.ID_DEV;
        if (!(a == b)) __builtin_trap();
    }
    return 0;
}
