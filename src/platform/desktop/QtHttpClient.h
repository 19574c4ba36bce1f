#pragma once
// The version query's HTTP GET through Qt Network. Blocks the calling thread, which must be the
// thread of a running Qt application, while it runs its own event loop.

#include "platform/HttpClient.h"

namespace cf::platform {

// No proxy, no cookies, no redirects followed, plain http only; the headers Accept and
// User-Agent of HttpClient. Qt's HTTP stack always speaks HTTP/1.1.
class QtHttpClient : public HttpClient {
public:
    explicit QtHttpClient(HttpLimits limits = {});
    std::string Get(const std::string& host, const std::string& path,
                    const HttpQuery& query) override;

private:
    HttpLimits limits_;
};

} // namespace cf::platform
