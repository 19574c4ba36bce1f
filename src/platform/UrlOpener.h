#pragma once
// Opening a web address in the desktop's browser.

#include <string>

namespace cf::platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // Asks the desktop to open `url` in the default browser and returns at once. Only http and
    // https addresses, and file addresses of an absolute path (the user guide), without blanks
    // or control characters are opened; false for any other address and when the opener program
    // could not be started.
    virtual bool Open(const std::string& url) = 0;
};

// True for an address Open accepts: "http://" or "https://" (any letter case) followed by at
// least one character, or "file:///" followed by the path of a page ending in ".html"; none of
// its characters a blank or a control character.
bool Is_Openable_Url(const std::string& url);

// Starts the desktop's opener program (xdg-open) with the address as its one argument: no
// shell, in a session of its own, with no descriptors but the standard three. A thread of ours
// collects its exit status, so no zombie is left behind.
class XdgUrlOpener : public UrlOpener {
public:
    explicit XdgUrlOpener(std::string program = "xdg-open");
    bool Open(const std::string& url) override;

private:
    std::string program_;
};

} // namespace cf::platform
