// What every system's launcher shares: the count of the programs it left running.
#include "platform/ProcessLauncher.h"

#include <atomic>
#include <thread>
#include <utility>

namespace cf::platform {

// Held through shared_ptr by the launcher and by each reaping thread, so a thread can still count
// down after the launcher is gone.
struct LeftRunning {
    std::atomic<int> count{0};
};

SystemProcessLauncher::SystemProcessLauncher(WaitLimits limits)
    : limits_(limits), left_(std::make_shared<LeftRunning>()) {}

int SystemProcessLauncher::Left_Running() const {
    return left_->count.load();
}

void SystemProcessLauncher::Count_Until_Ended(std::function<void()> waitForEnd) {
    std::shared_ptr<LeftRunning> left = left_;
    left->count.fetch_add(1);
    std::thread([left, wait = std::move(waitForEnd)] {
        wait();
        left->count.fetch_sub(1);
    }).detach();
}

} // namespace cf::platform
