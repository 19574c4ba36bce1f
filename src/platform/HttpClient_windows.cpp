#include "platform/HttpClient.h"

namespace cf::platform {

// libcurl is not built for Windows here: until the client moves to Qt Network, the Windows
// build asks nothing and so reports no newer version.
CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {}

std::string CurlHttpClient::Get(const std::string& host, const std::string& path,
                                const HttpQuery& query) {
    (void)host;
    (void)path;
    (void)query;
    return {};
}

std::string Query_Latest_Version(HttpClient& http, const std::string& host,
                                 const std::string& softwareCode) {
    (void)http;
    (void)host;
    (void)softwareCode;
    return {};
}

} // namespace cf::platform
