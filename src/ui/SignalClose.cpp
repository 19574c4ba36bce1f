#include "ui/SignalClose.h"

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

namespace cf::ui {

SignalClose::SignalClose(QWidget* window, int readFd)
    : QObject(window), window_(window), fd_(readFd),
      notifier_(new QSocketNotifier(readFd, QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &SignalClose::Signalled);
}

void SignalClose::Signalled() {
    if (platform::Take_Termination_Signal(fd_) == 0) return;
    notifier_->setEnabled(false); // once is enough
    window_->close();
    // A modal dialog or message box may be running its own event loop: end them all.
    QCoreApplication::quit();
}

} // namespace cf::ui
