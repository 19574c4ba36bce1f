/*
 * Hands the path to QFile and, when that fails, fills `why` with Qt's message or a fixed text.
 */
#include "platform/desktop/QtTrash.h"

#include <QFile>
#include <QString>

namespace cf::platform {

bool QtTrash::Move_To_Trash(const std::string& path, std::string& why) {
    QFile file(QString::fromStdString(path));
    if (file.moveToTrash()) return true;
    why = file.errorString().toStdString();
    if (why.empty()) why = "no trash for this folder";
    return false;
}

} // namespace cf::platform
