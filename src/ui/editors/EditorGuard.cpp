#include "ui/editors/EditorGuard.h"

#include "core/editors/ParGenChecks.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QFileInfo>

namespace cf::ui {

bool Confirm_Discard(QWidget* parent, const AppState& st, bool changed) {
    return !changed || MessageBox::question(parent, Tx(st, kTextExitWithoutSaving));
}

bool Confirm_Overwrite(QWidget* parent, const AppState& st, const std::string& path,
                       const FileFingerprint& shown) {
    if (!Changed_On_Disk(path, shown)) return true;
    const QString name = QFileInfo(QStr(path)).fileName();
    return MessageBox::question(parent, Tx(st, kTxChangedOnDisk, {name}));
}

} // namespace cf::ui
