/*
 * Supplies the wording of the change lines and fills values into it. The same struct comes from
 * two sources: the English defaults written in HistoryTexts itself, or a set read entry by entry
 * from a language's text table. Code that composes lines takes either set by reference and runs
 * its templates through Fill_Text, so neither the wording nor the order of the values is fixed in
 * that code.
 */
#include "core/history/HistoryTexts.h"

#include "core/lang/TextTable.h"

#include <vector>

namespace cf::history {

// Built on the first call from the struct's defaults and kept until the program ends, so the
// reference stays valid and can serve as a default argument.
const HistoryTexts& English_History_Texts() {
    static const HistoryTexts texts;
    return texts;
}

// Every field is assigned from the table, so none of the defaults in t survive, and Text_Of
// decides what stands in for an absent entry. A field added to HistoryTexts needs its own line
// here, or it stays English in every language.
HistoryTexts History_Texts_Of(const std::vector<std::string>* texts) {
    HistoryTexts t;
    t.bitRate = Text_Of(texts, kTxHistBitRate);
    t.dataTimeOut = Text_Of(texts, kTxHistDataTimeOut);
    t.peerToPeer = Text_Of(texts, kTxHistPeerToPeer);
    t.deviceId = Text_Of(texts, kTxHistDeviceId);
    t.fecaFilter = Text_Of(texts, kTxHistFecaFilter);
    t.fecaTime = Text_Of(texts, kTxHistFecaTime);
    t.ipAddress = Text_Of(texts, kTxHistIpAddress);
    t.subnetMask = Text_Of(texts, kTxHistSubnetMask);
    t.gateway = Text_Of(texts, kTxHistGateway);
    t.gatewayAddress = Text_Of(texts, kTxHistGatewayAddress);
    t.port = Text_Of(texts, kTxHistPort);
    t.protocol = Text_Of(texts, kTxHistProtocol);
    t.rowPgn = Text_Of(texts, kTxHistRowPgn);
    t.rowSource = Text_Of(texts, kTxHistRowSource);
    t.rowFraming = Text_Of(texts, kTxHistRowFraming);
    t.rowStartByte = Text_Of(texts, kTxHistRowStartByte);
    t.rowBytes = Text_Of(texts, kTxHistRowBytes);
    t.rowCancelData = Text_Of(texts, kTxHistRowCancelData);
    t.rowOnRequest = Text_Of(texts, kTxHistRowOnRequest);
    t.rowRequestTime = Text_Of(texts, kTxHistRowRequestTime);
    t.on = Text_Of(texts, kTxHistOn);
    t.off = Text_Of(texts, kTxHistOff);
    t.yes = Text_Of(texts, kTxHistYes);
    t.no = Text_Of(texts, kTxHistNo);
    t.none = Text_Of(texts, kTxHistNone);
    t.notSet = Text_Of(texts, kTxHistNotSet);
    t.otherValue = Text_Of(texts, kTxHistOtherValue);
    t.seconds = Text_Of(texts, kTxHistSeconds);
    t.milliseconds = Text_Of(texts, kTxHistMilliseconds);
    t.bitRateCode = Text_Of(texts, kTxHistBitRateCode);
    t.singleFrame = Text_Of(texts, kTxHistSingleFrame);
    t.transportProtocol = Text_Of(texts, kTxHistTransportProtocol);
    t.fastPacket = Text_Of(texts, kTxHistFastPacket);
    t.bothFramings = Text_Of(texts, kTxHistBothFramings);
    t.inBank = Text_Of(texts, kTxHistInBank);
    t.pgnWithPage = Text_Of(texts, kTxHistPgnWithPage);
    t.settingChanged = Text_Of(texts, kTxHistSettingChanged);
    t.rowAdded = Text_Of(texts, kTxHistRowAdded);
    t.rowRemoved = Text_Of(texts, kTxHistRowRemoved);
    t.rowChanged = Text_Of(texts, kTxHistRowChanged);
    t.rowMoved = Text_Of(texts, kTxHistRowMoved);
    t.rowIdentity = Text_Of(texts, kTxHistRowIdentity);
    t.fieldChange = Text_Of(texts, kTxHistFieldChange);
    t.fieldValue = Text_Of(texts, kTxHistFieldValue);
    t.listSeparator = Text_Of(texts, kTxHistListSeparator);
    t.fieldSeparator = Text_Of(texts, kTxHistFieldSeparator);
    t.rowAddedOne = Text_Of(texts, kTxHistRowAddedOne);
    t.rowsAdded = Text_Of(texts, kTxHistRowsAdded);
    t.rowRemovedOne = Text_Of(texts, kTxHistRowRemovedOne);
    t.rowsRemoved = Text_Of(texts, kTxHistRowsRemoved);
    t.rowChangedOne = Text_Of(texts, kTxHistRowChangedOne);
    t.rowsChanged = Text_Of(texts, kTxHistRowsChanged);
    t.rowMovedOne = Text_Of(texts, kTxHistRowMovedOne);
    t.rowsMoved = Text_Of(texts, kTxHistRowsMoved);
    t.settingChangedShort = Text_Of(texts, kTxHistSettingChangedShort);
    t.settingsChanged = Text_Of(texts, kTxHistSettingsChanged);
    t.noChange = Text_Of(texts, kTxHistNoChange);
    t.firstUpdate = Text_Of(texts, kTxHistFirstUpdate);
    t.changesLabel = Text_Of(texts, kTxHistChangesLabel);
    t.detailsButton = Text_Of(texts, kTxHistDetailsButton);
    t.detailsTitle = Text_Of(texts, kTxHistDetailsTitle);
    t.detailsIntro = Text_Of(texts, kTxHistDetailsIntro);
    t.closeButton = Text_Of(texts, kTxHistCloseButton);
    // The line break and the placeholder are joined on here, so the table entry holds the sentence
    // alone.
    t.historyNotWritten = Text_Of(texts, kTxHistHistoryNotWritten) + "\n%1";
    return t;
}

// Works in one pass and does not scan inserted values again, so a value that itself contains %1
// comes out unchanged. A placeholder is a percent sign and one digit from 1 to 9: with the single
// value "x", "%12" gives "x2".
std::string Fill_Text(const std::string& text, std::initializer_list<std::string> values) {
    const std::vector<std::string> v(values);
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            size_t n = static_cast<size_t>(text[i + 1] - '1');
            // A placeholder without a value stays as written: with two values, %3 is copied as %3.
            if (n < v.size()) {
                out += v[n];
                // Steps onto the digit; the loop's own step then passes it.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace cf::history
