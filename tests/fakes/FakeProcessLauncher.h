#pragma once
// Records the programs a window starts instead of starting them.

#include "platform/ProcessLauncher.h"

#include <string>
#include <vector>

namespace cf::test {

class FakeProcessLauncher : public platform::ProcessLauncher {
public:
    struct Call {
        std::string program, parameters;
        int tipo;
    };
    platform::LaunchResult Start_Program(const std::string& program, const std::string& parameters,
                                         int tipo) override {
        calls.push_back({program, parameters, tipo});
        return next;
    }
    std::vector<Call> calls;
    // What every call answers; set outcome NotStarted and a reason to fake a failed start.
    platform::LaunchResult next{platform::LaunchResult::Outcome::Ended, {}, 4242, 1};
};

} // namespace cf::test
