/*
 * Supplies the data map's words from the text table of the application state. Map_Labels gathers
 * them all at once for the map's formatters, while Field_Value_Text and Kept_Word give single
 * words to the windows. Both ways use the same text ids for a field's status, so window and map
 * agree. Shown_Units settles the unit system for values shown in the user's units.
 */
#include "ui/editors/DataMapTexts.h"

#include "core/lang/TextTable.h"
#include "ui/shared/WindowKit.h"

namespace cf::ui {

namespace {
std::string text(const AppState& st, int id) {
    return st.Text(id);
}
} // namespace

// Tries the chosen units first; when Shown_Value_Text has nothing for this value, the version
// without a field decides, which also covers the states that have only a word.
QString Field_Value_Text(const AppState& st, const FieldValue& v, const PgnField& f) {
    if (std::optional<std::string> shown = Shown_Value_Text(f, v, Shown_Units(st)))
        return QStr(*shown);
    return Field_Value_Text(st, v);
}

QString Field_Value_Text(const AppState& st, const FieldValue& v) {
    switch (v.state) {
    case ValueState::NotAvailable:
        return Tx(st, kTxMapNotAvailable);
    case ValueState::Error:
        return Tx(st, kTxMapError);
    case ValueState::Missing:
        return Tx(st, kTxMapMissing);
    case ValueState::Number:
    case ValueState::Text:
        return QStr(v.text);
    // Cut, Outside, Unknown and NotSeen end here with an empty text; their words are in
    // Map_Labels.
    default:
        return {};
    }
}

DataMapLabels Map_Labels(const AppState& st) {
    DataMapLabels l;
    l.title = text(st, kTxDataMapTitle);
    l.configuration = text(st, kTxMapConfiguration);
    l.date = text(st, kTxMapDate);
    l.deviceType = text(st, kTxMapDeviceType);
    l.ipAddress = text(st, kTxMapIpAddress);
    l.port = text(st, kTxMapPort);
    l.protocol = text(st, kTxMapProtocol);
    l.totalBytes = text(st, kTxMapTotal);
    l.row = text(st, kTxMapRow);
    l.pgn = text(st, kTxMapPgn);
    l.name = text(st, kTxMapName);
    l.source = text(st, kTxMapSource);
    l.framing = text(st, kTxMapFraming);
    l.window = text(st, kTxMapWindow);
    l.bufferBytes = text(st, kTxMapBufferBytes);
    l.field = text(st, kTxMapField);
    l.kept = text(st, kTxMapKept);
    l.byteBit = text(st, kTxMapByteBit);
    l.bits = text(st, kTxMapBits);
    l.type = text(st, kTxMapType);
    l.isSigned = text(st, kTxMapSigned);
    l.resolution = text(st, kTxMapResolution);
    l.offset = text(st, kTxMapOffset);
    l.unit = text(st, kTxMapUnit);
    l.value = text(st, kTxMapValue);
    l.yes = text(st, kTxMapYes);
    l.no = text(st, kTxMapNo);
    l.noFields = text(st, kTxMapNoFields);
    // Indexed by position, in the same order as kIds in Kept_Word; a change to one list must be
    // made in the other.
    l.keptWords[0] = text(st, kTxMapWhole);
    l.keptWords[1] = text(st, kTxMapCut);
    l.keptWords[2] = text(st, kTxMapOutside);
    l.keptWords[3] = text(st, kTxMapUnknown);
    l.framings[0] = text(st, kTxHistSingleFrame);
    l.framings[1] = text(st, kTxHistFastPacket);
    l.framings[2] = text(st, kTxHistTransportProtocol);
    l.valueWords[static_cast<int>(ValueState::NotAvailable)] = text(st, kTxMapNotAvailable);
    l.valueWords[static_cast<int>(ValueState::Error)] = text(st, kTxMapError);
    l.valueWords[static_cast<int>(ValueState::Missing)] = text(st, kTxMapMissing);
    // Reuses the words set above, so keptWords must be filled first. Number and Text get no word,
    // as they show the value itself.
    l.valueWords[static_cast<int>(ValueState::Cut)] = l.keptWords[1];
    l.valueWords[static_cast<int>(ValueState::Outside)] = l.keptWords[2];
    l.valueWords[static_cast<int>(ValueState::Unknown)] = l.keptWords[3];
    l.valueWords[static_cast<int>(ValueState::NotSeen)] = text(st, kTxMapNotSeen);
    l.bufferOffset = text(st, kTxMapBufferOffset);
    l.bytes = text(st, kTxMapBytes);
    l.mnemonic = text(st, kTxColMnemonic);
    return l;
}

// A setting that names no known unit system falls back to SI.
UnitSystem Shown_Units(const AppState& st) {
    return Unit_System_Of(st.Units).value_or(UnitSystem::Si);
}

// The enum value is the index, so it must lie in 0 to 3: 1 gives kTxMapCut.
QString Kept_Word(const AppState& st, FieldKept k) {
    static const int kIds[] = {kTxMapWhole, kTxMapCut, kTxMapOutside, kTxMapUnknown};
    return Tx(st, kIds[static_cast<int>(k)]);
}

} // namespace cf::ui
