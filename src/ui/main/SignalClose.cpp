#include "ui/main/SignalClose.h"

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

namespace cf::ui {

SignalClose::SignalClose(QWidget* window, int readFd)
    : QObject(window), window_(window), fd_(readFd),
      notifier_(new QSocketNotifier(readFd, QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &SignalClose::Signalled);
}

SignalClose::SignalClose(int readFd, QObject* parent)
    : QObject(parent), window_(nullptr), fd_(readFd),
      notifier_(new QSocketNotifier(readFd, QSocketNotifier::Read, this)) {
    connect(notifier_, &QSocketNotifier::activated, this, &SignalClose::Signalled);
}

bool SignalClose::Watch(QWidget* window) {
    window_ = window;
    return early_;
}

void SignalClose::Signalled() {
    if (platform::Take_Termination_Signal(fd_) == 0) return;
    notifier_->setEnabled(false); // once is enough
    if (!window_) {
        // A start-up message is open: end it (and any later loop before the main one).
        early_ = true;
        QCoreApplication::quit();
        return;
    }
    Close_Window();
}

void SignalClose::Close_Window() {
    // While an updater is waited for the window refuses to close: try again once it is over.
    if (!window_->close()) {
        QTimer::singleShot(kRetryMs, this, &SignalClose::Close_Window);
        return;
    }
    // A modal dialog or message box may be running its own event loop: end them all.
    QCoreApplication::quit();
}

} // namespace cf::ui
