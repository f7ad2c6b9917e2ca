// The local message bus: the running program listens on a per-user socket named
// after its title; other processes (a second instance, companions, games,
// zentor-send) deliver registered messages to it by name. Connected companions
// also receive what the program broadcasts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/BusFrame.h"

class QLocalServer;
class QLocalSocket;
class QObject;

namespace platform {

// The socket of serverName in the checked runtime folder (RuntimeFolder.h);
// empty when that folder is refused.
std::string BusSocketPath(const std::string& serverName);

class MessageBus {
public:
    // At most this many connections at once; more are closed unanswered.
    static constexpr int kMaxConnections = 16;
    // A frame begun must be whole within this time, or its connection is
    // closed: a sender that stalls mid-frame holds nothing of the bus.
    static constexpr int kFrameTimeMs = 3000;

    // The handler gets each message whose name is registered in this process,
    // with its number; it runs on the thread that owns the bus (the UI thread).
    using Handler = std::function<void(uint32_t number, const BusMessage& message)>;

    MessageBus();
    ~MessageBus();
    MessageBus(const MessageBus&) = delete;
    MessageBus& operator=(const MessageBus&) = delete;

    // Starts listening under serverName. The caller must hold the instance lock:
    // a socket file found there is then a stale one of a crashed instance and is
    // replaced. Connections from processes of other users, and connections
    // beyond kMaxConnections, are closed unanswered; a connection that sends
    // a frame larger than kMaxBusFrame, or stalls mid-frame for kFrameTimeMs,
    // is closed.
    bool Listen(const std::string& serverName);
    void Close();
    bool IsListening() const;

    void SetHandler(Handler handler) { m_handler = std::move(handler); }

    // Sends a message to every connected companion; returns how many got it.
    int Broadcast(const BusMessage& message);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);
    void Drop(QLocalSocket* socket, const char* why);
    bool Deliver(const BusMessage& message);

    // Owns the server and is the context of every connection, so nothing of
    // the bus is called once it is gone.
    std::unique_ptr<QObject> m_context;
    QLocalServer* m_server = nullptr;
    Handler m_handler;
    std::vector<QLocalSocket*> m_clients;
};

// kRefused: nothing was sent, because the runtime folder is refused or the
// process that listens there belongs to another user.
enum class PostResult { kDelivered, kUnknownName, kNoInstance, kRefused };

// A companion's connection to the running program: it delivers messages and
// hears what the program broadcasts while it stays connected. Blocks; needs
// no event loop.
class BusConnection {
public:
    BusConnection();
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // kDelivered once connected to a program of this user; kNoInstance when
    // nothing listens; kRefused (with problem, when given) as PostToInstance.
    PostResult Connect(const std::string& serverName, int timeoutMs,
                       std::string* problem = nullptr);
    bool Send(const BusMessage& message, int timeoutMs);
    // The next frame: a broadcast (kPost), or the answer to a Send (kAck,
    // wParam 1 when the program knew the name). False when none arrives
    // within timeoutMs (-1: no limit) or the connection ended.
    bool Receive(BusFrameKind* kind, BusMessage* message, int timeoutMs);
    // False once the program closed the connection (or none was made).
    bool IsOpen() const;

private:
    std::unique_ptr<QLocalSocket> m_socket;
    std::vector<uint8_t> m_pending;
};

// Delivers one message to the running program and waits up to timeoutMs for its
// answer. Blocks; needs no event loop. kNoInstance when nothing listens. For
// kRefused, problem (when given) receives one line saying why.
PostResult PostToInstance(const std::string& serverName, const BusMessage& message,
                          int timeoutMs = 1000, std::string* problem = nullptr);

}  // namespace platform
