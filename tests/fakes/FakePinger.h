#pragma once
// A pinger whose replies a test queues; the last one repeats once the queue is down to it.

#include "platform/Pinger.h"

#include <deque>
#include <string>
#include <vector>

namespace cf::test {

class FakePinger : public platform::Pinger {
public:
    cf::EchoReply Echo(const std::string& host, const std::string& data) override {
        hosts.push_back(host);
        datas.push_back(data);
        if (replies.empty()) return {true, 0, {}};
        cf::EchoReply r = replies.front();
        if (replies.size() > 1) replies.pop_front();
        return r;
    }
    static cf::EchoReply answered() { return {true, 64, {}}; }
    static cf::EchoReply silent() { return {true, 0, {}}; }
    static cf::EchoReply unsendable() { return {false, 0, "cannot resolve"}; }
    static cf::EchoReply refused() {
        cf::EchoReply r{false, 0, "ICMP not permitted"};
        r.NotPermitted = true;
        return r;
    }

    std::deque<cf::EchoReply> replies;
    std::vector<std::string> hosts, datas;
};

} // namespace cf::test
