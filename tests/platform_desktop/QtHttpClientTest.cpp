/*
 * Drives QtHttpClient over real loopback connections and checks both sides: the string the caller
 * gets and the requests the fake server recorded. Most tests start a server with one canned reply,
 * run a query against its host() and then read requests(). Failures have a single form here, the
 * empty string, so the request count is what tells a refused host from a bad reply or a time-out.
 */
#include "platform/desktop/QtHttpClient.h"

#include "fakes/FakeHttpServer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using cf::platform::HttpLimits;
using cf::platform::QtHttpClient;
using cf::test::Closed_Port;
using cf::test::FakeHttpServer;
using cf::test::Http_Reply;

// The client runs Qt's event loop, which needs an application object.
class HttpClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps references to argc and argv, so they are static and outlive this
        // call. The instance() check matters because Qt allows one application object per process;
        // this one is kept until the process ends.
        static int argc = 1;
        static char name[] = "test_platform_desktop";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app_ = new QCoreApplication(argc, argv);
    }
    static inline QCoreApplication* app_ = nullptr;
};

TEST_F(HttpClient, VersionQueryOnTheWire) {
    FakeHttpServer server(Http_Reply("200 OK", "VER. 2.004"));
    QtHttpClient http;
    EXPECT_EQ(cf::platform::Query_Latest_Version(http, server.host(), "CF40718"), "VER. 2.004");

    const auto requests = server.requests();
    // ASSERT, not EXPECT: the test must stop here when nothing was recorded, since requests[0]
    // would then be out of range.
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    EXPECT_EQ(r.substr(0, r.find("\r\n")),
              "GET /home/download/GetversionSW.asp?nomesw=CF40718 HTTP/1.1"); // Qt's only version
    // The CRLF on both sides pins the whole header line, so a longer value or a name that merely
    // ends in "Accept" does not match.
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

TEST_F(HttpClient, QueryValuesAreEncoded) {
    FakeHttpServer server(Http_Reply("200 OK", "x"));
    QtHttpClient http;
    // Space, & and = inside the value become %20, %26 and %3D; left raw, "A B&C=D" would split
    // into a second parameter C with the value D.
    http.Get(server.host(), "/p", {{"nomesw", "A B&C=D"}});
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "GET /p?nomesw=A%20B%26C%3DD HTTP/1.1");
}

TEST_F(HttpClient, EveryFailureIsAnEmptyAnswer) {
    struct Case {
        const char* what;
        std::string reply;
    };
    // The first three replies carry a well-formed version as their body, so a client that ignored
    // the status would return it and fail the case. The two 5000-byte bodies differ in whether a
    // length is announced up front.
    const Case cases[] = {
        {"not found", Http_Reply("404 Not Found", "VER. 2.004")},
        {"server error", Http_Reply("500 Internal Server Error", "VER. 2.004")},
        {"redirect not followed", "HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:1/\r\n"
                                  "Content-Length: 10\r\n\r\nVER. 2.004"},
        {"body over the cap", Http_Reply("200 OK", std::string(5000, 'x'))},
        {"body over the cap without a length", "HTTP/1.0 200 OK\r\n\r\n" + std::string(5000, 'x')},
        {"not http at all", "garbage\r\n\r\n"},
    };
    for (const Case& c : cases) {
        // A new server for each case keeps its request count separate.
        FakeHttpServer server(c.reply);
        QtHttpClient http;
        EXPECT_EQ(cf::platform::Query_Latest_Version(http, server.host(), "CF40718"), "") << c.what;
        // Qt sends a GET again when the connection closes without a reply.
        EXPECT_GE(server.requests().size(), 1u) << c.what;
    }
}

TEST_F(HttpClient, ClosedPortIsAnEmptyAnswer) {
    QtHttpClient http;
    EXPECT_EQ(cf::platform::Query_Latest_Version(http, "127.0.0.1:" + std::to_string(Closed_Port()),
                                                 "CF40718"),
              "");
}

TEST_F(HttpClient, SilentServerIsBoundedByTheTimeOut) {
    FakeHttpServer server(""); // accepts, reads the request, never answers
    HttpLimits limits;
    // 300 ms against the 10 s checked below leaves wide room for a slow machine.
    limits.totalTimeoutMs = 300;
    QtHttpClient http(limits);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(cf::platform::Query_Latest_Version(http, server.host(), "CF40718"), "");
    // The request gives up on its own; without the bound it would wait for the server forever.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // The request did arrive, so the empty answer comes from the wait and not from a failed
    // connection.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpClient, NoHostOrAHostThatIsNotPlainSendsNothing) {
    FakeHttpServer server(Http_Reply("200 OK", "VER. 2.004"));
    QtHttpClient http;
    EXPECT_EQ(cf::platform::Query_Latest_Version(http, "", "CF40718"), "");
    // Pasted into a URL, these would turn the path into a query value, add a user name, or push
    // the path into the fragment. The last one has port 0.
    for (const std::string& host : {server.host() + "/other?x=", "user@" + server.host(),
                                    server.host() + "#f", std::string("127.0.0.1:") + "0"})
        EXPECT_EQ(http.Get(host, "/home/download/GetversionSW.asp", {}), "") << host;
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
