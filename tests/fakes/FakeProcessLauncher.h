#pragma once
// Records the programs a window starts instead of starting them.

#include "platform/ProcessLauncher.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace cf::test {

class FakeProcessLauncher : public platform::ProcessLauncher {
public:
    struct Call {
        std::string program, parameters;
        int tipo;
    };
    // Runs on the thread the window waits on; with `hold` set it returns only after Release()
    // (or after ten seconds, so that a test that forgets cannot hang).
    platform::LaunchResult Start_Program(const std::string& program, const std::string& parameters,
                                         int tipo) override {
        std::unique_lock<std::mutex> lock(mutex_);
        calls.push_back({program, parameters, tipo});
        if (hold) released_.wait_for(lock, std::chrono::seconds(10), [this] { return !hold; });
        return next;
    }
    int Left_Running() const override { return left; }

    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            hold = false;
        }
        released_.notify_all();
    }

    std::vector<Call> calls;
    // What every call answers; set outcome NotStarted and a reason to fake a failed start.
    platform::LaunchResult next = [] {
        platform::LaunchResult r;
        r.outcome = platform::LaunchResult::Outcome::Ended;
        r.pid = 4242;
        r.polls = 1;
        r.exitCode = 0;
        return r;
    }();
    bool hold = false;
    int left = 0; // updaters left running, as the launcher would count them

private:
    std::mutex mutex_;
    std::condition_variable released_;
};

} // namespace cf::test
