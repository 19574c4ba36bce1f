#pragma once
// Ends the program when a termination signal arrives the way closing the main window does: the
// window's close handler runs (the settings are saved), and every open dialog's event loop ends.
// A window that refuses to close (an updater is being waited for) is asked again until it does.

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace cf::ui {

class SignalClose : public QObject {
    Q_OBJECT
public:
    // Watches `readFd` (see platform::Install_Termination_Pipe); a child of `window`.
    SignalClose(QWidget* window, int readFd);

private:
    static constexpr int kRetryMs = 200;
    void Signalled();
    void Close_Window();

    QWidget* window_;
    int fd_;
    QSocketNotifier* notifier_;
};

} // namespace cf::ui
