/*
 * Performs one blocking GET or POST through Qt networking on the calling thread. Perform checks
 * the method and the URL, builds a request with manual redirects, no cache, and verified TLS 1.2
 * or later, and runs a local QEventLoop. During that loop, ReplyReader collects the body within
 * the size limit and the deadline, and Finish turns whatever ended the wait into an HttpReply.
 * Shared holds the cancel flag and the running loop, so Cancel on another thread can end the wait.
 * Perform never clears the flag, so after a Cancel every later Perform of this client returns
 * kCancelled.
 */
#include "platform/HttpClient.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QUrl>
#include <mutex>

namespace platform {

struct HttpClient::Shared {
    // Guards both cancelled and loop; Cancel and Perform each take it before touching either one.
    std::mutex lock;
    bool cancelled = false;
    // The event loop of the request running now (on the worker's thread).
    QPointer<QEventLoop> loop;
};

namespace {

// What ended a request before the network layer did.
enum class Stop { kNone, kCancelled, kTimeout, kTooLarge };

void UseSystemProxies() {
    static std::once_flag once;
    // Qt's proxy setting is process-wide, so it is switched on only once.
    std::call_once(once, [] { QNetworkProxyFactory::setUseSystemConfiguration(true); });
}

// Checks the URL; an error other than kNone when it may not be asked.
HttpError CheckUrl(const QUrl& url, std::string& detail) {
    if (!url.isValid() || url.host().isEmpty()) {
        detail = "no usable address";
        return HttpError::kBadRequest;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == "https") {
        return HttpError::kNone;
    }
    if (scheme == "http" && IsLoopbackHost(url.host().toStdString())) {
        return HttpError::kNone;
    }
    detail = "only https, or http to this machine";
    return scheme == "http" ? HttpError::kInsecureUrl : HttpError::kBadRequest;
}

QSslConfiguration TlsConfiguration(const HttpRequest& request) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    if (!request.extraAuthoritiesPem.empty()) {
        // The extra authorities are added to the system ones; they do not replace them.
        QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
        authorities += QSslCertificate::fromData(
            QByteArray::fromStdString(request.extraAuthoritiesPem), QSsl::Pem);
        tls.setCaCertificates(authorities);
    }
    return tls;
}

QNetworkRequest BuildRequest(const QUrl& url, const HttpRequest& request) {
    QNetworkRequest built(url);
    // Redirects are not followed: a 3xx reply comes back as it is, with its status, for the caller
    // to judge.
    built.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::ManualRedirectPolicy);
    built.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    for (const auto& [name, value] : request.headers) {
        built.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    if (url.scheme().toLower() == "https") {
        built.setSslConfiguration(TlsConfiguration(request));
    }
    return built;
}

// Errors that stand for an HTTP status: the reply is whole, the caller
// judges the status.
bool IsStatusError(QNetworkReply::NetworkError error) {
    // These two ranges are Qt's content errors and server errors, both of which come with an HTTP
    // status.
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

HttpError ErrorOf(QNetworkReply::NetworkError error) {
    switch (error) {
        case QNetworkReply::NoError:
            return HttpError::kNone;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
            return HttpError::kUnreachable;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::ProxyTimeoutError:
            return HttpError::kTimeout;
        case QNetworkReply::SslHandshakeFailedError:
            return HttpError::kCertificate;
        case QNetworkReply::OperationCanceledError:
            return HttpError::kCancelled;
        // Anything not listed here, including the remaining content and server errors, is reported
        // as kProtocol.
        default:
            return HttpError::kProtocol;
    }
}

// Waits for the reply on a loop of this thread, taking the body as it comes
// in, within the limits.
class ReplyReader {
public:
    ReplyReader(QNetworkReply& reply, const HttpRequest& request)
        : m_reply(reply), m_max(request.maxReplyBytes) {}

    Stop Run(QEventLoop& loop, int timeoutMs) {
        QTimer deadline;
        deadline.setSingleShot(true);
        // The loop is the context object of every connection, so each lambda runs on this thread
        // while exec runs.
        QObject::connect(&deadline, &QTimer::timeout, &loop, [this] { End(Stop::kTimeout); });
        QObject::connect(&m_reply, &QNetworkReply::metaDataChanged, &loop,
                         [this] { CheckLength(); });
        QObject::connect(&m_reply, &QNetworkReply::readyRead, &loop, [this] { Take(); });
        QObject::connect(&m_reply, &QNetworkReply::sslErrors, &loop,
                         [this](const QList<QSslError>& errors) {
                             for (const QSslError& error : errors) {
                                 m_tlsDetail += error.errorString().toStdString() + "; ";
                             }
                         });
        QObject::connect(&m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The deadline covers the whole request, including the body, not just idle time.
        deadline.start(timeoutMs);
        // A reply that has already finished would not emit finished again, and the loop would then
        // wait until the deadline.
        if (!m_reply.isFinished()) {
            loop.exec();
        }
        if (m_stop == Stop::kNone) {
            // Picks up data that arrived after the last readyRead.
            Take();
        }
        return m_stop;
    }

    std::string Body() const { return m_body; }
    const std::string& TlsDetail() const { return m_tlsDetail; }
    void End(Stop why) {
        // The first reason to stop is kept; later calls only abort again.
        if (m_stop == Stop::kNone) {
            m_stop = why;
        }
        m_reply.abort();
    }

private:
    void CheckLength() {
        const QVariant length = m_reply.header(QNetworkRequest::ContentLengthHeader);
        // A declared length over the limit stops the request before the body is read: with m_max
        // 1000 and a Content-Length of 5000, the result is kTooLarge.
        if (length.isValid() && length.toLongLong() > static_cast<qint64>(m_max)) {
            End(Stop::kTooLarge);
        }
    }
    void Take() {
        if (m_stop != Stop::kNone) {
            return;
        }
        const QByteArray chunk = m_reply.readAll();
        // The limit applies to the running total: with 900 bytes held and a 200-byte chunk, 1100
        // exceeds 1000, so the request ends and nothing is appended. A body of exactly m_max bytes
        // is accepted.
        if (m_body.size() + static_cast<std::size_t>(chunk.size()) > m_max) {
            End(Stop::kTooLarge);
            return;
        }
        m_body.append(chunk.constData(), static_cast<std::size_t>(chunk.size()));
    }

    QNetworkReply& m_reply;
    std::size_t m_max;
    std::string m_body;
    std::string m_tlsDetail;
    Stop m_stop = Stop::kNone;
};

HttpReply Finish(QNetworkReply& reply, ReplyReader& reader, Stop stop) {
    HttpReply out;
    switch (stop) {
        case Stop::kCancelled:
            out.error = HttpError::kCancelled;
            return out;
        case Stop::kTimeout:
            out.error = HttpError::kTimeout;
            return out;
        case Stop::kTooLarge:
            out.error = HttpError::kTooLarge;
            return out;
        case Stop::kNone:
            break;
    }
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Status stays 0 when no HTTP reply arrived, for example when the host was unreachable.
    out.status = status.isValid() ? status.toInt() : 0;
    const QNetworkReply::NetworkError error = reply.error();
    // A 404 or 500 that carries its status keeps kNone and its body, so the caller judges it. Any
    // other error is mapped by ErrorOf, with the TLS errors added to the detail.
    if (error != QNetworkReply::NoError && !(out.status > 0 && IsStatusError(error))) {
        out.error = ErrorOf(error);
        out.detail = reply.errorString().toStdString() + " " + reader.TlsDetail();
        return out;
    }
    out.body = reader.Body();
    return out;
}

}  // namespace

const char* HttpErrorText(HttpError error) {
    switch (error) {
        case HttpError::kNone:
            return "no error";
        case HttpError::kBadRequest:
            return "bad request";
        case HttpError::kInsecureUrl:
            return "plain http to another host";
        case HttpError::kUnreachable:
            return "unreachable";
        case HttpError::kTimeout:
            return "timed out";
        case HttpError::kCertificate:
            return "certificate refused";
        case HttpError::kTooLarge:
            return "reply too large";
        case HttpError::kCancelled:
            return "cancelled";
        case HttpError::kProtocol:
            return "protocol error";
    }
    return "unknown";
}

bool IsLoopbackHost(const std::string& host) {
    QString name = QString::fromStdString(host).toLower();
    if (name.startsWith('[') && name.endsWith(']')) {
        // Strips the brackets of an IPv6 literal such as [::1] so QHostAddress can parse it.
        name = name.mid(1, name.size() - 2);
    }
    if (name == "localhost") {
        return true;
    }
    QHostAddress address;
    return address.setAddress(name) && address.isLoopback();
}

HttpClient::HttpClient() : m_shared(std::make_shared<Shared>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::Cancel() {
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->cancelled = true;
    if (m_shared->loop) {
        // Posted to the loop's own thread, which ends the request there.
        QMetaObject::invokeMethod(
            m_shared->loop.data(), [loop = m_shared->loop.data()] { loop->exit(1); },
            Qt::QueuedConnection);
    }
}

HttpReply HttpClient::Perform(const HttpRequest& request) {
    HttpReply out;
    const QString method = QString::fromStdString(request.method).toUpper();
    const QUrl url(QString::fromStdString(request.url), QUrl::StrictMode);
    if (method != "GET" && method != "POST") {
        out.error = HttpError::kBadRequest;
        out.detail = "method " + request.method;
        return out;
    }
    out.error = CheckUrl(url, out.detail);
    if (out.error != HttpError::kNone) {
        return out;
    }
    UseSystemProxies();
    QEventLoop loop;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        // A cancel that arrives before the start returns at once, without touching the network.
        if (m_shared->cancelled) {
            out.error = HttpError::kCancelled;
            return out;
        }
        // Set under the lock, so a Cancel that follows finds the loop to stop.
        m_shared->loop = &loop;
    }
    QNetworkAccessManager manager;
    if (IsLoopbackHost(url.host().toStdString())) {
        // Requests to this machine bypass the system proxy.
        manager.setProxy(QNetworkProxy::NoProxy);
    }
    const QNetworkRequest built = BuildRequest(url, request);
    QNetworkReply* reply = method == "POST"
                               ? manager.post(built, QByteArray::fromStdString(request.body))
                               : manager.get(built);
    ReplyReader reader(*reply, request);
    Stop stop = reader.Run(loop, request.timeoutMs);
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        // Cleared before the loop goes out of scope; from this point a Cancel only sets the flag.
        m_shared->loop = nullptr;
        if (m_shared->cancelled) {
            // A cancel that arrived during the run wins over any other outcome, even a reply that
            // finished normally.
            stop = Stop::kCancelled;
        }
    }
    if (stop == Stop::kCancelled) {
        // Aborts the reply if it is still running. Finish receives stop, so the result is
        // kCancelled even when the reader kept an earlier reason.
        reader.End(Stop::kCancelled);
    }
    out = Finish(*reply, reader, stop);
    delete reply;
    return out;
}

}  // namespace platform
