#pragma once
// Plain HTTP GET for the version query. Every failure gives an empty answer: callers treat an
// empty answer as "nothing to report" and never show an error for it.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace cf::platform {

using HttpQuery = std::vector<std::pair<std::string, std::string>>;

class HttpClient {
public:
    virtual ~HttpClient() = default;

    // One GET of http://host/path?key=value&... (values URL-encoded). `host` is a plain host name
    // or address with an optional ":port"; anything else, or an empty host, sends nothing.
    // Returns the body of a 2xx answer, or an empty text on any failure.
    virtual std::string Get(const std::string& host, const std::string& path,
                            const HttpQuery& query) = 0;
};

// Bounds of one request: it runs on the window's thread and blocks it while it lasts.
struct HttpLimits {
    long totalTimeoutMs = 8000; // name lookup, connection and answer together
    size_t maxBodyBytes = 4096; // a longer body is a failure
};

// The request headers of the version query, as the configurator has always sent them.
inline constexpr char kHttpAccept[] =
    "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr char kHttpUserAgent[] = "Mozilla/3.0 (compatible; Indy Library)";

// The version query: GET /home/download/GetversionSW.asp?nomesw=<softwareCode> on `host`.
// An empty host makes no request and gives an empty answer.
std::string Query_Latest_Version(HttpClient& http, const std::string& host,
                                 const std::string& softwareCode);

} // namespace cf::platform
