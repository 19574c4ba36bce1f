#pragma once
// Every text that the change list, the record of image pairs and their windows show, in English,
// in one table. %1, %2, ... stand for the values filled in (Fill_Text), so a translation may
// put them in another order.

#include <initializer_list>
#include <string>
#include <vector>

namespace cf::history {

struct HistoryTexts {
    // Names of the communication settings as the device holds them.
    std::string bitRate = "bit rate";
    std::string dataTimeOut = "data time-out";
    std::string peerToPeer = "peer-to-peer";
    std::string deviceId = "device ID";
    std::string fecaFilter = "FECA filter";
    std::string fecaTime = "FECA time";
    std::string ipAddress = "IP address";
    std::string subnetMask = "subnet mask";
    std::string gateway = "gateway";
    std::string gatewayAddress = "gateway address";
    std::string port = "port";
    std::string protocol = "protocol";

    // Names of the fields of a receive row.
    std::string rowPgn = "PGN";
    std::string rowSource = "source";
    std::string rowFraming = "framing";
    std::string rowStartByte = "start byte";
    std::string rowBytes = "bytes";
    std::string rowCancelData = "cancel data";
    std::string rowOnRequest = "on request";
    std::string rowRequestTime = "request time";

    // Values.
    std::string on = "on";
    std::string off = "off";
    std::string yes = "yes";
    std::string no = "no";
    std::string none = "none";           // a field the row does not have
    std::string notSet = "not set";      // bank.bin built without communication settings
    std::string otherValue = "value %1"; // a switch or list value outside its choices
    std::string seconds = "%1 s";
    std::string milliseconds = "%1 ms";
    std::string bitRateCode = "code %1"; // a bit rate code outside the list
    std::string singleFrame = "single frame";
    std::string transportProtocol = "transport protocol";
    std::string fastPacket = "fast packet";
    std::string bothFramings = "transport protocol and fast packet";
    std::string inBank = "%1 (bank.bin: %2)"; // the two images hold the setting differently
    std::string pgnWithPage = "%1 (data page %2)";

    // One change a line.
    std::string settingChanged = "%1: %2 -> %3";
    std::string rowAdded = "row %1 added: %2";
    std::string rowRemoved = "row %1 removed: %2";
    std::string rowChanged = "row %1 changed (%2): %3";
    std::string rowMoved = "row %1 moved to row %2: %3";
    std::string rowIdentity = "PGN %1 from source %2";
    std::string fieldChange = "%1 %2 -> %3";
    std::string fieldValue = "%1 %2";
    std::string listSeparator = ", ";
    std::string fieldSeparator = "; ";

    // The one-line summary.
    std::string rowAddedOne = "1 row added";
    std::string rowsAdded = "%1 rows added";
    std::string rowRemovedOne = "1 row removed";
    std::string rowsRemoved = "%1 rows removed";
    std::string rowChangedOne = "1 row changed";
    std::string rowsChanged = "%1 rows changed";
    std::string rowMovedOne = "1 row moved";
    std::string rowsMoved = "%1 rows moved";
    std::string settingChangedShort = "%1 changed";
    std::string settingsChanged = "%1 settings changed";
    std::string noChange = "no change since the last update";
    std::string firstUpdate = "first update of this configuration";

    // The update wizards' change line and its details window.
    std::string changesLabel = "Changes on the device: %1";
    std::string detailsButton = "Details\u2026";
    std::string detailsTitle = "Changes on the device";
    std::string detailsIntro = "What the new images change against the last pair written to "
                               "the device:";
    std::string closeButton = "Close";
    std::string historyNotWritten =
        "The record of earlier images could not be written; the update goes on without it.\n%1";

    bool operator==(const HistoryTexts&) const = default;
};

// The English texts (the command line's).
const HistoryTexts& English_History_Texts();

// The texts in the language of the text table `texts` (the windows'); English for the entries it
// lacks and without a table.
HistoryTexts History_Texts_Of(const std::vector<std::string>* texts);

// The text with %1, %2, ... replaced by the values, in order.
std::string Fill_Text(const std::string& text, std::initializer_list<std::string> values);

} // namespace cf::history
