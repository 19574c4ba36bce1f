#pragma once
// RCobDef.xml: the table of NMEA 2000 PGNs the converter receives.

#include "core/fs/FileError.h"

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace cf {

// One entry, every field as the user typed it. The data page is derived from the PGN on write.
struct ReceiveEntry {
    std::string PGN;
    std::string ID_DEV;
    std::string MultiFrame;
    std::string FastPacket;
    std::string StartByte;
    std::string NByte;
    std::string Delete;
    std::string OnRequest;
    std::string OnReq_Time;
    std::string Mnemonic;

    bool operator==(const ReceiveEntry&) const = default;
};

// The PGN text to show: the stored data page merged into the PGN text, keeping its notation.
std::string check_PGN(const std::string& dataPageText, const std::string& pgnText);

// "1" when bit 16 of the PGN (by the number rule, default 0) is set, else "0".
std::string Data_Page_Of(const std::string& pgnText);

struct ReceiveTableRead {
    std::vector<ReceiveEntry> rows; // the rows read, in file order, PGN merged by check_PGN
    FileStatus error;               // set when reading stopped early or the file was unreadable
};

// Reads the file. A missing file is an empty table. A child of the root that is not an element,
// or a row that lacks a required attribute, stops the reading there with an error; the rows
// before it are kept. A file that is not well-formed gives no rows and the error.
ReceiveTableRead Read_RCobDef(const std::string& path);

// The document for the entries (into an empty `doc`), and its bytes exactly as written to the
// file.
void Fill_RCobDef(const std::vector<ReceiveEntry>& rows, pugi::xml_document& doc);
std::string RCobDef_Bytes(const std::vector<ReceiveEntry>& rows);

// Replaces the file with the entries.
FileStatus Write_RCobDef(const std::vector<ReceiveEntry>& rows, const std::string& path);

} // namespace cf
