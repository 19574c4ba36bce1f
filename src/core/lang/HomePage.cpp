#include "core/lang/HomePage.h"

#include "core/lang/Version.h"

namespace cf {

std::string Home_Page_Url(const std::string& host, const std::string& softwareCode) {
    if (!Is_Plain_Host(host)) return {};
    return "http://" + host + kHomePagePath + "?" + kHomePageQueryKey + "=" + softwareCode;
}

} // namespace cf
