/*
 * Passes the version query to the HttpClient it is given; an unset host returns before any
 * request.
 */
#include "platform/HttpClient.h"

#include "core/lang/Version.h"

namespace cf::platform {

std::string Query_Latest_Version(HttpClient& http, const std::string& host,
                                 const std::string& softwareCode) {
    if (host.empty()) return {};
    return http.Get(host, kVersionQueryPath, {{kVersionQueryKey, softwareCode}});
}

} // namespace cf::platform
