#pragma once
// Records the addresses a window asks to open instead of starting a browser, and fails them
// on request.

#include "platform/UrlOpener.h"

#include <string>
#include <vector>

namespace cf::test {

class FakeUrlOpener : public platform::UrlOpener {
public:
    bool Open(const std::string& url, const platform::UrlFailed& failed) override {
        opened.push_back(url);
        std::string reason = !platform::Is_Openable_Url(url) ? "it is not a web address" : failWith;
        if (reason.empty()) return true;
        if (failed) failed(reason);
        return false;
    }
    std::vector<std::string> opened;
    std::string failWith; // when set, every address fails with this reason
};

} // namespace cf::test
