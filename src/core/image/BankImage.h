#pragma once
// The bank image (bank.bin): built by the strict reading of the configuration files.

#include "core/image/ConfigFiles.h"
#include "core/image/ImageLayout.h"
#include "core/workspace/FileError.h"

#include <optional>
#include <string>
#include <vector>

namespace cf::image {

struct BankImage {
    std::vector<Values<bank_row::Count>> rows;    // one BankRow per row, in row order
    std::optional<Values<bank_comm::Count>> comm; // present when ParGen.xml exists
    std::array<uint8_t, kDeleteMapSize> deleteMap{};
    std::vector<uint32_t> cobIds; // ascending, source address cleared for peer-to-peer
};

// Reads RCobDef.xml, then ParGen.xml, each with the document element as root; every value it
// needs must be present and a number (Int_Or_Error), or the build stops with the error that
// names the file, the row or element and what is wrong. A missing file is skipped. More than
// 250 rows are refused. `out` is replaced only on success.
FileStatus Build_Bank(const ConfigFiles& files, BankImage& out);

// The bytes of bank.bin: header, BankRows, BankComm, DeleteMap, CobIdList.
std::string Encode_Bank(const BankImage& image);

} // namespace cf::image
