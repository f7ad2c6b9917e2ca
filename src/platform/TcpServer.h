// TcpServer: a small TCP server on Qt Network, run by the thread of Qt's
// event loop (the UI thread): it listens on the loopback address, or on
// every address when asked, takes at most a few clients, reads what they
// send as it comes (never waiting for more) and hands it on, writes without
// waiting, and turns Nagle's delay off. A client whose unsent output grows
// past a limit (it does not read), or that stays in the middle of a message
// longer than the time-out, is dropped. Which bytes make a message is the
// user's business: it says when a client is in the middle of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class TcpServer {
public:
    struct Handlers {
        std::function<void(int client)> connected;
        std::function<void(int client, const uint8_t* data, std::size_t n)> received;
        // After the client is gone, whoever ended the connection; never
        // from inside Drop or Close's caller's own call for another client.
        std::function<void(int client)> disconnected;
    };
    struct Options {
        uint16_t port = 0;  // 0: a free port the system picks
        bool allAddresses = false;
        int maxClients = 4;
        int stallMs = 5000;
        std::size_t maxUnsentBytes = 4 * 1024 * 1024;
    };

    explicit TcpServer(Handlers handlers);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Starts listening (after closing what listened before); false when the
    // port cannot be had.
    bool Listen(const Options& options);
    // Stops listening and drops every client.
    void Close();
    bool Listening() const;
    // The port listened on.
    uint16_t Port() const;
    int ClientCount() const;

    // Queues bytes for the client; false when it is gone, or dropped now
    // because it does not take what it is sent.
    bool Send(int client, const std::vector<uint8_t>& bytes);
    // Ends the client's connection; disconnected is called for it.
    void Drop(int client);
    // Whether the client is in the middle of a message; the time-out runs
    // from the moment it started one.
    void SetMidMessage(int client, bool mid);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace platform
