/*
 * Plays a one-client TCP server on a background thread, while the test thread reads its address
 * through Source() and its byte count through Received(). The two threads share the atomics stop_
 * and received_, and the destructor ends the thread before it closes the listening socket.
 */
#pragma once
// A TCP gateway on 127.0.0.1 for the listening tests.

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace cf::test {

// A TCP gateway on 127.0.0.1: sends `text` to its first client, then closes the connection or,
// when `hold`, keeps it open until the test ends. Records what the client sends.
class GatewayStandIn {
public:
    GatewayStandIn(std::string text, bool hold) : text_(std::move(text)), hold_(hold) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port stays 0, so the kernel picks a free one, and getsockname reads it back for
        // Source().
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd_, 1) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            ADD_FAILURE() << "no server socket";
        port_ = ntohs(a.sin_port);
        // Started after listen(), so a client can connect as soon as the constructor returns.
        thread_ = std::thread([this] { Serve(); });
    }
    ~GatewayStandIn() {
        // Must come before join(): the loops in Wait() and Serve() look at it between polls of 20
        // ms.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Source() const { return "tcp:127.0.0.1:" + std::to_string(port_); }
    size_t Received() const { return received_; }

private:
    bool Wait(int fd) {
        // 500 polls of 20 ms give a client about 10 s to connect.
        for (int i = 0; i < 500 && !stop_; ++i) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void Serve() {
        if (!Wait(fd_)) return;
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        (void)!::write(c, text_.data(), text_.size());
        // Client bytes are counted only in this loop, so without hold_ Received() stays 0.
        while (hold_ && !stop_) {
            pollfd p{c, POLLIN, 0};
            char buf[256];
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(c, buf, sizeof buf);
            if (n <= 0) break;
            received_ += size_t(n);
        }
        ::close(c);
    }

    std::string text_;
    bool hold_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<size_t> received_{0};
    std::thread thread_;
};

} // namespace cf::test
