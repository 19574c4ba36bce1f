#pragma once
// Records the addresses a window asks to open instead of starting a browser.

#include "platform/UrlOpener.h"

#include <string>
#include <vector>

namespace cf::test {

class FakeUrlOpener : public platform::UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return platform::Is_Openable_Url(url);
    }
    std::vector<std::string> opened;
};

} // namespace cf::test
