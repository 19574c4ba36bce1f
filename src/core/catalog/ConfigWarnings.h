#pragma once
// Warnings about a configuration that passes every check but will probably not work as meant on
// the boat, or that Update Device will refuse or shorten. They never block saving; the editors
// show them beside the rows and fields they concern and `cf40718 check` prints them after the
// checks.

#include "core/editors/ReceiveTable.h"
#include "core/workspace/ParGenField.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/RCobDefFile.h"

#include <string>
#include <vector>

namespace cf::image {
struct ConfigFiles;
}

namespace cf {

enum class WarningKind {
    SingleFrameRowForMultiFrame, // neither box ticked for a fast-packet or ISO transport PGN
    MultiFrameRowForSingleFrame, // a box ticked for a single-frame PGN
    WrongMultiFrameKind,         // fast packet ticked for an ISO PGN, or transport for fast packet
    WindowBeyondLength,          // Start Byte + Num Bytes reach beyond the PGN's fixed length
    DuplicatePgnSource,          // a second row with the same PGN and source address
    GatewayOutsideSubnet,        // gateway on, and not inside the converter's subnet
    MaskNotContiguous,           // subnet mask bits with a gap
    AddressIsNetwork,            // converter address with every host bit clear
    AddressIsBroadcast,          // converter address with every host bit set
    RefusedByImage,              // a value the strict image build refuses: missing, or no number
    TimeOutDataCut,              // TimeOut_Data above 255: bank.bin keeps its low 8 bits only
    LowercaseYes,                // a check column holds "y": not set here, set in the images
};

struct ConfigWarning {
    WarningKind kind;
    int row = 0;      // table row the warning concerns, from 1; 0 for the communication settings
    int otherRow = 0; // the earlier row of a duplicate, else 0
    std::string text; // one line, without a "warning: " prefix
    // The ParGen.xml element concerned ("TimeOut_FECA", "GAT2"), or the address it is about
    // ("IP", "SN", "GAT"); empty for the receive table.
    std::string element;
    // The settings editor's field for it, where it marks the warning; None for the receive table
    // and for settings without a field of their own.
    ParGenField field = ParGenField::None;
    int textId = -1; // the entry of the text table the line is made from; -1: `text` only
    std::vector<std::string> args{}; // what fills its placeholders
    // The receive table's column concerned, whose title (in the language shown) fills the
    // second placeholder; 0 for none.
    int column = 0;
};

// The warning's line from the text table `texts` (English without one).
std::string Config_Warning_Text(const ConfigWarning& w, const std::vector<std::string>* texts);

// Warnings about the receive table, in row order. Like the editor's check, only the rows above
// the first row whose PGN is empty (blanks removed) count, and at most 250; a row whose PGN,
// source address or window is not a valid number gives no warning (the check reports it).
std::vector<ConfigWarning> Receive_Warnings(const std::vector<ReceiveEntry>& rows);
// The same over the editor's table (its rows in use).
std::vector<ConfigWarning> Receive_Warnings(const ReceiveTable& table);

// Warnings about the Ethernet settings. An octet that is not a number 0..255 (the check reports
// it) hides only what needs it: the gateway check needs only the octets the mask keeps.
std::vector<ConfigWarning> ParGen_Warnings(const ParGenSettings& s);

// What Update Device will refuse or shorten, by the rules of the image build itself: every value
// its strict step refuses (a missing element or attribute, a text that is not a number, where
// the editors' checks let it through: the FECA time or a gateway octet while its box is clear,
// rows below an empty PGN, elements missing from a file written by hand), then TimeOut_Data
// above 255 while the device takes the serial update, whose bank.bin keeps only the low 8 bits
// of it (bank2.bin keeps the whole value).
std::vector<ConfigWarning> Image_Warnings(const image::ConfigFiles& files);
// The same for a configuration folder's two files.
std::vector<ConfigWarning> Image_Warnings(const std::string& parGenPath,
                                          const std::string& rCobDefPath);
// The same for the settings as the editor would write them to ParGen.xml.
std::vector<ConfigWarning> Image_Warnings(const ParGenSettings& s);

// The largest data time-out, in seconds, that bank.bin holds whole (8 bits).
inline constexpr int kBankTimeOutDataMax = 255;

// What the editor offers a configuration that has no communication settings yet: the file's
// defaults, except where the device type would warn about them (the data time-out of the serial
// update's bank.bin, kBankTimeOutDataMax instead of 1000). Files keep their own defaults.
ParGenSettings New_Configuration_Settings(int deviceType = ParGenSettings{}.Device_Type);

} // namespace cf
