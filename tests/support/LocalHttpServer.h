// An HTTP server on 127.0.0.1 (a free port) for tests, on a thread of its
// own, answering each request as the test's script says: status, headers,
// body, a delay, no answer at all (a stall), the connection closed after so
// many bytes of the answer, or a body sent without its length. With a TLS
// identity it speaks https only. It keeps every request it read.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMetaObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/QtApp.h"
#include "support/TestAuthority.h"

namespace testing_support {

// What a scripted answer consists of; Answer adds Content-Length and Connection itself, so headers
// holds only the extra ones.
struct HttpScript {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers = {
        {"Content-Type", "application/json"}};
    std::string body;
    int delayMs = 0;
    bool stall = false;         // read the request, never answer
    long closeAfterBytes = -1;  // close after this many bytes of the answer
    bool declareLength = true;  // false: no Content-Length, the close ends the body
};

// A script that reads the request and never answers.
inline HttpScript Stall() {
    HttpScript script;
    script.stall = true;
    return script;
}

// One parsed request as the server read it, stored in arrival order.
struct RecordedRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class LocalHttpServer {
public:
    using Script = std::function<HttpScript(const RecordedRequest&)>;

    // The server object lives on its own thread: the context object is moved there, and Listen
    // runs on that thread while the constructor blocks, so Port() is set when construction
    // returns.
    explicit LocalHttpServer(std::optional<TlsIdentity> tls = std::nullopt)
        : m_tls(std::move(tls)) {
        // Sockets and threads of Qt need the application first.
        EnsureApp();
        m_thread = std::make_unique<QThread>();
        m_thread->start();
        m_context = new QObject();
        m_context->moveToThread(m_thread.get());
        QMetaObject::invokeMethod(
            m_context, [this] { Listen(); }, Qt::BlockingQueuedConnection);
    }
    // The server and context are deleted on their own thread, where they live, and the server
    // takes its child sockets with it; only then is the thread stopped and joined.
    ~LocalHttpServer() {
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                delete m_server;
                m_server = nullptr;
                delete m_context;
            },
            Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Every request is answered by script (a reply of 200 with an empty body
    // until one is set).
    void SetScript(Script script) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_script = std::move(script);
    }
    void AnswerAll(const HttpScript& answer) {
        SetScript([answer](const RecordedRequest&) { return answer; });
    }
    // Written by Listen before the constructor's blocking call returns, so it is read without the
    // lock.
    int Port() const { return m_port; }
    std::string Url(const std::string& path = "/") const {
        return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) +
               path;
    }
    std::vector<RecordedRequest> Requests() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }
    // Connections accepted, whether or not a request came.
    int Connections() const {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_connections;
    }

private:
    // Hands each accepted descriptor to Accept, which wraps it in a plain or a TLS socket whose
    // parent is this server.
    class Server : public QTcpServer {
    public:
        explicit Server(LocalHttpServer& owner) : m_owner(owner) {}

    protected:
        void incomingConnection(qintptr handle) override { m_owner.Accept(handle, *this); }

    private:
        LocalHttpServer& m_owner;
    };

    void Listen() {
        m_server = new Server(*this);
        // Port 0 lets the system choose a free port; if listening fails the error is printed and
        // serverPort() returns 0.
        if (!m_server->listen(QHostAddress::LocalHost, 0)) {
            std::fprintf(stderr, "LocalHttpServer: %s\n",
                         m_server->errorString().toStdString().c_str());
        }
        m_port = m_server->serverPort();
    }

    // Counted before any data arrives, so connections that never send a request are included.
    void Accept(qintptr handle, QObject& parent) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            ++m_connections;
        }
        if (!m_tls) {
            auto* socket = new QTcpSocket(&parent);
            socket->setSocketDescriptor(handle);
            Serve(socket);
            return;
        }
        // The identity comes from the PEM texts, with an elliptic-curve key; clients are not asked
        // for certificates. Serve connects the handlers before encryption starts, so no data is
        // missed.
        auto* socket = new QSslSocket(&parent);
        socket->setSocketDescriptor(handle);
        socket->setLocalCertificate(
            QSslCertificate(QByteArray::fromStdString(m_tls->certificatePem), QSsl::Pem));
        socket->setPrivateKey(
            QSslKey(QByteArray::fromStdString(m_tls->keyPem), QSsl::Ec, QSsl::Pem));
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        Serve(socket);
        socket->startServerEncryption();
    }

    void Serve(QTcpSocket* socket) {
        // Each connection has its own buffer and flag captured by the handler. Data collects until
        // Parse finds a whole request; after that further data is read and ignored, so each
        // connection is answered at most once.
        auto buffer = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [=, this] {
            buffer->append(socket->readAll());
            if (*answered) {
                return;
            }
            std::optional<RecordedRequest> request = Parse(*buffer);
            if (!request) {
                return;
            }
            *answered = true;
            HttpScript script;
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_requests.push_back(*request);
                if (m_script) {
                    // Without a script the default HttpScript answers 200 with an empty JSON-typed
                    // body.
                    script = m_script(*request);
                }
            }
            if (script.stall) {
                return;
            }
            // The socket may be deleted after a disconnect before the delay ends; QPointer turns
            // it null then, and the timer's context being the socket also cancels it.
            QPointer<QTcpSocket> alive(socket);
            QTimer::singleShot(script.delayMs, socket, [alive, script] {
                if (alive) {
                    Answer(*alive, script);
                }
            });
        });
        // Every socket frees itself once the connection ends, after an answer or when the client
        // goes.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    // Returns nothing until the blank line after the headers and the whole Content-Length body are
    // buffered. With the headers ending at 100 and Content-Length 5, at least 109 bytes are needed
    // and the body is bytes 104 to 108. Lines are split on newline and trimmed, which removes the
    // carriage returns; header names are lowercased and a repeated name keeps its last value.
    static std::optional<RecordedRequest> Parse(const QByteArray& data) {
        const qsizetype end = data.indexOf("\r\n\r\n");
        if (end < 0) {
            return std::nullopt;
        }
        RecordedRequest request;
        const QList<QByteArray> lines = data.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0).toStdString();
        request.path = first.value(1).toStdString();
        long length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0) {
                continue;
            }
            const std::string name = lines[i].left(colon).trimmed().toLower().toStdString();
            const std::string value = lines[i].mid(colon + 1).trimmed().toStdString();
            request.headers[name] = value;
            if (name == "content-length") {
                length = std::stol(value);
            }
        }
        if (data.size() < end + 4 + length) {
            return std::nullopt;
        }
        request.body = data.mid(end + 4, length).toStdString();
        return request;
    }

    // Builds the full response, status line with reason "Scripted", headers, optional
    // Content-Length, Connection: close and body, then cuts it at closeAfterBytes, headers
    // included: 10 sends only "HTTP/1.1 2". disconnectFromHost waits for pending data to be
    // written before closing.
    static void Answer(QTcpSocket& socket, const HttpScript& script) {
        std::string text = "HTTP/1.1 " + std::to_string(script.status) + " Scripted\r\n";
        for (const auto& [name, value] : script.headers) {
            text += name + ": " + value + "\r\n";
        }
        if (script.declareLength) {
            text += "Content-Length: " + std::to_string(script.body.size()) + "\r\n";
        }
        text += "Connection: close\r\n\r\n" + script.body;
        if (script.closeAfterBytes >= 0 &&
            static_cast<std::size_t>(script.closeAfterBytes) < text.size()) {
            text.resize(static_cast<std::size_t>(script.closeAfterBytes));
        }
        socket.write(text.data(), static_cast<qint64>(text.size()));
        socket.disconnectFromHost();
    }

    // Its presence makes Url use https and Accept wrap connections in TLS.
    std::optional<TlsIdentity> m_tls;
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;
    Server* m_server = nullptr;
    int m_port = 0;
    // Guards m_script, m_requests and m_connections, which the test thread and the server thread
    // both use; mutable so the const getters can lock it.
    mutable std::mutex m_lock;
    Script m_script;
    std::vector<RecordedRequest> m_requests;
    int m_connections = 0;
};

}  // namespace testing_support
