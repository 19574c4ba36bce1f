#include "ui/OpenLink.h"

#include "platform/UrlOpener.h"
#include "ui/MessageBox.h"
#include "ui/SystemTexts.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace cf::ui {

void Open_Link(QWidget* parent, platform::UrlOpener* urls, const std::string& url) {
    if (!urls || url.empty()) return;
    QPointer<QWidget> guard(parent);
    const QString address = QString::fromStdString(url);
    urls->Open(url, [guard, address](const std::string& reason) {
        // The failure may come from the opener's waiting thread: show it on the window's thread.
        const QString why = QString::fromStdString(reason);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, address, why] {
                MessageBox::error(guard.data(), SystemTexts::Link_Not_Opened(address, why));
            },
            Qt::AutoConnection);
    });
}

} // namespace cf::ui
