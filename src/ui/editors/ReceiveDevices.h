#pragma once
// The receive editor's devices: which device each row was learned from (Devices.xml in the
// configuration folder, read when the editor opens and written with the table on OK) and the
// findings of the last audit against the bus (after an import or while listening). A finding
// belongs to the row as it was audited: a row edited since has none until the next audit, a row
// moved keeps its findings.

#include "core/buslog/BusDevices.h"
#include "core/buslog/BusLogLearner.h"
#include "core/devices/RowDevices.h"
#include "core/devices/TableAudit.h"
#include "core/editors/ReceiveTable.h"

#include <string>
#include <utility>
#include <vector>

namespace cf::ui {

class ReceiveDevices {
public:
    // Reads the folder's Devices.xml; a file that cannot be read is an error (and no devices).
    FileStatus Load(const std::string& dir);
    // Writes Devices.xml with the entries of the table's rows, when they differ from those read
    // (a configuration that never had devices gets no file).
    FileStatus Save(const std::string& dir, const ReceiveTable& table);

    // The device of the rows added from the bus, by whoever holds their address in `scan`.
    void Remember(const ReceiveTable& table, const std::vector<int>& rows,
                  const BusDeviceScan& scan);
    // Audits the whole table against `scan` and `summary` with the data time-out `timeoutData`.
    void Audit(const ReceiveTable& table, const BusDeviceScan& scan, const BusLogSummary& summary,
               const std::string& timeoutData, const std::vector<std::string>* texts);

    const RowDevice* Device(const ReceiveTable& table, int row) const;
    // The findings of the row as it was audited, or null.
    const RowAudit* Findings(const ReceiveTable& table, int row) const;
    // The rows whose device the audit found at another address, each with that address.
    std::vector<std::pair<int, int>> Moves(const ReceiveTable& table) const;
    // The moved rows' devices under their new addresses too, so that the rows keep them after
    // the fix (and after its undo, under the old).
    void Follow_Moves(const ReceiveTable& table);
    bool Gaps_Not_Judged() const { return gapsNotJudged_; }
    const RowDevices& Entries() const { return devices_; }

private:
    RowDevices devices_, loaded_;
    std::vector<std::pair<ReceiveEntry, RowAudit>> audit_;
    bool gapsNotJudged_ = false;
};

} // namespace cf::ui
