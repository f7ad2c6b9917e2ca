/*
 * Carries named messages between processes of one user over a local socket. MessageBus listens in
 * the checked runtime folder and checks each peer's uid with SO_PEERCRED. It keeps each client's
 * unfinished bytes in a "pending" property until DecodeBusFrame yields whole frames, hands each
 * post to the handler and answers it with an ack. BusConnection is the blocking client: Connect
 * checks the listener's uid the same way, Send writes a post, and Receive decodes frames from its
 * own buffer. PostToInstance chains these three calls and turns the ack's wParam into a
 * PostResult.
 */
#include "platform/MessageBus.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <algorithm>

#include "platform/RegisteredMessage.h"
#include "platform/RuntimeFolder.h"
#include "platform/Trace.h"

namespace platform {

namespace {

// The process at the other end of a local socket, as the kernel recorded it
// when that process connected or started listening.
struct Peer {
    // When the lookup fails, known stays false, and the zero uid and pid must not be read as user
    // 0.
    bool known = false;
    uid_t uid = 0;
    pid_t pid = 0;
};

Peer PeerOf(qintptr descriptor) {
    Peer peer;
    ucred credentials = {};
    socklen_t size = sizeof credentials;
    // A negative descriptor skips the call, which leaves known false.
    if (descriptor >= 0 && ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED,
                                        &credentials, &size) == 0) {
        peer = {true, credentials.uid, credentials.pid};
    }
    return peer;
}

// Compares with the effective uid; a peer whose credentials could not be read never counts as this
// user.
bool IsThisUser(const Peer& peer) {
    return peer.known && peer.uid == ::geteuid();
}

}  // namespace

// A refused folder gives an empty string, which Listen treats as a reason not to listen.
std::string BusSocketPath(const std::string& serverName) {
    RuntimeFolder folder = FindRuntimeFolder();
    if (!folder.Usable()) {
        return {};
    }
    return folder.path + "/" + serverName;
}

MessageBus::MessageBus() : m_context(std::make_unique<QObject>()) {}

MessageBus::~MessageBus() {
    Close();
}

bool MessageBus::Listen(const std::string& serverName) {
    // Listen may be called again; Close first drops every earlier client and the old server.
    Close();
    QString path = QString::fromStdString(BusSocketPath(serverName));
    if (path.isEmpty()) {
        Trace("消息总线：运行目录不安全，不监听");
        return false;
    }
    // Removes a leftover socket file at the path, which would otherwise make listen fail.
    QLocalServer::removeServer(path);
    m_server = new QLocalServer(m_context.get());
    // Limits the socket file to its owner; OnNewConnection still checks the uid of each peer.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        TraceF("消息总线：无法监听 %s：%s", path.toUtf8().constData(),
               m_server->errorString().toUtf8().constData());
        delete m_server;
        m_server = nullptr;
        return false;
    }
    // m_context as the receiver ends the connection when m_context is destroyed, so the lambda
    // never runs on a dead bus.
    QObject::connect(m_server, &QLocalServer::newConnection, m_context.get(),
                     [this] { OnNewConnection(); });
    return true;
}

void MessageBus::Close() {
    // Disconnects from m_context first, so the disconnected lambda cannot erase from m_clients
    // while this loop walks it.
    for (QLocalSocket* client : m_clients) {
        client->disconnect(m_context.get());
        client->abort();
        client->deleteLater();
    }
    m_clients.clear();
    if (m_server != nullptr) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

bool MessageBus::IsListening() const {
    return m_server != nullptr && m_server->isListening();
}

void MessageBus::OnNewConnection() {
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        Peer peer = PeerOf(socket->socketDescriptor());
        if (!IsThisUser(peer)) {
            TraceF("消息总线：拒绝用户 %d（进程 %d）的连接",
                   peer.known ? static_cast<int>(peer.uid) : -1, static_cast<int>(peer.pid));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Checked after the uid test, so a refused foreign connection takes no place; with 16
        // clients, the 17th is aborted.
        if (static_cast<int>(m_clients.size()) >= kMaxConnections) {
            TraceF("消息总线：已有 %d 个连接，拒绝进程 %d 的连接", kMaxConnections,
                   static_cast<int>(peer.pid));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_clients.push_back(socket);
        // The time a begun frame has to arrive whole; started by the first
        // byte of a frame, stopped when no frame is pending.
        auto* frameTimer = new QTimer(socket);
        // The timer is parented to the socket, so it dies with it; OnReadyRead and Drop find it by
        // this name.
        frameTimer->setObjectName("frameTimer");
        frameTimer->setSingleShot(true);
        frameTimer->setInterval(kFrameTimeMs);
        QObject::connect(frameTimer, &QTimer::timeout, m_context.get(),
                         [this, socket] { Drop(socket, "一帧数据未在时限内收齐"); });
        QObject::connect(socket, &QLocalSocket::readyRead, m_context.get(),
                         [this, socket] { OnReadyRead(socket); });
        QObject::connect(socket, &QLocalSocket::disconnected, m_context.get(), [this, socket] {
            m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), socket),
                            m_clients.end());
            socket->deleteLater();
        });
        // Bytes that arrived before readyRead was connected would otherwise wait for the next
        // arrival.
        if (socket->bytesAvailable() > 0) {
            OnReadyRead(socket);
        }
    }
}

void MessageBus::OnReadyRead(QLocalSocket* socket) {
    // Earlier unfinished bytes live on the socket itself, so no map from client to buffer is
    // needed.
    QByteArray pending = socket->property("pending").toByteArray();
    pending += socket->readAll();
    std::size_t offset = 0;
    for (;;) {
        BusFrameKind kind;
        BusMessage message;
        std::size_t consumed = 0;
        auto* bytes = reinterpret_cast<const uint8_t*>(pending.constData());
        // Decoding starts at offset, so one read can answer several posts in the order they came.
        BusDecode result =
            DecodeBusFrame(bytes + offset, pending.size() - offset, &kind, &message, &consumed);
        if (result == BusDecode::kNeedMore) {
            break;
        }
        // Clients may only post; a frame of any other kind is treated like one that DecodeBusFrame
        // rejects.
        if (result == BusDecode::kBad || kind != BusFrameKind::kPost) {
            Drop(socket, "收到无效数据");
            return;
        }
        offset += consumed;
        BusMessage ack;
        // The wParam is 1 when the handler got the message and 0 otherwise; PostToInstance maps
        // these to kDelivered and kUnknownName.
        ack.wParam = Deliver(message) ? 1 : 0;
        std::vector<uint8_t> frame = EncodeBusFrame(BusFrameKind::kAck, ack);
        socket->write(reinterpret_cast<const char*>(frame.data()),
                      static_cast<qint64>(frame.size()));
    }
    // Keeps only the unfinished tail. For example, 50 bytes holding one whole 30-byte frame leave
    // 20 pending.
    pending = pending.mid(static_cast<qsizetype>(offset));
    socket->setProperty("pending", pending);
    // The timer is not restarted by later bytes, so a slowly trickled frame still has to complete
    // within kFrameTimeMs of when the buffer first held unfinished bytes.
    if (auto* frameTimer = socket->findChild<QTimer*>("frameTimer")) {
        if (pending.isEmpty()) {
            frameTimer->stop();
        } else if (!frameTimer->isActive()) {
            frameTimer->start();
        }
    }
}

void MessageBus::Drop(QLocalSocket* socket, const char* why) {
    TraceF("消息总线：%s，断开连接", why);
    // Clears the buffer and stops the timer before abort, so nothing of the dropped connection is
    // decoded or timed afterwards.
    socket->setProperty("pending", QByteArray());
    if (auto* frameTimer = socket->findChild<QTimer*>("frameTimer")) {
        frameTimer->stop();
    }
    socket->abort();
}

bool MessageBus::Deliver(const BusMessage& message) {
    // A number of 0 means the name is not registered in this process; a missing handler refuses
    // the message the same way.
    uint32_t number = FindRegisteredMessage(message.name);
    if (number == 0 || !m_handler) {
        TraceF("消息总线：忽略未注册的消息 \"%s\"", message.name.c_str());
        return false;
    }
    TraceF("消息总线：%s (0x%04X) wParam=%lld lParam=%lld 数据=%zu", message.name.c_str(), number,
           static_cast<long long>(message.wParam), static_cast<long long>(message.lParam),
           message.data.size());
    m_handler(number, message);
    return true;
}

int MessageBus::Broadcast(const BusMessage& message) {
    std::vector<uint8_t> frame = EncodeBusFrame(BusFrameKind::kPost, message);
    int sent = 0;
    // Counts the sockets whose write queued bytes; it does not wait for the bytes to be sent.
    for (QLocalSocket* client : m_clients) {
        if (client->write(reinterpret_cast<const char*>(frame.data()),
                          static_cast<qint64>(frame.size())) > 0) {
            ++sent;
        }
    }
    return sent;
}

BusConnection::BusConnection() = default;

BusConnection::~BusConnection() = default;

PostResult BusConnection::Connect(const std::string& serverName, int timeoutMs,
                                  std::string* problem) {
    // Does the folder lookup itself, rather than through BusSocketPath, so the folder's refusal
    // reason can reach problem.
    RuntimeFolder folder = FindRuntimeFolder();
    if (!folder.Usable()) {
        if (problem != nullptr) {
            *problem = folder.Problem();
        }
        return PostResult::kRefused;
    }
    std::string path = folder.path + "/" + serverName;
    m_socket = std::make_unique<QLocalSocket>();
    // Clears leftover bytes of an earlier connection, so Receive cannot read them as frames of
    // this one.
    m_pending.clear();
    m_socket->connectToServer(QString::fromStdString(path));
    if (!m_socket->waitForConnected(timeoutMs)) {
        m_socket.reset();
        return PostResult::kNoInstance;
    }
    // Only a program of this user may hear what is sent.
    Peer peer = PeerOf(m_socket->socketDescriptor());
    if (!IsThisUser(peer)) {
        m_socket->abort();
        m_socket.reset();
        TraceF("消息总线：%s 由用户 %d 监听，不发送", path.c_str(),
               peer.known ? static_cast<int>(peer.uid) : -1);
        if (problem != nullptr) {
            *problem = "the process listening at " + path + " belongs to " +
                       (peer.known ? "user " + std::to_string(peer.uid) : "an unknown user") +
                       ", not to you; nothing was sent.";
        }
        return PostResult::kRefused;
    }
    // This kDelivered only means connected; nothing has been sent yet.
    return PostResult::kDelivered;
}

bool BusConnection::Send(const BusMessage& message, int timeoutMs) {
    if (!IsOpen()) {
        return false;
    }
    std::vector<uint8_t> frame = EncodeBusFrame(BusFrameKind::kPost, message);
    m_socket->write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    // The send fails when the bytes do not leave within timeoutMs, even if they were queued.
    return m_socket->waitForBytesWritten(timeoutMs);
}

bool BusConnection::IsOpen() const {
    return m_socket != nullptr && m_socket->state() == QLocalSocket::ConnectedState;
}

bool BusConnection::Receive(BusFrameKind* kind, BusMessage* message, int timeoutMs) {
    if (m_socket == nullptr) {
        return false;
    }
    // One deadline covers every wait, so repeated partial reads cannot stretch the total past
    // timeoutMs.
    QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(timeoutMs));
    for (;;) {
        std::size_t consumed = 0;
        BusDecode result =
            DecodeBusFrame(m_pending.data(), m_pending.size(), kind, message, &consumed);
        if (result == BusDecode::kFrame) {
            m_pending.erase(m_pending.begin(),
                            m_pending.begin() + static_cast<std::ptrdiff_t>(consumed));
            return true;
        }
        // A bad frame ends reception; otherwise it waits only when the socket has no unread bytes.
        if (result == BusDecode::kBad ||
            (m_socket->bytesAvailable() == 0 &&
             !m_socket->waitForReadyRead(static_cast<int>(deadline.remainingTime())))) {
            return false;
        }
        QByteArray bytes = m_socket->readAll();
        m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    }
}

PostResult PostToInstance(const std::string& serverName, const BusMessage& message, int timeoutMs,
                          std::string* problem) {
    BusConnection connection;
    PostResult connected = connection.Connect(serverName, timeoutMs, problem);
    if (connected != PostResult::kDelivered) {
        return connected;
    }
    if (!connection.Send(message, timeoutMs)) {
        return PostResult::kNoInstance;
    }
    BusFrameKind kind;
    BusMessage answer;
    // Broadcasts that arrive before the answer are skipped; only the ack decides the result.
    while (connection.Receive(&kind, &answer, timeoutMs)) {
        if (kind == BusFrameKind::kAck) {
            return answer.wParam == 1 ? PostResult::kDelivered : PostResult::kUnknownName;
        }
    }
    // No ack in time, or a connection that ended, is reported as no instance.
    return PostResult::kNoInstance;
}

}  // namespace platform
