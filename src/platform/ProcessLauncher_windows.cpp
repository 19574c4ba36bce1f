#include "platform/ProcessLauncher.h"

#include "platform/Wide_windows.h"

#include <shellapi.h>
#include <windows.h>

namespace cf::platform {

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
            Count_Until_Ended([process] {
                ::WaitForSingleObject(process, INFINITE);
                ::CloseHandle(process);
            });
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
