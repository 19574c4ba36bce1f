/*
 * Fetches a short text over plain HTTP with libcurl. Get checks the host and path, has build_url
 * assemble the address, then runs one blocking transfer whose chunks write_body gathers in a Body
 * on Get's stack. That text is handed out only once the transfer and the status code have both
 * passed. Query_Latest_Version is a thin caller that works through the HttpClient interface, so
 * another client can stand in for the curl one.
 */
#include "platform/HttpClient.h"

#include "core/lang/Version.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace cf::platform {

namespace {

// libcurl's global set-up has to come before the first handle; the once flag lets any number of
// clients be constructed, also from several threads.
void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Shared between Get and write_body during one transfer. The cap must be set first: with the
// default 0 any non-empty chunk is refused.
struct Body {
    std::string text;
    size_t cap = 0;
    bool tooLong = false;
};

// libcurl calls this once per chunk, so the limit applies to the running sum and is tested before
// appending. With a cap of 4096 and 4000 bytes held, a chunk of 96 is taken and one of 97 ends the
// transfer.
size_t write_body(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const size_t n = size * count;
    if (body->text.size() + n > body->cap) {
        body->tooLong = true;
        return 0; // makes curl stop with a write error
    }
    body->text.append(data, n);
    return n;
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
// Strings that libcurl allocates must go back through curl_free, not delete.
struct StrDeleter {
    void operator()(char* s) const { curl_free(s); }
};

// http://host/path?query, or an empty text when the parts do not make a valid address.
std::string build_url(const std::string& host, const std::string& path, const HttpQuery& query) {
    std::unique_ptr<CURLU, UrlDeleter> u(curl_url());
    if (!u) return {};
    const std::string base = "http://" + host + "/";
    if (curl_url_set(u.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return {};
    if (curl_url_set(u.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK) return {};
    for (const auto& [key, value] : query) {
        // The append flag puts "&" between pairs, and the encoding leaves the first "=" alone: key
        // "a" with value "x&y" becomes a=x%26y.
        const std::string part = key + "=" + value;
        if (curl_url_set(u.get(), CURLUPART_QUERY, part.c_str(),
                         CURLU_APPENDQUERY | CURLU_URLENCODE) != CURLUE_OK)
            return {};
    }
    char* raw = nullptr;
    if (curl_url_get(u.get(), CURLUPART_URL, &raw, 0) != CURLUE_OK) return {};
    std::unique_ptr<char, StrDeleter> url(raw);
    return url.get();
}

} // namespace

CurlHttpClient::CurlHttpClient(HttpLimits limits) : limits_(limits) {
    global_init();
}

std::string CurlHttpClient::Get(const std::string& host, const std::string& path,
                                const HttpQuery& query) {
    // The host is pasted into the URL text, so it is checked before that; a "/" or "@" in it would
    // shift the URL's parts.
    if (!Is_Plain_Host(host) || path.empty() || path.front() != '/') return {};
    const std::string url = build_url(host, path, query);
    if (url.empty()) return {};

    std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) return {};
    // libcurl keeps only a pointer to this list, so it must live until the transfer is over.
    std::unique_ptr<curl_slist, ListDeleter> headers(
        curl_slist_append(nullptr, (std::string("Accept: ") + kAccept).c_str()));
    if (!headers) return {};

    Body body;
    body.cap = limits_.maxBodyBytes;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(c, CURLOPT_PROXY, ""); // no proxy, also none from the environment
    curl_easy_setopt(c, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    // This refuses a body whose announced length is too big; write_body catches one that comes
    // without a length.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);

    if (curl_easy_perform(c) != CURLE_OK || body.tooLong) return {};
    long status = 0;
    if (curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) return {};
    // An error page such as a 404 is still a completed transfer for libcurl, and a redirect ends
    // here too because it is not followed.
    if (status < 200 || status > 299) return {};
    return body.text;
}

std::string Query_Latest_Version(HttpClient& http, const std::string& host,
                                 const std::string& softwareCode) {
    if (host.empty()) return {};
    return http.Get(host, kVersionQueryPath, {{kVersionQueryKey, softwareCode}});
}

} // namespace cf::platform
