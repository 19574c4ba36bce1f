/*
 * Stands between an editor and lost data: one question before unsaved edits are dropped, another
 * before a file changed on disk is overwritten.
 */
#include "ui/editors/EditorGuard.h"

#include "core/editors/ParGenChecks.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QFileInfo>

namespace cf::ui {

bool Confirm_Discard(QWidget* parent, const AppState& st, bool changed) {
    return !changed || MessageBox::question(parent, Tx(st, kTextExitWithoutSaving));
}

bool Write_Asking_Overwrite(QWidget* parent, const AppState& st, const std::string& path,
                            const FileFingerprint& shown,
                            const std::function<FileStatus()>& write) {
    FileFingerprint expected = shown;
    for (;;) {
        // Reset each round, so an earlier conflict cannot count again; a Yes leads to another
        // compare and write, and only a write, an error or a No ends the loop.
        bool changed = false;
        if (FileStatus err = Write_If_Unchanged(st.ProjectDir, path, expected, changed, write)) {
            MessageBox::error(parent, QStr(err->Describe()));
            return false;
        }
        if (!changed) return true;
        const QString name = QFileInfo(QStr(path)).fileName();
        if (!MessageBox::question(parent, Tx(st, kTxChangedOnDisk, {name}))) return false;
    }
}

} // namespace cf::ui
