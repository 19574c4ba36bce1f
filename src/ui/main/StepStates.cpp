/*
 * Builds the short state line for steps 2 to 4 by reading the active configuration's files afresh
 * at each call; nothing is cached. Step_State_Text picks the step, and one helper for each step
 * tells a missing file, an unreadable one and usable contents apart.
 */
#include "ui/main/StepStates.h"

#include "core/configs/ConfigurationList.h"
#include "core/editors/ReceiveChecks.h"
#include "core/editors/ReceiveTable.h"
#include "core/fs/FileKind.h"
#include "core/history/History.h"
#include "core/workspace/ParGenFile.h"
#include "core/workspace/Workspace.h"
#include "ui/shared/WindowKit.h"

#include <QFileInfo>

namespace cf::ui {

namespace {

// Messages name the file without its folder.
QString File_Name(const std::string& path) {
    return QFileInfo(QStr(path)).fileName();
}

QString Settings_State(const AppState& st) {
    // A missing file is no error: the text for default settings is shown.
    if (File_Missing(st.ParGenFile)) return Tx(st, kTxStepSettingsDefaults);
    ParGenSettings s;
    // A set status means that reading failed.
    if (Read_ParGen(st.ParGenFile, s))
        return Tx(st, kTxStepFileUnreadable, {File_Name(st.ParGenFile)});
    const std::optional<int> typeText = Device_Type_Text(s.Device_Type);
    const QString type = typeText ? Tx(st, *typeText) : QString::number(s.Device_Type);
    return Tx(st, kTxStepSettingsSaved, {type});
}

QString Rows_State(const AppState& st) {
    if (File_Missing(st.RCobDefFile)) return Tx(st, kTxStepNoRows);
    ReceiveTable table;
    // Load returns its problems, so anything but an empty result counts as unreadable.
    if (!table.Load(st.RCobDefFile).empty())
        return Tx(st, kTxStepFileUnreadable, {File_Name(st.RCobDefFile)});
    const int rows = table.Used_Rows();
    const QString bytes = QString::number(Receive_Buffer_Total(table));
    const QString limit = QString::number(kReceiveBufferBytes);
    // A file without used rows reads the same as no file.
    if (rows == 0) return Tx(st, kTxStepNoRows);
    if (rows == 1) return Tx(st, kTxStepOneRow, {bytes, limit});
    return Tx(st, kTxStepRows, {QString::number(rows), bytes, limit});
}

QString Update_State(const AppState& st) {
    std::vector<history::HistoryEntry> entries;
    if (history::Read_History(st.ProjectDir, entries))
        return Tx(st, kTxStepFileUnreadable,
                  {QString::fromLatin1(history::kHistoryFolder) + QLatin1Char('/') +
                   QString::fromLatin1(history::kIndexFile)});
    if (entries.empty()) return Tx(st, kTxStepNoUpdate);
    // The newest pair: sent by an updater, or written and not sent since.
    const history::HistoryEntry& last = entries.back();
    // Images were written, but no update run followed.
    if (last.updates.empty()) return Tx(st, kTxStepImagesOnly, {QStr(last.written)});
    const history::UpdateRun& run = last.updates.back();
    // A run without an exit status, or with one other than 0, falls through to the failure text
    // and its result.
    if (run.exitStatus && *run.exitStatus == 0) return Tx(st, kTxStepLastUpdateOk, {QStr(run.at)});
    return Tx(st, kTxStepLastUpdateFailed, {QStr(run.at), QStr(run.result)});
}

} // namespace

QString Step_State_Text(const AppState& st, int step) {
    if (!Has_Active_Configuration(st)) return step == 2 ? Tx(st, kTxStepNeedsConfig) : QString();
    switch (step) {
    case 2:
        return Settings_State(st);
    case 3:
        return Rows_State(st);
    case 4:
        return Update_State(st);
    default:
        return {};
    }
}

} // namespace cf::ui
