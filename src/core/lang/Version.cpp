#include "core/lang/Version.h"

#include "core/workspace/NumberRule.h"

#include <vector>

namespace cf {

namespace {

// Removes every character of code U+0020 or below at both ends.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20)
        --e;
    return s.substr(b, e - b);
}

// Splits UTF-8 text into characters: a lead byte with its continuation bytes is one character;
// a stray continuation byte counts as a character of its own.
std::vector<std::string_view> characters(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t n = 1;
        // Keeping continuation bytes with their lead byte lets a multi-byte separator take just
        // one position in Conv_Version.
        if (static_cast<unsigned char>(s[i]) >= 0xC0)
            while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80)
                ++n;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

} // namespace

int Conv_Version(std::string_view Ver_str) {
    const size_t space = Ver_str.find(' ');
    const std::string_view rest =
        trim(space == std::string_view::npos ? Ver_str : Ver_str.substr(space + 1));
    const auto chars = characters(rest);
    if (chars.size() < 5) return -1;
    std::string digits;
    // Index 1, the separator, is skipped: "VER. 2.003" leaves "2.003", which joins to "2003".
    for (size_t k : {0u, 2u, 3u, 4u})
        digits += chars[k];
    return Int_Or_Default(digits, -1);
}

bool Is_Newer_Version(std::string_view answer, std::string_view mine) {
    const std::string_view trimmed = trim(answer);
    if (trimmed.empty() || upperAscii(trimmed) == "VER. 0.000") return false;
    const int own = Conv_Version(mine);
    const int theirs = Conv_Version(trimmed);
    return own != -1 && theirs != -1 && theirs > own;
}

bool Is_Plain_Host(std::string_view host) {
    const size_t colon = host.find(':');
    // Without a colon this takes the whole text; a second colon falls into the port and is
    // rejected there.
    const std::string_view name = host.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '.' || name.front() == '-')
        return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!ok) return false;
    }
    if (colon == std::string_view::npos) return true;
    const std::string_view port = host.substr(colon + 1);
    // At most five digits keep value at 99999 or below, so it cannot overflow before the range
    // test.
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

std::string Download_Page_Url(const std::string& host) {
    if (!Is_Plain_Host(host)) return {};
    return "http://" + host + kDownloadPagePath + "#" + kDownloadPageFragment;
}

} // namespace cf
