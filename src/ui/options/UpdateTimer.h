#pragma once
// The main window's update timer: asks for a newer version one minute after it is first
// enabled, then every two hours after the end of the previous check.

#include "core/workspace/AppState.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace cf::ui {

class UpdateTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kFirstIntervalMs = 60000;
    static constexpr int kNextIntervalMs = 7200000;

    explicit UpdateTimer(QObject* parent = nullptr);

    // Enabling a disabled timer starts a full interval; enabling an enabled one keeps its
    // countdown.
    void setEnabled(bool on);
    // The rule of start-up and of the options dialog's OK: enabled exactly when the user allows
    // both internet use and the update check.
    void Arm(const AppState& st) { setEnabled(st.InternetEnabled && st.UpdateCheckEnabled); }

    bool isActive() const { return timer_.isActive(); }
    int interval() const { return timer_.interval(); }
    int remainingTime() const { return timer_.remainingTime(); }

    // The version check each tick runs; true when a newer version exists.
    void setCheck(std::function<bool()> check) { check_ = std::move(check); }

public slots:
    // The tick: disable, check, then enable again with the two-hour interval.
    void Timer_UpdateTimer();

signals:
    // The outcome of a tick's check.
    void checked(bool newer);

private:
    QTimer timer_;
    std::function<bool()> check_;
};

} // namespace cf::ui
