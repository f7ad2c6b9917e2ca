// HttpClient: one HTTP request at a time, made on the calling thread (a
// worker's; it blocks until the reply is in, has failed or was cancelled).
// Requests go out over https with the server's certificate checked against
// the system's authorities (and any given ones): its chain, its dates and
// its host name. Plain http is refused unless the host is a loopback
// address. Redirects are not followed. The system's proxy settings apply,
// except to loopback hosts. A reply longer than the limit is cut off and
// fails; so does one that takes longer than the time-out.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // The whole request, from the connection to the last byte of the reply.
    int timeoutMs = 30000;
    std::size_t maxReplyBytes = 100 * 1024;
    // Authorities trusted besides the system's (PEM text, any number of
    // certificates), for a service with a certificate of its own authority.
    std::string extraAuthoritiesPem;
};

enum class HttpError {
    kNone,
    kBadRequest,   // a method other than GET and POST, or no usable URL
    kInsecureUrl,  // plain http to a host that is not a loopback address
    kUnreachable,  // no network, an unknown host, the connection refused or closed early
    kTimeout,
    kCertificate,  // the certificate is not trusted, out of date or for another host
    kTooLarge,     // the reply is longer than maxReplyBytes
    kCancelled,
    kProtocol,  // anything else the network layer reported
};

struct HttpReply {
    HttpError error = HttpError::kNone;
    int status = 0;  // the HTTP status, when a response head came in
    std::string body;
    std::string detail;  // what went wrong, for traces
    bool Ok() const { return error == HttpError::kNone && status >= 200 && status < 300; }
};

// A phrase for an error, for traces.
const char* HttpErrorText(HttpError error);

// Whether host (a name or an address, IPv6 with or without brackets) names
// this machine's loopback: "localhost", 127.0.0.0/8, ::1.
bool IsLoopbackHost(const std::string& host);

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Blocks the calling thread until the reply is complete or failed.
    HttpReply Perform(const HttpRequest& request);
    // From any thread: the request running now ends with kCancelled, and so
    // does every later one (the client is done).
    void Cancel();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};

}  // namespace platform
