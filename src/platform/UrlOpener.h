#pragma once
// Opening a web address in the desktop's browser.

#include <functional>
#include <memory>
#include <string>

namespace cf::platform {

// Told why an address could not be opened; called at most once per Open, possibly from another
// thread.
using UrlFailed = std::function<void(const std::string& reason)>;

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Asks the desktop to open `url` in the default browser and returns at once. Only http and
    // https addresses, and file addresses of a web page (the user guide), without blanks or
    // control characters are opened. False, after calling `failed`, for any other address and
    // when the opener program cannot be started; `failed` may also come later, when the opener
    // ends without having started a browser.
    virtual bool Open(const std::string& url, const UrlFailed& failed) = 0;
};

// True for an address Open accepts: "http://" or "https://" (any letter case) followed by at
// least one character, or "file:///" followed by the path of a page ending in ".html"; none of
// its characters a blank or a control character.
bool Is_Openable_Url(const std::string& url);

// Starts the desktop's opener program (xdg-open) with the address as its one argument: no
// shell, in a session of its own, with no descriptors but the standard three. A thread of ours
// collects its exit status, so no zombie is left behind, and reports an unsuccessful end within
// 20 s of the start (no browser found or started) through `failed`; nothing is reported once the
// opener is destroyed.
class XdgUrlOpener : public UrlOpener {
public:
    explicit XdgUrlOpener(std::string program = "xdg-open");
    ~XdgUrlOpener() override;
    XdgUrlOpener(const XdgUrlOpener&) = delete;
    XdgUrlOpener& operator=(const XdgUrlOpener&) = delete;
    bool Open(const std::string& url, const UrlFailed& failed) override;

private:
    struct Shared;
    std::string program_;
    std::shared_ptr<Shared> shared_;
};

// Windows: the shell's open (ShellExecuteW with the verb "open") of an address Open accepts;
// the shell's refusal comes back through `failed` at once.
class ShellUrlOpener : public UrlOpener {
public:
    bool Open(const std::string& url, const UrlFailed& failed) override;
};

} // namespace cf::platform
