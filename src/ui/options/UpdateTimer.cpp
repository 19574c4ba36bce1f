/*
 * Counts down to a version check, runs it and reports the result through checked().
 */
#include "ui/options/UpdateTimer.h"

namespace cf::ui {

UpdateTimer::UpdateTimer(QObject* parent) : QObject(parent) {
    timer_.setObjectName(QStringLiteral("Timer_Update"));
    // A coarse timer may drift 5 percent, six minutes in two hours.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kFirstIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &UpdateTimer::Timer_UpdateTimer);
}

void UpdateTimer::setEnabled(bool on) {
    if (!on)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

void UpdateTimer::Timer_UpdateTimer() {
    // Stopped first, so no tick fires if the check runs an event loop.
    timer_.stop();
    const bool newer = check_ ? check_() : false;
    emit checked(newer);
    timer_.setInterval(kNextIntervalMs);
    timer_.start();
}

} // namespace cf::ui
