#include "ui/shared/OpenLink.h"

#include "platform/UrlOpener.h"
#include "ui/shared/MessageBox.h"
#include "ui/shared/WindowKit.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace cf::ui {

void Open_Link(QWidget* parent, const AppState& st, platform::UrlOpener* urls,
               const std::string& url) {
    if (!urls || url.empty()) return;
    QPointer<QWidget> guard(parent);
    const QString address = QStr(url);
    const std::string noBrowser = st.Text(kTxNoBrowser);
    const QString openYourself = Tx(st, kTxOpenAddressYourself);
    urls->Open(url, [guard, address, noBrowser, openYourself](const std::string& reason) {
        // The failure may come from the opener's waiting thread: show it on the window's thread.
        const QString text = QStr(Fill_Text(noBrowser, {reason})) + QLatin1Char('\n') +
                             openYourself + QLatin1Char('\n') + address;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [guard, text] { MessageBox::error(guard.data(), text); },
            Qt::AutoConnection);
    });
}

} // namespace cf::ui
