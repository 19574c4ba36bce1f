#include "platform/ProcessLauncher.h"

#include "platform/Wide_windows.h"

#include <atomic>
#include <shellapi.h>
#include <thread>
#include <windows.h>

namespace cf::platform {

struct LeftRunning {
    std::atomic<int> count{0};
};

WindowsProcessLauncher::WindowsProcessLauncher(WaitLimits limits)
    : limits_(limits), left_(std::make_shared<LeftRunning>()) {}

int WindowsProcessLauncher::Left_Running() const {
    return left_->count.load();
}

LaunchResult WindowsProcessLauncher::Start_Program(const std::string& program,
                                                   const std::string& parameters, int tipo) {
    LaunchResult result;
    HANDLE event = ::CreateEventW(nullptr, FALSE, FALSE, L"HandleCed");

    const std::wstring file = To_Wide(program);
    const std::wstring params = To_Wide(parameters);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.hwnd = nullptr;
    info.lpVerb = nullptr; // the default verb
    info.lpFile = file.c_str();
    info.lpParameters = params.empty() ? nullptr : params.c_str();
    info.lpDirectory = nullptr; // the updater inherits our current folder
    info.nShow = tipo == 0 ? SW_SHOWNORMAL : SW_HIDE;
    const BOOL started = ::ShellExecuteExW(&info);
    const DWORD startError = started ? 0 : ::GetLastError();
    if (event) ::ResetEvent(event);
    if (!started || !info.hProcess) {
        result.reason = started ? "the program was handed to another one and has no process"
                                : Error_Text(startError);
        if (info.hProcess) ::CloseHandle(info.hProcess);
        if (event) ::CloseHandle(event);
        return result;
    }
    HANDLE process = info.hProcess;
    result.pid = static_cast<int>(::GetProcessId(process));

    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        DWORD code = 0;
        if (!::GetExitCodeProcess(process, &code)) {
            result.outcome = LaunchResult::Outcome::Ended; // unreadable: ended, as the bound says
            break;
        }
        if (code != STILL_ACTIVE) {
            result.outcome = LaunchResult::Outcome::Ended;
            result.exitCode = static_cast<int>(code);
            break;
        }
        if (::GetTickCount64() - start >= static_cast<ULONGLONG>(limits_.bound.count())) {
            result.outcome = LaunchResult::Outcome::StillRunning;
            std::shared_ptr<LeftRunning> left = left_;
            left->count.fetch_add(1);
            std::thread([process, left] {
                ::WaitForSingleObject(process, INFINITE);
                ::CloseHandle(process);
                left->count.fetch_sub(1);
            }).detach();
            process = nullptr;
            break;
        }
        ++result.polls;
        const DWORD ms = static_cast<DWORD>(limits_.poll.count());
        if (event)
            ::WaitForSingleObject(event, ms);
        else
            ::Sleep(ms);
    }
    if (process) ::CloseHandle(process);
    if (event) ::CloseHandle(event);
    return result;
}

} // namespace cf::platform
