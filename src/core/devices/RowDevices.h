#pragma once
// Which device each receive row was learned from: the NAME (with maker and model, for reading)
// that held the row's source address when the row was added from a bus log or live listening.
// Kept in Devices.xml in the configuration folder, the tool's own file beside the two the
// converter's tool writes; a configuration without it has no devices, and works as before.
//
//   <Devices><Row PGN="129025" ID_DEV="35" NAME="C078820010E3B99F" Maker="Airmar"
//   Model="DST200"/></Devices>
//
// A row is found by its PGN and source address as numbers, so rows keep their device when they
// are moved, sorted or saved in another notation; a row whose PGN or source is edited no longer
// has one.

#include "core/buslog/BusDevices.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/FileError.h"
#include "core/workspace/ConfigFileNames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cf {

struct RowDevice {
    uint32_t pgn = 0; // data page in bit 16
    int source = 0;
    uint64_t name = 0;
    std::string maker, model;

    bool operator==(const RowDevice&) const = default;
    // "Airmar DST200"; the NAME's digits when neither maker nor model is known.
    std::string Label() const;
};

// The PGN and source address of a row as numbers, or nullopt when either is not a number in
// its range.
std::optional<std::pair<uint32_t, int>> Row_Key(const ReceiveEntry& row);

class RowDevices {
public:
    const std::vector<RowDevice>& Entries() const { return entries_; }
    bool Empty() const { return entries_.empty(); }
    const RowDevice* Find(uint32_t pgn, int source) const;
    const RowDevice* Find(const ReceiveEntry& row) const;
    // Adds or replaces the entry of its PGN and source.
    void Set(const RowDevice& d);
    void Remove(uint32_t pgn, int source);
    // Drops the entries no row of the table has.
    void Keep_Only(const ReceiveTable& table);
    // The device that holds the source address of each row in `rows` now (by `scan`), for the
    // rows whose address has claimed; rows without a NAME get none.
    void Remember(const ReceiveTable& table, const std::vector<int>& rows,
                  const BusDeviceScan& scan);

    bool operator==(const RowDevices&) const = default;

private:
    std::vector<RowDevice> entries_;
};

// Reads Devices.xml: a missing file is no devices and no error; a file that is not well formed
// is an error, and so is an entry without its PGN, ID_DEV or NAME (the entries before it are
// kept).
FileStatus Read_Row_Devices(const std::string& path, RowDevices& out);
// Writes it atomically; an empty list removes nothing and writes an empty <Devices/>.
FileStatus Write_Row_Devices(const std::string& path, const RowDevices& devices);

// The path of Devices.xml in the configuration folder `dir`.
std::string Devices_File_In(const std::string& dir);

} // namespace cf
