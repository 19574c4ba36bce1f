#include "ui/editors/ReceiveDevices.h"

#include "core/fs/FileKind.h"

namespace cf::ui {

FileStatus ReceiveDevices::Load(const std::string& dir) {
    audit_.clear();
    gapsNotJudged_ = false;
    FileStatus err = Read_Row_Devices(Devices_File_In(dir), devices_);
    loaded_ = devices_;
    return err;
}

FileStatus ReceiveDevices::Save(const std::string& dir, const ReceiveTable& table) {
    devices_.Keep_Only(table);
    if (devices_ == loaded_) return std::nullopt;
    if (FileStatus err = Write_Row_Devices(Devices_File_In(dir), devices_)) return err;
    loaded_ = devices_;
    return std::nullopt;
}

void ReceiveDevices::Remember(const ReceiveTable& table, const std::vector<int>& rows,
                              const BusDeviceScan& scan) {
    devices_.Remember(table, rows, scan);
}

void ReceiveDevices::Audit(const ReceiveTable& table, const BusDeviceScan& scan,
                           const BusLogSummary& summary, const std::string& timeoutData,
                           const std::vector<std::string>* texts) {
    const TableAuditResult r = Audit_Table(table, devices_, scan, summary, timeoutData, texts);
    audit_.clear();
    for (const RowAudit& ra : r.rows)
        audit_.push_back({table.Row(ra.row), ra});
    gapsNotJudged_ = r.gapsNotJudged;
}

const RowDevice* ReceiveDevices::Device(const ReceiveTable& table, int row) const {
    return devices_.Find(table.Row(row));
}

const RowAudit* ReceiveDevices::Findings(const ReceiveTable& table, int row) const {
    if (audit_.empty()) return nullptr;
    const ReceiveEntry e = table.Row(row);
    for (const auto& [entry, ra] : audit_)
        if (entry == e) return &ra;
    return nullptr;
}

std::vector<std::pair<int, int>> ReceiveDevices::Moves(const ReceiveTable& table) const {
    std::vector<std::pair<int, int>> out;
    if (audit_.empty()) return out;
    for (int r = 1; r <= table.Used_Rows(); ++r)
        if (const RowAudit* ra = Findings(table, r))
            for (const AuditFinding& f : ra->findings)
                if (f.kind == FindingKind::Moved) out.push_back({r, f.to});
    return out;
}

void ReceiveDevices::Follow_Moves(const ReceiveTable& table) {
    for (const auto& [row, to] : Moves(table))
        if (const RowDevice* d = Device(table, row)) {
            RowDevice moved = *d;
            moved.source = to;
            devices_.Set(moved);
        }
}

} // namespace cf::ui
