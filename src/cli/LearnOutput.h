#pragma once
// What cf40718 learn and cf40718 listen print, and adding the proposed rows to a table: one home
// for both commands.

#include "core/buslog/BusDevices.h"
#include "core/buslog/LearnProposals.h"
#include "core/editors/ReceiveTable.h"

#include <string>
#include <vector>

namespace cf::cli {

// "NAME: 120 lines, 118 frames of 29-bit identifiers, 5 PGN and source pairs" and the lines
// skipped by kind.
void Print_Summary(const std::string& name, const BusLogSummary& sum);

// The proposals, one line each, with the notes and (withTable) the rows already in the table.
void Print_Table(const std::vector<LearnProposal>& props, bool withTable);

struct Command;

// Reads the table rows are to be added to; kExitOk, or the exit status when it cannot take any.
// `cmd` names the command in the messages.
int Load_Target(const Command& cmd, const std::string& path, ReceiveTable& table);

// Adds every proposal that fits, but network-management PGNs unless `all` and rows that would
// draw a configuration warning; prints what was added, left out and not added, and saves the
// table when a row was added. `cmd` names the command in the messages.
int Learn_Into(const Command& cmd, const std::string& path, ReceiveTable& table,
               const std::vector<LearnProposal>& props, bool all);

// Under one hold of the lock of the configuration folder `dir`: reads its table as it is now
// (Load_Target), proposes the rows of `sum` against it and adds what fits (as Learn_Into, `all`
// as there). No row another writer added meanwhile is lost. Then, the lock released, prints the
// proposals (Print_Table) and what was added. With `scan`, the device that holds each added
// row's address is remembered in the folder's Devices.xml, under the same hold of the lock.
int Learn_Into_Folder(const Command& cmd, const std::string& dir, const BusLogSummary& sum,
                      bool all, const BusDeviceScan* scan = nullptr);

} // namespace cf::cli
