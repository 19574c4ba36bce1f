/*
 * Gives HTTP client tests a real socket to talk to. The constructor binds and listens before it
 * starts the thread, so a client may connect as soon as the object exists. The thread serves one
 * connection at a time: it collects the head, stores it under the mutex, replies and closes. The
 * destructor sets a stop flag that each waiting loop checks, then joins. Two helpers build a reply
 * and find a port that refuses connections.
 */
#pragma once
// A one-thread HTTP server on 127.0.0.1 for the HTTP client's tests: it records each request
// head and sends a fixed reply, or holds the connection without a word when the reply is empty.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cf::test {

class FakeHttpServer {
public:
    explicit FakeHttpServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // sin_port stays 0, so the system picks a free port; getsockname below reads back which
        // one.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~FakeHttpServer() {
        stop_ = true;
        // Join before closing: the thread still polls and accepts on fd_ until it ends.
        thread_.join();
        close(fd_);
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    bool wait_readable(int fd) {
        while (!stop_) {
            // The 20 ms time-out lets the loop look at stop_ again even when no data comes.
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void run() {
        while (wait_readable(fd_)) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            std::string head;
            char buf[512];
            // Searches the whole head each time, since the blank line that ends it may be split
            // between two reads.
            while (head.find("\r\n\r\n") == std::string::npos && wait_readable(c)) {
                const ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Stored before the reply goes out, so a client that has its answer finds its
                // request in requests().
                requests_.push_back(head);
            }
            if (reply_.empty()) {
                while (!stop_)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            } else {
                (void)!write(c, reply_.data(), reply_.size());
            }
            close(c);
        }
    }

    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// An HTTP/1.0 reply with `status` ("200 OK") and `body`.
inline std::string Http_Reply(const std::string& status, const std::string& body) {
    // Content-Length counts bytes: the body "hi" gives 2.
    return "HTTP/1.0 " + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// A port on 127.0.0.1 where nobody listens.
inline int Closed_Port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bound but never listening; once closed, the number is left without a listener.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

} // namespace cf::test
