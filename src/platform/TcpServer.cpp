/*
 * Connections are handled on the thread that runs Qt's event loop. The server's newConnection
 * signal runs Accept. Accept gives each socket a fresh id, a single-shot stall timer and three
 * links: readyRead runs Read, disconnected runs End, and the timer's time-out runs End. Read
 * drains the socket in chunks into the received handler. End is the one path that takes a client
 * out: it erases the map entry, schedules the socket and timer for deletion, then calls the
 * disconnected handler. Send, Drop, Close and the destructor all reach End, so cleanup happens in
 * one place.
 */
#include "platform/TcpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <map>

#include "platform/Trace.h"

namespace platform {
namespace {

// What one read hands on at most; the rest waits for the next turn of the loop.
constexpr qint64 kReadChunk = 64 * 1024;

}  // namespace

// Kept behind a pointer so that the lambdas can capture a raw State*, which keeps its address for
// as long as the TcpServer lives.
struct TcpServer::State {
    struct Client {
        // The QPointer turns null once Qt deletes the socket, which is why Send, Read and End
        // check it against nullptr.
        QPointer<QTcpSocket> socket;
        // Owned by the entry until End releases it. Every entry gets a timer in Accept, so
        // SetMidMessage dereferences it without a check.
        std::unique_ptr<QTimer> stall;
    };

    explicit State(Handlers h) : handlers(std::move(h)) {}

    void Accept();
    void Read(int id);
    void End(int id);

    Handlers handlers;
    Options options;
    QTcpServer server;
    std::map<int, Client> clients;
    // Only ever incremented, so an id is not handed out twice during one server's life, even
    // across Close and Listen.
    int nextId = 1;
};

TcpServer::TcpServer(Handlers handlers) : m_state(std::make_unique<State>(std::move(handlers))) {
    State* state = m_state.get();
    // The server is the context object, so this connection goes away when State and its server are
    // destroyed.
    QObject::connect(&m_state->server, &QTcpServer::newConnection, &m_state->server,
                     [state] { state->Accept(); });
}

TcpServer::~TcpServer() {
    // Cleared first, so the End calls made by Close below do not call disconnected while the owner
    // is being destroyed.
    m_state->handlers = {};
    Close();
}

bool TcpServer::Listen(const Options& options) {
    // A second Listen first drops the clients of the earlier one; the options, and with them the
    // limits, are replaced only after that.
    Close();
    m_state->options = options;
    const QHostAddress address = options.allAddresses ? QHostAddress(QHostAddress::Any)
                                                      : QHostAddress(QHostAddress::LocalHost);
    if (!m_state->server.listen(address, options.port)) {
        TraceF("TCP 服务：端口 %u 无法监听：%s", static_cast<unsigned>(options.port),
               m_state->server.errorString().toStdString().c_str());
        return false;
    }
    return true;
}

void TcpServer::Close() {
    m_state->server.close();
    // End erases the entry it is given, so begin() moves on each turn and the loop stops once the
    // map is empty.
    while (!m_state->clients.empty()) {
        m_state->End(m_state->clients.begin()->first);
    }
}

bool TcpServer::Listening() const {
    return m_state->server.isListening();
}

uint16_t TcpServer::Port() const {
    return m_state->server.serverPort();
}

int TcpServer::ClientCount() const {
    return static_cast<int>(m_state->clients.size());
}

bool TcpServer::Send(int client, const std::vector<uint8_t>& bytes) {
    auto it = m_state->clients.find(client);
    if (it == m_state->clients.end() || it->second.socket == nullptr) {
        return false;
    }
    QTcpSocket* socket = it->second.socket;
    socket->write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    // bytesToWrite counts everything still queued, this call's bytes included. With the default 4
    // MiB limit, a client that reads nothing and is sent 1 MiB at a time survives four sends
    // (exactly 4 MiB) and is dropped on the fifth.
    if (static_cast<std::size_t>(socket->bytesToWrite()) > m_state->options.maxUnsentBytes) {
        Trace("TCP 服务：客户端不读取，断开");
        // End calls the disconnected handler before Send returns false.
        m_state->End(client);
        return false;
    }
    return true;
}

void TcpServer::Drop(int client) {
    m_state->End(client);
}

void TcpServer::SetMidMessage(int client, bool mid) {
    auto it = m_state->clients.find(client);
    if (it == m_state->clients.end()) {
        return;
    }
    QTimer& stall = *it->second.stall;
    // A running timer is not restarted, so the time-out counts from the first true. With stallMs
    // 5000, true at 0 s and again at 3 s still ends the client at 5 s unless false comes first.
    if (!mid) {
        stall.stop();
    } else if (!stall.isActive()) {
        stall.start(m_state->options.stallMs);
    }
}

void TcpServer::State::Accept() {
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        // With maxClients 4, a fifth pending connection is aborted while the four already taken
        // stay.
        if (static_cast<int>(clients.size()) >= options.maxClients) {
            Trace("TCP 服务：客户端已满，拒绝连接");
            socket->abort();
            socket->deleteLater();
            continue;
        }
        const int id = nextId++;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        Client& client = clients[id];
        client.socket = socket;
        client.stall = std::make_unique<QTimer>();
        client.stall->setSingleShot(true);
        // The socket is the context here, so the lambda is dropped together with the socket.
        QObject::connect(client.stall.get(), &QTimer::timeout, socket, [this, id] {
            Trace("TCP 服务：客户端消息停滞，断开");
            End(id);
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, id] { Read(id); });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, id] { End(id); });
        if (handlers.connected) {
            handlers.connected(id);
        }
        // Bytes that came with the connection are read at once.
        Read(id);
    }
}

// The entry is looked up again on every turn because the received handler may call Drop or Send,
// and either can erase the client.
void TcpServer::State::Read(int id) {
    for (;;) {
        auto it = clients.find(id);
        if (it == clients.end() || it->second.socket == nullptr ||
            it->second.socket->bytesAvailable() <= 0) {
            return;
        }
        const QByteArray data = it->second.socket->read(kReadChunk);
        if (data.isEmpty()) {
            return;
        }
        if (handlers.received) {
            handlers.received(id, reinterpret_cast<const uint8_t*>(data.constData()),
                              static_cast<std::size_t>(data.size()));
        }
    }
}

// Returns at once for an id that is already gone, so a second End, for example from a signal that
// arrives late, does nothing.
void TcpServer::State::End(int id) {
    auto it = clients.find(id);
    if (it == clients.end()) {
        return;
    }
    // Copied out because erase destroys the entry that holds it.
    QPointer<QTcpSocket> socket = it->second.socket;
    // The time-out may be what ends the client: its timer goes once its
    // signal is over.
    QTimer* stall = it->second.stall.release();
    // The entry is erased before anything is called, so an End re-entered from abort or from a
    // handler finds nothing left to do.
    clients.erase(it);
    stall->stop();
    stall->deleteLater();
    if (socket != nullptr) {
        // Cutting its signals first keeps the disconnected signal that abort may emit from running
        // End again.
        socket->disconnect();
        socket->abort();
        // Deleted later because End may be running inside one of this socket's own signals
        // (readyRead or disconnected).
        socket->deleteLater();
    }
    if (handlers.disconnected) {
        handlers.disconnected(id);
    }
}

}  // namespace platform
