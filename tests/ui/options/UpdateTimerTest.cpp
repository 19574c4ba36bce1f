/*
 * Checks when the update timer runs and what it reports, without waiting out its intervals. The
 * tests read the countdown through the timer's own state and call the tick by hand, so a tick's
 * check, its signal and the new interval can be examined as soon as the call returns.
 */
#include "ui/options/UpdateTimer.h"

#include "support/ui/Widgets.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using cf::ui::UpdateTimer;

class UpdateTimerTest : public ::testing::Test {
protected:
    // The fixture, timer included, is constructed before this runs; the application exists before
    // a test body starts the timer.
    void SetUp() override { cf::test::Ensure_Qt_App(); }
    UpdateTimer timer;
};

TEST_F(UpdateTimerTest, FirstCheckAMinuteAfterEnabling) {
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(timer.interval(), 60000);
    timer.setEnabled(true);
    EXPECT_TRUE(timer.isActive());
    EXPECT_GT(timer.remainingTime(), 59000);
}

TEST_F(UpdateTimerTest, EnablingAnEnabledTimerKeepsItsCountdown) {
    timer.setEnabled(true);
    const int first = timer.remainingTime();
    QTest::qWait(60);
    timer.setEnabled(true);
    // A kept countdown has lost about 60 ms, say 60000 to 59940, below 59970; a restarted one
    // would read near 60000 and fail.
    EXPECT_LT(timer.remainingTime(), first - 30);

    // Disabled and enabled again: a full interval.
    timer.setEnabled(false);
    EXPECT_FALSE(timer.isActive());
    timer.setEnabled(true);
    EXPECT_GT(timer.remainingTime(), first - 30);
}

TEST_F(UpdateTimerTest, TickChecksWhileStoppedThenWaitsTwoHours) {
    int calls = 0;
    // Starts as true, so the false expected later can only come from the check having run.
    bool activeDuringCheck = true;
    timer.setCheck([&] {
        ++calls;
        activeDuringCheck = timer.isActive();
        return calls == 1;
    });
    std::vector<bool> outcomes;
    QObject::connect(&timer, &UpdateTimer::checked, [&](bool newer) { outcomes.push_back(newer); });

    timer.setEnabled(true);
    timer.Timer_UpdateTimer();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(activeDuringCheck);
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 7200000);
    EXPECT_GT(timer.remainingTime(), 7100000);

    // A second tick reports the new outcome; switching off and on waits a full two hours.
    timer.Timer_UpdateTimer();
    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    timer.setEnabled(false);
    timer.setEnabled(true);
    EXPECT_EQ(timer.interval(), 7200000);
}

TEST_F(UpdateTimerTest, ArmedExactlyWhenBothSwitchesAreOn) {
    cf::AppState st;
    // Bit 0 is the internet switch and bit 1 the update switch, so only 3 sets both.
    for (int mask = 0; mask < 4; ++mask) {
        st.InternetEnabled = mask & 1;
        st.UpdateCheckEnabled = mask & 2;
        timer.Arm(st);
        EXPECT_EQ(timer.isActive(), mask == 3) << mask;
    }
}

TEST_F(UpdateTimerTest, ATickWithoutACheckReportsNothingNew) {
    bool outcome = true;
    QObject::connect(&timer, &UpdateTimer::checked, [&](bool newer) { outcome = newer; });
    timer.Timer_UpdateTimer();
    EXPECT_FALSE(outcome);
    EXPECT_TRUE(timer.isActive());
}

} // namespace
