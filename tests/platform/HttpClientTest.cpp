/*
 * Runs the curl HTTP client against a real socket on the loopback address and checks both the
 * bytes it sends and how it turns failures into an empty string. TinyServer listens on a free
 * port, serves one connection at a time on its own thread and stores each request head under a
 * mutex, where the test reads it back through requests(). A typical test starts the server with a
 * canned reply, points the client at host(), and compares the answer and the recorded requests.
 */
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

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

namespace {

using cf::platform::CurlHttpClient;
using cf::platform::HttpLimits;

// A one-thread HTTP server on 127.0.0.1 that records each request head and sends a fixed
// reply, or holds the connection without a word when `reply` is empty.
class TinyServer {
public:
    explicit TinyServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The port is left at 0, so the system picks a free one, and getsockname below reads back
        // which.
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 4);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // listen has already run, so a client may connect at once and waits in the queue until the
        // thread accepts it.
        thread_ = std::thread([this] { run(); });
    }
    ~TinyServer() {
        // The thread must have ended before the socket is closed, as it polls fd_ until it sees
        // stop_.
        stop_ = true;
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
            // Waits in slices of 20 ms so that stop_ is noticed soon; without the time limit the
            // destructor's join could block for good.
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
            while (head.find("\r\n\r\n") == std::string::npos && wait_readable(c)) {
                const ssize_t n = read(c, buf, sizeof buf);
                if (n <= 0) break;
                head.append(buf, static_cast<size_t>(n));
            }
            {
                // Stored before the reply goes out, so a client that has its answer finds its
                // request in requests(). A connection that closes without sending anything is
                // stored as an empty head and counts as well.
                std::lock_guard<std::mutex> lock(mutex_);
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

std::string reply(const std::string& status, const std::string& body) {
    return "HTTP/1.0 " + status +
           "\r\nContent-Type: text/html\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

// A port on 127.0.0.1 where nobody listens.
int closed_port() {
    // Binding to port 0 yields a number the system considers free; with no listen and the socket
    // closed, a connection to it is refused.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

TEST(HttpClient, VersionQueryOnTheWire) {
    TinyServer server(reply("200 OK", "VER. 2.004"));
    CurlHttpClient http;
    EXPECT_EQ(cf::platform::Query_Latest_Version(http, server.host(), "CF40718"), "VER. 2.004");

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    EXPECT_EQ(r.substr(0, r.find("\r\n")),
              "GET /home/download/GetversionSW.asp?nomesw=CF40718 HTTP/1.0");
    EXPECT_NE(r.find("\r\nAccept: "
                     "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8\r\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("\r\nUser-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("\r\nHost: " + server.host() + "\r\n"), std::string::npos) << r;
    EXPECT_EQ(r.find("Cookie"), std::string::npos) << r;
}

TEST(HttpClient, QueryValuesAreEncoded) {
    TinyServer server(reply("200 OK", "x"));
    CurlHttpClient http;
    // The blank becomes +, the & becomes %26 and the = becomes %3d; sent raw, the & would start a
    // second parameter.
    http.Get(server.host(), "/p", {{"nomesw", "A B&C=D"}});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "GET /p?nomesw=A+B%26C%3dD HTTP/1.0");
}

TEST(HttpClient, EveryFailureIsAnEmptyAnswer) {
    struct Case {
        const char* what;
        std::string reply;
    };
    // The first three replies carry a plausible version text, so the status has to decide, not the
    // body. The two long ones differ in whether Content-Length announces the 5000 bytes; without
    // it the client has to count what arrives.
    const Case cases[] = {
        {"not found", reply("404 Not Found", "VER. 2.004")},
        {"server error", reply("500 Internal Server Error", "VER. 2.004")},
        {"redirect not followed", "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:1/\r\n"
                                  "Content-Length: 10\r\n\r\nVER. 2.004"},
        {"body over the cap", reply("200 OK", std::string(5000, 'x'))},
        {"body over the cap without a length", "HTTP/1.0 200 OK\r\n\r\n" + std::string(5000, 'x')},
        {"not http at all", "garbage\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TinyServer server(c.reply);
        CurlHttpClient http;
        EXPECT_EQ(cf::platform::Query_Latest_Version(http, server.host(), "CF40718"), "") << c.what;
        EXPECT_EQ(server.requests().size(), 1u) << c.what;
    }
}

TEST(HttpClient, ClosedPortIsAnEmptyAnswer) {
    CurlHttpClient http;
    EXPECT_EQ(cf::platform::Query_Latest_Version(http, "127.0.0.1:" + std::to_string(closed_port()),
                                                 "CF40718"),
              "");
}

TEST(HttpClient, SilentServerIsBoundedByTheTimeOut) {
    TinyServer server(""); // accepts, reads the request, never answers
    HttpLimits limits;
    limits.totalTimeoutMs = 300;
    CurlHttpClient http(limits);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cf::platform::Query_Latest_Version(http, server.host(), "CF40718"), "");
    // The request gives up on its own; without the bound it would wait for the server forever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The request did arrive, so the empty answer came from the time limit and not from a failed
    // connection.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST(HttpClient, NoHostOrAHostThatIsNotPlainSendsNothing) {
    TinyServer server(reply("200 OK", "VER. 2.004"));
    CurlHttpClient http;
    EXPECT_EQ(cf::platform::Query_Latest_Version(http, "", "CF40718"), "");
    // The first three contain the server's real address: pasted into a URL, they would turn the
    // path into part of a query, split off a user name or lose the path in a fragment, and the
    // server would record a request.
    for (const std::string& host : {server.host() + "/other?x=", "user@" + server.host(),
                                    server.host() + "#f", std::string("127.0.0.1:") + "0"})
        EXPECT_EQ(http.Get(host, "/home/download/GetversionSW.asp", {}), "") << host;
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
