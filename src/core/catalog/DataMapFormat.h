#pragma once
// The data map written out: an aligned table for a terminal, CSV for a spreadsheet, JSON for
// scripts (a stable contract: the keys and words are English whatever the language) and an HTML
// document with the configuration's name, the date and its communication settings, the page the
// programmer on the Ethernet side needs.

#include "core/catalog/DataMap.h"
#include "core/catalog/Units.h"
#include "core/workspace/ParGenFile.h"

#include <optional>
#include <string>

namespace cf {

// The words of the HTML document and the terminal table; English by default, the windows fill
// them from the text table.
struct DataMapLabels {
    std::string title = "Data map";
    std::string configuration = "Configuration";
    std::string date = "Date";
    std::string deviceType = "Device type";
    std::string ipAddress = "IP address";
    std::string port = "Port";
    std::string protocol = "Protocol";
    std::string totalBytes = "Receive buffer in use";
    std::string row = "Row";
    std::string pgn = "PGN";
    std::string name = "Name";
    std::string source = "Source";
    std::string framing = "Framing";
    std::string window = "Window";
    std::string bufferBytes = "Buffer bytes";
    std::string bufferOffset = "Buffer offset";
    std::string bytes = "Bytes";
    std::string mnemonic = "Mnemonic";
    std::string field = "Field";
    std::string kept = "Kept";
    std::string byteBit = "Byte.bit";
    std::string bits = "Bits";
    std::string type = "Type";
    std::string isSigned = "Signed";
    std::string resolution = "Resolution";
    std::string offset = "Offset";
    std::string unit = "Unit";
    std::string value = "Value";
    std::string yes = "yes";
    std::string no = "no";
    std::string noFields = "PGN not in the catalog";
    // Indexed by FieldKept.
    std::string keptWords[4] = {"whole", "cut", "outside", "unknown"};
    // "single frame", "fast packet", "transport protocol"
    std::string framings[3] = {"single frame", "fast packet", "transport protocol"};
    // Indexed by ValueState; "" where the value's own text is shown.
    std::string valueWords[10] = {"", "",    "not available", "error",   "missing",
                                  "", "cut", "outside",       "unknown", "not seen"};
};

// What the HTML document says of the configuration.
struct DataMapHeader {
    std::string configuration;
    std::string date;
    bool hasSettings = false; // the communication settings below are known
    std::string deviceType;
    std::string ipAddress;
    std::string port;
    std::string protocol;
};

// The header of a configuration named `name` on `date`, with its settings when given: the device
// type as the text table `texts` names it (English without one), the address, port and protocol.
DataMapHeader Data_Map_Header(const std::string& name, const std::string& date,
                              const ParGenSettings* settings,
                              const std::vector<std::string>* texts = nullptr);

// The configuration's name from its folder: the folder path's last part.
std::string Configuration_Name_Of(const std::string& folder);

// Today's date as YYYY-MM-DD, in local time.
std::string Today_Text();

// The text a field shows in a map: its decoded text, or the word for why it has none.
std::string Map_Value_Text(const MapRow& row, std::size_t field, const DataMapLabels& labels);

// A field's value and unit as shown in `units`: the text with the unit beside a number, the
// number alone ("" without one) and the unit.
struct ShownValue {
    std::string text;
    std::string number;
    std::string unit;
    std::string resolution; // "" where the catalog gives none
};
ShownValue Map_Shown_Value(const MapRow& row, std::size_t field, const DataMapLabels& labels,
                           UnitSystem units);

// The unit a field is shown in, and the text of its decoded value there (with the unit);
// nullopt where nothing changes (the value's own text stands).
std::string Shown_Unit(const PgnField& f, UnitSystem units);
std::optional<std::string> Shown_Value_Text(const PgnField& f, const FieldValue& v,
                                            UnitSystem units);

struct DataMapHtmlOptions {
    UnitSystem units = UnitSystem::Si;
    // The page header (configuration, settings, date) at the top of every printed page, for a
    // browser; off where the printing program draws its own.
    bool pageHeader = true;
};

std::string Data_Map_Text(const DataMap& map, const DataMapLabels& labels = {},
                          UnitSystem units = UnitSystem::Si);
std::string Data_Map_Csv(const DataMap& map, UnitSystem units = UnitSystem::Si);
// Always in the catalog's units, and says so.
std::string Data_Map_Json(const DataMap& map, const std::string& configuration);
std::string Data_Map_Html(const DataMap& map, const DataMapHeader& header,
                          const DataMapLabels& labels = {}, const DataMapHtmlOptions& options = {});
// "Data map - Boat1 - Device ..., 10.0.0.7:502 TCP - 2027-01-04": the line at the top of each
// printed page.
std::string Data_Map_Page_Header(const DataMapHeader& header, const DataMapLabels& labels);

// "1..8": the window in the PGN's bytes, 1-based and inclusive; "0..7": the buffer bytes.
std::string Map_Window_Text(const MapRow& row);
std::string Map_Buffer_Text(const MapRow& row);
// "16.0": buffer byte and bit of a kept field; "" outside and unknown.
std::string Map_Byte_Bit_Text(const FieldPlace& p);

} // namespace cf
