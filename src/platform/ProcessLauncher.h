#pragma once
// Starting an updater program and waiting, for a bounded time, until it ends.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace cf::platform {

// How long Start_Program waits for the program it started and how often it looks. Tests pass
// shorter values; the program uses these.
struct WaitLimits {
    std::chrono::milliseconds bound{150000};
    std::chrono::milliseconds poll{10};
};

struct LaunchResult {
    enum class Outcome {
        NotStarted,   // `reason` says why
        Ended,        // the program ended within the bound
        StillRunning, // the bound was reached; the program goes on running
    };
    Outcome outcome = Outcome::NotStarted;
    std::string reason;
    int pid = -1;
    int polls = 0; // waits made between looks at the program
    // How an ended program ended: its exit status, or the signal that ended it; both unknown
    // (-1 and 0) when the status could not be read or the program has not ended.
    int exitCode = -1;
    int exitSignal = 0;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // Starts `program` with `parameters` split into arguments as a Windows program splits its
    // command line, and waits until it ends or the bound is reached. The program inherits the
    // current folder and the environment. `tipo` 0 asks for a normal window, any other value for
    // a hidden one; a desktop without that notion ignores it.
    virtual LaunchResult Start_Program(const std::string& program, const std::string& parameters,
                                       int tipo) = 0;

    // Programs left running at the bound that have not ended yet. Safe to call from any thread.
    virtual int Left_Running() const { return 0; }
};

// What every system's launcher keeps: the limits of the wait, and the count of the programs left
// running at the bound (ProcessLauncher.cpp).
class SystemProcessLauncher : public ProcessLauncher {
public:
    int Left_Running() const override;

protected:
    explicit SystemProcessLauncher(WaitLimits limits);
    // Counts a program left running at the bound until `waitForEnd`, run on a thread of ours,
    // returns.
    void Count_Until_Ended(std::function<void()> waitForEnd);

    WaitLimits limits_;

private:
    std::shared_ptr<struct LeftRunning> left_;
};

// posix_spawn, never a shell. A file that starts with "MZ" (a Windows program) is started
// through `wine` when that is on PATH. The wait looks at the program at least every poll
// period and ends as soon as it exits. A program still running at the bound is left running;
// a thread of ours collects its exit status when it ends, so no zombie is left behind.
// Start_Program may run on a thread other than the caller of Left_Running.
class PosixProcessLauncher : public SystemProcessLauncher {
public:
    explicit PosixProcessLauncher(WaitLimits limits = {}) : SystemProcessLauncher(limits) {}
    LaunchResult Start_Program(const std::string& program, const std::string& parameters,
                               int tipo) override;
};

// Windows: the program is started through the shell's execute call (ShellExecuteExW, the default
// verb, the parameters as they stand: the program splits them itself), shown normally for `tipo`
// 0 and hidden otherwise. The named event "HandleCed" (auto-reset, made or opened before the start
// and reset after it) paces the wait: each pass reads the exit code, and the program has ended
// when it is not 259 (still active); otherwise the pass waits on the event for at most the poll
// period. A program still running at the bound is left running; a thread of ours waits on its
// handle so that Left_Running counts it until it ends.
class WindowsProcessLauncher : public SystemProcessLauncher {
public:
    explicit WindowsProcessLauncher(WaitLimits limits = {}) : SystemProcessLauncher(limits) {}
    LaunchResult Start_Program(const std::string& program, const std::string& parameters,
                               int tipo) override;
};

// True when the file starts with the two bytes "MZ".
bool Is_Windows_Program(const std::string& path);

// The full path of an executable `name` found in the folders of PATH, or an empty text.
std::string Find_On_Path(const std::string& name);

} // namespace cf::platform
