#pragma once
// The bank image (bank.bin): built by the strict reading of the configuration files.

#include "core/fs/FileError.h"
#include "core/image/ConfigFiles.h"
#include "core/image/ImageLayout.h"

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

// One value the strict reading refuses.
struct BankRefusal {
    FileError error;  // as Build_Bank reports it when it is the first
    size_t row = 0;   // RCobDef.xml: the row, from 1; 0 for ParGen.xml and for a whole file
    std::string name; // the attribute or element looked up; empty for a whole file
};

// Every value Build_Bank refuses, in the order it reads them, not only the first: the file that
// cannot be read, the table with too many rows, each missing value and each text that is not a
// number. Empty when Build_Bank succeeds.
std::vector<BankRefusal> Bank_Refusals(const ConfigFiles& files);

// The bytes of bank.bin: header, BankRows, BankComm, DeleteMap, CobIdList.
std::string Encode_Bank(const BankImage& image);

} // namespace cf::image
