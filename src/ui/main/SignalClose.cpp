#include "ui/main/SignalClose.h"

#include "platform/TerminationSignals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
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
    // From now on no message waits for an answer: one open now (a start-up message, shown
    // before the main event loop runs, so quitting alone would not end it) and any shown while
    // the program ends (settings that cannot be saved) are closed as unanswered.
    End_Messages();
    auto* again = new QTimer(this);
    connect(again, &QTimer::timeout, this, &SignalClose::End_Messages);
    again->start(kRetryMs);
    if (!window_) {
        early_ = true;
        return;
    }
    Close_Window();
}

void SignalClose::End_Messages() {
    while (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        if (!box->isVisible()) break;
        box->done(QMessageBox::Cancel);
    }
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
