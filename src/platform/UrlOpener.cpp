#include "platform/UrlOpener.h"

namespace cf::platform {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

bool Is_Openable_Url(const std::string& url) {
    const bool file = startsWithNoCase(url, "file:///"); // a local page, by its absolute path
    size_t scheme = startsWithNoCase(url, "http://")    ? 7
                    : startsWithNoCase(url, "https://") ? 8
                    : file                              ? 8
                                                        : 0;
    if (scheme == 0 || url.size() <= scheme) return false;
    // Of local files only web pages: the opener must not start a program or a desktop entry.
    if (file &&
        (url.size() <= scheme + 5 || !startsWithNoCase(url.substr(url.size() - 5), ".html")))
        return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    return true;
}

} // namespace cf::platform
