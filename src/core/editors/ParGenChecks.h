#pragma once
// The checks of the communication settings editor, over the values as the dialog holds them.

#include "core/lang/TextTable.h"
#include "core/workspace/ParGenField.h"
#include "core/workspace/ParGenFile.h"

#include <optional>
#include <string>
#include <vector>

namespace cf {

// Text indices of the messages of the communication settings checks.
inline constexpr int kTextTimeOutData = kTxErrTimeOutData;
inline constexpr int kTextDeviceId = kTxErrDeviceId;
inline constexpr int kTextFecaType1 = kTxErrFecaType1;
inline constexpr int kTextFecaOther = kTxErrFecaOther;
// Per octet: IP Address 1 .. 4, SUBNET Mask 1 .. 4, GATEWAY IP 1 .. 4.
inline constexpr int kTextIp[4] = {kTxErrIp1, kTxErrIp2, kTxErrIp3, kTxErrIp4};
inline constexpr int kTextMask[4] = {kTxErrMask1, kTxErrMask2, kTxErrMask3, kTxErrMask4};
inline constexpr int kTextGateway[4] = {kTxErrGateway1, kTxErrGateway2, kTxErrGateway3,
                                        kTxErrGateway4};
inline constexpr int kTextPort = kTxErrPort;
inline constexpr int kTextExitWithoutSaving = kTxExitWithoutSaving;

// Sizes of the editor's three lists.
inline constexpr int kDeviceTypeCount = 2;
inline constexpr int kBaudRateCount = 9;
inline constexpr int kProtocolCount = 2;

// Runs the checks in their fixed order and gives the text index of the first one that fails, or
// nothing when every value is valid. Each value is read by the number rule with default -1, so a
// text that is not a number fails its range. The device ID is checked only for device type 1, the
// FECA time only while its filter is on (up to 10000 for type 1, 1000 otherwise), the gateway
// octets only while the gateway is on.
std::optional<int> Controllo_Dati(const ParGenSettings& s);

// A value that fails its check: the ParGen.xml element it goes to ("TimeOut_Data", "IP4"), the
// text index of its message and the editor's field that holds it.
struct ParGenFieldError {
    std::string element;
    int message;
    ParGenField field = ParGenField::None;
    // The field is the element's: the element and the message tell two errors apart.
    bool operator==(const ParGenFieldError& o) const {
        return element == o.element && message == o.message;
    }
};
// Every value that fails its check, in the checks' order (the first is Controllo_Dati's).
std::vector<ParGenFieldError> ParGen_Field_Errors(const ParGenSettings& s);

// The settings as the editor shows them: a list index read from the file that lies outside its
// list takes that list's default (device type 0, 250K, UDP). Every text is kept as it was read.
ParGenSettings Settings_As_Shown(ParGenSettings s);

} // namespace cf
