/*
 * Joins four address fields with dots and splits an address back into four checked parts. The join
 * itself checks nothing.
 */
#include "core/update/IpAddress.h"

#include "core/workspace/NumberRule.h"

namespace cf {

namespace {
// Blanks and control characters, as a trim at both ends removes them.
bool isTrimmed(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && isTrimmed(s[b]))
        ++b;
    while (e > b && isTrimmed(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool octet(const std::string& part) {
    // The fallback 1000 lies outside the range, so text that is no number fails the same test.
    int32_t v = Int_Or_Default(part, 1000);
    return v >= 0 && v <= 255;
}
} // namespace

std::string Join_Ip(const std::array<std::string, 4>& f) {
    return f[0] + "." + f[1] + "." + f[2] + "." + f[3];
}

bool Valid_IP(const std::string& IP, std::string& ip1, std::string& ip2, std::string& ip3,
              std::string& ip4) {
    // Working on a copy lets IP be one of the output strings.
    std::string rest = trim(IP);
    std::string* heads[] = {&ip1, &ip2, &ip3};
    for (std::string* head : heads) {
        size_t dot = rest.find('.');
        // Parts not reached keep their old content: "10.1" sets ip1 to "10" and leaves the other
        // three untouched.
        if (dot == std::string::npos) return false;
        *head = trim(rest.substr(0, dot));
        rest = trim(rest.substr(dot + 1));
    }
    ip4 = rest;
    return octet(ip1) && octet(ip2) && octet(ip3) && octet(ip4);
}

} // namespace cf
