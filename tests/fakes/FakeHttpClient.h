#pragma once
// Answers HTTP requests from a set text and records them, instead of using the network.

#include "platform/HttpClient.h"

#include <string>
#include <vector>

namespace cf::test {

class FakeHttpClient : public platform::HttpClient {
public:
    struct Request {
        std::string host;
        std::string path;
        platform::HttpQuery query;
    };

    std::string Get(const std::string& host, const std::string& path,
                    const platform::HttpQuery& query) override {
        requests.push_back({host, path, query});
        return answer;
    }

    std::string answer; // the body every request gets; empty stands for a failed request
    std::vector<Request> requests;
};

} // namespace cf::test
