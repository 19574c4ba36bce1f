/*
 * Keeps a list of devices keyed by PGN and source address, and carries it to and from an XML file.
 * Table rows and file entries both get their key from Row_Key, so the same number rule and ranges
 * hold for either. Set is the one method that adds an entry, which keeps a key from occurring
 * twice. Remember fills the list from a bus scan, and Keep_Only trims it to the rows the table
 * still has.
 */
#include "core/devices/RowDevices.h"

#include "core/fs/FilePaths.h"
#include "core/workspace/NumberRule.h"
#include "core/workspace/XmlFile.h"

#include <algorithm>

namespace cf {

std::string RowDevice::Label() const {
    if (maker.empty() && model.empty()) return Device_Name_Hex(name);
    if (maker.empty()) return model;
    if (model.empty()) return maker;
    return maker + " " + model;
}

std::optional<std::pair<uint32_t, int>> Row_Key(const ReceiveEntry& row) {
    // The fallback -1 lies below both ranges, so a text that is not a number fails the same test
    // as a number out of range. "129025" with "35" gives the key {129025, 35}; a source of 256
    // gives none.
    const int32_t pgn = Int_Or_Default(row.PGN, -1);
    const int32_t source = Int_Or_Default(row.ID_DEV, -1);
    if (pgn < 0 || pgn > 0x1FFFF || source < 0 || source > 255) return std::nullopt;
    return std::make_pair(static_cast<uint32_t>(pgn), static_cast<int>(source));
}

// The pointer leads into the list itself and does not outlive a Set that adds an entry, a Remove
// or a Keep_Only.
const RowDevice* RowDevices::Find(uint32_t pgn, int source) const {
    for (const RowDevice& d : entries_)
        if (d.pgn == pgn && d.source == source) return &d;
    return nullptr;
}

const RowDevice* RowDevices::Find(const ReceiveEntry& row) const {
    const auto key = Row_Key(row);
    return key ? Find(key->first, key->second) : nullptr;
}

void RowDevices::Set(const RowDevice& d) {
    for (RowDevice& e : entries_)
        if (e.pgn == d.pgn && e.source == d.source) {
            // Replacing in place keeps the entry's position, which the saved file and the
            // comparison of two lists both depend on.
            e = d;
            return;
        }
    entries_.push_back(d);
}

void RowDevices::Remove(uint32_t pgn, int source) {
    std::erase_if(entries_, [&](const RowDevice& d) { return d.pgn == pgn && d.source == source; });
}

void RowDevices::Keep_Only(const ReceiveTable& table) {
    std::vector<std::pair<uint32_t, int>> keys;
    // Goes through all table rows, not just those in use. A row without a valid key protects no
    // entry.
    for (int r = 1; r <= kReceiveRows; ++r)
        if (auto key = Row_Key(table.Row(r))) keys.push_back(*key);
    std::erase_if(entries_, [&](const RowDevice& d) {
        return std::find(keys.begin(), keys.end(), std::make_pair(d.pgn, d.source)) == keys.end();
    });
}

void RowDevices::Remember(const ReceiveTable& table, const std::vector<int>& rows,
                          const BusDeviceScan& scan) {
    for (int r : rows) {
        const auto key = Row_Key(table.Row(r));
        if (!key) continue;
        const BusDevice* d = scan.Device_At(key->second);
        // An address without a device on the bus and a known NAME is passed over, so an entry
        // stored earlier for this key stays.
        if (!d || !d->name || !d->onBus) continue;
        RowDevice e;
        e.pgn = key->first;
        e.source = key->second;
        e.name = d->name->raw;
        e.maker = d->name->manufacturer;
        if (d->product && d->product->modelId) e.model = *d->product->modelId;
        Set(e);
    }
}

FileStatus Read_Row_Devices(const std::string& path, RowDevices& out) {
    // Emptied first, so a missing or malformed file cannot leave entries of an earlier read
    // behind.
    out = RowDevices{};
    pugi::xml_document doc;
    bool exists = true;
    if (FileStatus err = Load_Xml_File(path, doc, exists)) return err;
    if (!exists) return std::nullopt;
    for (pugi::xml_node n : doc.document_element().children()) {
        if (n.type() != pugi::node_element) continue;
        const pugi::xml_attribute pgn = n.attribute("PGN"), src = n.attribute("ID_DEV"),
                                  name = n.attribute("NAME");
        ReceiveEntry probe;
        probe.PGN = pgn.value();
        probe.ID_DEV = src.value();
        const auto key = Row_Key(probe);
        const std::optional<uint64_t> raw = Parse_Device_Name(name.value());
        // A missing attribute reads as empty text, hence the tests on the attributes themselves.
        // The first bad entry ends the read.
        if (!pgn || !src || !name || !key || !raw)
            return FileError{path,
                             "an entry without a PGN, a source address (ID_DEV) or a "
                             "NAME of 16 hexadecimal digits",
                             0, 0};
        // Maker and Model may be absent and are then empty. Of two entries with the same key, the
        // later one wins.
        out.Set({key->first, key->second, *raw, n.attribute("Maker").value(),
                 n.attribute("Model").value()});
    }
    return std::nullopt;
}

FileStatus Write_Row_Devices(const std::string& path, const RowDevices& devices) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Devices");
    for (const RowDevice& d : devices.Entries()) {
        pugi::xml_node row = root.append_child("Row");
        row.append_attribute("PGN") = std::to_string(d.pgn).c_str();
        row.append_attribute("ID_DEV") = std::to_string(d.source).c_str();
        row.append_attribute("NAME") = Device_Name_Hex(d.name).c_str();
        row.append_attribute("Maker") = d.maker.c_str();
        row.append_attribute("Model") = d.model.c_str();
    }
    return Save_Xml_File(doc, path);
}

std::string Devices_File_In(const std::string& dir) {
    return Join_Path(dir, kDevicesFile);
}

} // namespace cf
