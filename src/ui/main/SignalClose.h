#pragma once
// Ends the program when a termination signal arrives the way closing the main window does: the
// window's close handler runs (the settings are saved), and every open dialog's event loop ends;
// a message box open then or shown later is closed unanswered, so none holds the end up. A
// window that refuses to close (an updater is being waited for) is asked again until it does.

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace cf::ui {

class SignalClose : public QObject {
    Q_OBJECT
public:
    // Watches `readFd` (see platform::Install_Termination_Pipe); a child of `window`.
    SignalClose(QWidget* window, int readFd);
    // Watches `readFd` before the window exists, since start-up may show a message first: a
    // signal then ends the start-up message and is kept for Watch().
    explicit SignalClose(int readFd, QObject* parent = nullptr);
    // From now on a signal closes `window`. True when one came already: the caller then closes
    // the window and ends instead of showing it.
    bool Watch(QWidget* window);

private:
    static constexpr int kRetryMs = 200;
    void Signalled();
    void Close_Window();
    void End_Messages(); // closes the message boxes open now, unanswered

    QWidget* window_;
    int fd_;
    bool early_ = false; // a signal came before there was a window
    QSocketNotifier* notifier_;
};

} // namespace cf::ui
