// The HTTP client against a scripted server on 127.0.0.1, each request made
// on a worker thread as the program makes them: what reaches the server, the
// statuses, every way a request fails (refused, unknown host, stall, a
// connection closed early, a reply over the limit with and without its
// length), the certificate checks over https, the addresses it refuses to
// ask, and a cancel from another thread.
#include "platform/HttpClient.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <chrono>
#include <future>
#include <thread>

#include "support/LocalHttpServer.h"
#include "support/QtApp.h"
#include "support/Watchdog.h"

namespace {

using platform::HttpClient;
using platform::HttpError;
using platform::HttpReply;
using platform::HttpRequest;
using testing_support::HttpScript;
using testing_support::LocalHttpServer;

// The request runs on its own thread, which is joined before returning, so the captured reply
// reference stays valid.
HttpReply PerformOnWorker(HttpClient& client, const HttpRequest& request) {
    HttpReply reply;
    std::thread worker([&] { reply = client.Perform(request); });
    worker.join();
    return reply;
}

// The body is 19 bytes, and replies are capped at 1024 bytes.
HttpRequest Post(const std::string& url, int timeoutMs = 2000) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = "app_key=k&version=1";
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    request.timeoutMs = timeoutMs;
    request.maxReplyBytes = 1024;
    return request;
}

// A port on which nothing listens any more.
int ClosedPort() {
    QTcpServer probe;
    // Port 0 lets the system pick a free port. Closing the server leaves nothing listening, so a
    // connection there is refused.
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::EnsureApp(); }
    testing_support::Watchdog watchdog{std::chrono::seconds(60), "http client"};
};

TEST_F(HttpClientTest, PostsTheBodyAndHeadersAndReturnsTheAnswer) {
    LocalHttpServer server;
    server.AnswerAll({.status = 200, .body = R"({"version":"0108"})"});
    HttpClient client;
    const HttpReply reply = PerformOnWorker(client, Post(server.Url("/api/updates")));
    EXPECT_EQ(reply.error, HttpError::kNone) << reply.detail;
    EXPECT_TRUE(reply.Ok());
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, R"({"version":"0108"})");
    ASSERT_EQ(server.Requests().size(), 1u);
    const auto seen = server.Requests()[0];
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.path, "/api/updates");
    EXPECT_EQ(seen.body, "app_key=k&version=1");
    // The server sees lower-case header names. "19" is the length of the body Post sets.
    EXPECT_EQ(seen.headers.at("content-length"), "19");
    EXPECT_EQ(seen.headers.at("content-type"), "application/x-www-form-urlencoded");
}

// A status outside 2xx is no success, even with a JSON body; its body is
// still handed back for the trace.
TEST_F(HttpClientTest, StatusesOutside2xxAreNoSuccess) {
    struct Case {
        int status;
        bool ok;
    };
    for (const Case& c : {Case{200, true}, Case{204, true}, Case{301, false}, Case{404, false},
                          Case{500, false}, Case{503, false}}) {
        LocalHttpServer server;
        // Every status carries a Location header. A client that followed redirects would open a
        // second connection, which Connections() would count.
        server.AnswerAll({.status = c.status,
                          .headers = {{"Location", "https://127.0.0.1:1/"}},
                          .body = R"({"version":"9999"})"});
        HttpClient client;
        const HttpReply reply = PerformOnWorker(client, Post(server.Url("/")));
        EXPECT_EQ(reply.status, c.status) << c.status << " " << reply.detail;
        EXPECT_EQ(reply.Ok(), c.ok) << c.status;
        EXPECT_EQ(server.Connections(), 1) << "a redirect was followed: " << c.status;
    }
}

TEST_F(HttpClientTest, EachFailureIsReportedAsSuch) {
    // 5000 bytes is well over the 1024-byte reply cap.
    const std::string big(5000, 'x');
    struct Case {
        const char* what;
        HttpScript script;
        HttpError expected;
    };
    // The request time-out is 500 ms, so a 1500 ms delay exceeds it. Cutting after 10 bytes ends
    // the head; cutting after 200 of 800 ends a body that is under the cap. The last two cases
    // show the cap holds whether or not the reply declares its length.
    const Case cases[] = {
        {"stall", testing_support::Stall(), HttpError::kTimeout},
        {"answer later than the time-out", {.body = "{}", .delayMs = 1500}, HttpError::kTimeout},
        {"closed in the head", {.body = "{}", .closeAfterBytes = 10}, HttpError::kUnreachable},
        {"closed in the body",
         {.body = big.substr(0, 800), .closeAfterBytes = 200},
         HttpError::kUnreachable},
        {"over the limit, length given", {.body = big}, HttpError::kTooLarge},
        {"over the limit, no length", {.body = big, .declareLength = false}, HttpError::kTooLarge},
    };
    for (const Case& c : cases) {
        LocalHttpServer server;
        server.AnswerAll(c.script);
        HttpClient client;
        const auto started = std::chrono::steady_clock::now();
        const HttpReply reply = PerformOnWorker(client, Post(server.Url("/"), 500));
        EXPECT_EQ(reply.error, c.expected)
            << c.what << ": " << platform::HttpErrorText(reply.error) << " " << reply.detail;
        EXPECT_FALSE(reply.Ok()) << c.what;
        // A failed request never returns a partial body.
        EXPECT_TRUE(reply.body.empty()) << c.what;
        // A watchdog against a request that ignores its time-out, not a timing.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10)) << c.what;
    }
}

TEST_F(HttpClientTest, UnreachableServicesFail) {
    HttpClient client;
    const HttpReply refused = PerformOnWorker(
        client, Post("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/api/updates"));
    EXPECT_EQ(refused.error, HttpError::kUnreachable) << refused.detail;
    // The ".invalid" top-level domain is reserved and never resolves, so this is an unknown host.
    const HttpReply unknown = PerformOnWorker(client, Post("https://zentor-update.invalid/api/"));
    EXPECT_EQ(unknown.error, HttpError::kUnreachable) << unknown.detail;
}

TEST_F(HttpClientTest, RefusesToAskWhatItMayNot) {
    struct Case {
        const char* method;
        const char* url;
        HttpError expected;
    };
    // PUT, an empty URL and ftp are malformed requests. Plain http to a host off this machine is
    // refused as insecure, even to a private address.
    const Case cases[] = {
        {"PUT", "https://127.0.0.1:1/", HttpError::kBadRequest},
        {"POST", "", HttpError::kBadRequest},
        {"POST", "ftp://127.0.0.1/x", HttpError::kBadRequest},
        {"POST", "http://update.example.com/api/updates", HttpError::kInsecureUrl},
        {"POST", "http://10.0.0.1/api/updates", HttpError::kInsecureUrl},
    };
    HttpClient client;
    for (const Case& c : cases) {
        HttpRequest request = Post(c.url);
        request.method = c.method;
        EXPECT_EQ(PerformOnWorker(client, request).error, c.expected) << c.method << " " << c.url;
    }
}

// The system's proxy setting (here the environment's) carries requests to
// other hosts; a loopback host is asked directly.
TEST_F(HttpClientTest, GoesThroughTheSystemsProxyExceptToThisMachine) {
    LocalHttpServer proxy;
    // The proxy answers the tunnel request with 502, so the far request fails. What matters is
    // that the proxy was asked.
    proxy.AnswerAll({.status = 502, .body = ""});
    LocalHttpServer direct;
    direct.AnswerAll({.body = "{}"});
    const std::string proxyUrl = "http://127.0.0.1:" + std::to_string(proxy.Port());
    testing_support::ScopedEnv https("https_proxy", proxyUrl);
    testing_support::ScopedEnv http("http_proxy", proxyUrl);
    // An empty no_proxy exempts nothing, so the direct request below stays off the proxy through
    // the client's own loopback check.
    testing_support::ScopedEnv none("no_proxy", "");
    HttpClient client;
    const HttpReply far = PerformOnWorker(client, Post("https://update.zentor.example/api/"));
    EXPECT_NE(far.error, HttpError::kNone);
    ASSERT_EQ(proxy.Requests().size(), 1u) << "the proxy was not asked";
    // https through a proxy opens a CONNECT tunnel to host:443.
    EXPECT_EQ(proxy.Requests()[0].method, "CONNECT");
    EXPECT_EQ(proxy.Requests()[0].path, "update.zentor.example:443");

    const HttpReply near = PerformOnWorker(client, Post(direct.Url("/")));
    EXPECT_TRUE(near.Ok()) << near.detail;
    EXPECT_EQ(direct.Requests().size(), 1u);
    EXPECT_EQ(proxy.Requests().size(), 1u) << "a loopback request went through the proxy";
}

TEST(HttpLoopback, OnlyLoopbackHostsCount) {
    // Any 127.x.x.x address counts, as does localhost in any case and ::1 with or without
    // brackets.
    for (const char* host : {"localhost", "127.0.0.1", "127.8.9.1", "::1", "[::1]", "LOCALHOST"}) {
        EXPECT_TRUE(platform::IsLoopbackHost(host)) << host;
    }
    for (const char* host :
         {"10.0.0.1", "localhost.example.com", "128.0.0.1", "", "::2", "update.example.com"}) {
        EXPECT_FALSE(platform::IsLoopbackHost(host)) << host;
    }
}

class HttpsTest : public HttpClientTest {
protected:
    // One authority is shared by the whole suite. It is created before the first test and deleted
    // after the last.
    static void SetUpTestSuite() { authority = new testing_support::TestAuthority(); }
    static void TearDownTestSuite() {
        delete authority;
        authority = nullptr;
    }
    static testing_support::TestAuthority* authority;
};
testing_support::TestAuthority* HttpsTest::authority = nullptr;

TEST_F(HttpsTest, TrustsOnlyAValidCertificateForTheHost) {
    ASSERT_TRUE(authority->Ok()) << "openssl could not make the test certificates";
    struct Case {
        const char* what;
        testing_support::TlsIdentity identity;
        bool trustAuthority;
        HttpError expected;
    };
    const Case cases[] = {
        {"the trusted authority's certificate for this host", authority->ForThisMachine(), true,
         HttpError::kNone},
        {"an authority the client does not know", authority->FromUnknownAuthority(), true,
         HttpError::kCertificate},
        {"a certificate for another host", authority->ForAnotherHost(), true,
         HttpError::kCertificate},
        {"the test authority not given", authority->ForThisMachine(), false,
         HttpError::kCertificate},
    };
    for (const Case& c : cases) {
        LocalHttpServer server(c.identity);
        server.AnswerAll({.body = "{}"});
        HttpRequest request = Post(server.Url("/api/updates"));
        if (c.trustAuthority) {
            // This adds the test authority to the trusted ones. Without it, as in the last case,
            // even the valid certificate is refused.
            request.extraAuthoritiesPem = authority->AuthorityPem();
        }
        HttpClient client;
        const HttpReply reply = PerformOnWorker(client, request);
        EXPECT_EQ(reply.error, c.expected)
            << c.what << ": " << platform::HttpErrorText(reply.error) << " " << reply.detail;
        // A refused certificate ends the request before it is sent.
        EXPECT_EQ(server.Requests().size(), c.expected == HttpError::kNone ? 1u : 0u) << c.what;
    }
}

TEST_F(HttpClientTest, ACancelEndsTheRunningRequestAndEveryLaterOne) {
    LocalHttpServer server;
    server.AnswerAll(testing_support::Stall());
    HttpClient client;
    // The 30 s time-out means only Cancel can end the request within the 10 s wait below.
    auto pending = std::async(std::launch::async,
                              [&] { return client.Perform(Post(server.Url("/"), 30000)); });
    // Cancelled once the request has reached the server.
    while (server.Requests().empty()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.Cancel();
    ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(pending.get().error, HttpError::kCancelled);
    server.AnswerAll({.body = "{}"});
    // A cancel stays in force: the later request fails without reaching the server, so the server
    // still counts one request.
    EXPECT_EQ(PerformOnWorker(client, Post(server.Url("/"))).error, HttpError::kCancelled);
    EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
