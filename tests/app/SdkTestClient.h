// A client of the lighting programs' protocol for tests: a TCP socket to the
// program's server in the same process, whose answers are read while the
// test runs the program's event loop. Packets are written and read here by
// hand, byte by byte, so that the server's own encoder is not what checks it.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "MainWndTestSupport.h"

namespace apptest {

struct SdkReply {
    uint32_t device = 0;
    uint32_t id = 0;
    std::vector<uint8_t> payload;
};

inline std::vector<uint8_t> LeU32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
inline std::vector<uint8_t> LeU16(uint16_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
inline uint32_t ReadU32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
inline std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}
// An update of every LED from the first: size field (counting itself, or
// not, as older clients did), count, colours 0x00BBGGRR.
inline std::vector<uint8_t> LedsPayload(const std::vector<uint32_t>& colours,
                                        bool sizeCountsItself = true) {
    std::vector<uint8_t> body = LeU16(static_cast<uint16_t>(colours.size()));
    for (uint32_t c : colours) {
        body = Joined({body, LeU32(c)});
    }
    const uint32_t size = static_cast<uint32_t>(body.size() + 4);
    return Joined({LeU32(sizeCountsItself ? size : size - 4), body});
}
// A mode update to mode index: the mode block of protocol 3 and later with
// a per-LED mode named "Direct".
inline std::vector<uint8_t> DirectModePayload(uint32_t index = 0) {
    const std::string name = "Direct";
    std::vector<uint8_t> block = Joined({LeU16(static_cast<uint16_t>(name.size() + 1)),
                                         std::vector<uint8_t>(name.begin(), name.end()),
                                         {0}});
    block = Joined({block, LeU32(0), LeU32(1u << 5)});  // value, flags: per-LED colours
    for (int i = 0; i < 8; ++i) {
        block = Joined({block, LeU32(0)});  // speed, brightness, colour ranges, speed, brightness
    }
    block = Joined({block, LeU32(0), LeU32(1), LeU16(0)});  // direction, per-LED colours, none
    block = Joined({LeU32(index), block});
    return Joined({LeU32(static_cast<uint32_t>(block.size() + 4)), block});
}

class SdkTestClient {
public:
    explicit SdkTestClient(uint16_t port) {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~SdkTestClient() { Close(); }
    SdkTestClient(const SdkTestClient&) = delete;
    SdkTestClient& operator=(const SdkTestClient&) = delete;

    bool Connected() const { return m_connected; }
    void Close() {
        if (m_fd >= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    void SendRaw(const std::vector<uint8_t>& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const ssize_t n = send(m_fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            at += static_cast<std::size_t>(n);
        }
    }
    void Send(uint32_t device, uint32_t id, const std::vector<uint8_t>& payload = {}) {
        SendRaw(Joined({{'O', 'R', 'G', 'B'},
                        LeU32(device),
                        LeU32(id),
                        LeU32(static_cast<uint32_t>(payload.size())),
                        payload}));
    }
    // The next packet, while the program's loop runs; false when none came
    // in time or the server closed the connection.
    bool Receive(SdkReply& reply, int ms = 3000) {
        WaitUntil([&] { return Pull() || Whole(); }, ms);
        if (!Whole()) {
            return false;
        }
        const uint32_t size = ReadU32(m_in, 12);
        reply.device = ReadU32(m_in, 4);
        reply.id = ReadU32(m_in, 8);
        reply.payload.assign(m_in.begin() + 16, m_in.begin() + 16 + size);
        m_in.erase(m_in.begin(), m_in.begin() + 16 + size);
        return true;
    }
    // A request and its answer, which must be the packet asked for.
    SdkReply Ask(uint32_t device, uint32_t id, const std::vector<uint8_t>& payload = {}) {
        Send(device, id, payload);
        SdkReply reply;
        EXPECT_TRUE(Receive(reply)) << "no answer to " << id;
        EXPECT_EQ(reply.id, id);
        return reply;
    }
    // Whether the server ended the connection within ms (what it sent
    // before that is read and dropped).
    bool ClosedByServer(int ms = 3000) {
        WaitUntil([&] { return Pull(); }, ms);
        return m_closed;
    }

private:
    // Reads what is there; true once the server closed the connection.
    bool Pull() {
        uint8_t buffer[4096];
        for (;;) {
            const ssize_t n = recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                m_in.insert(m_in.end(), buffer, buffer + n);
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                m_closed = true;
            }
            return m_closed;
        }
    }
    bool Whole() const { return m_in.size() >= 16 && m_in.size() >= 16 + ReadU32(m_in, 12); }

    int m_fd = -1;
    bool m_connected = false;
    bool m_closed = false;
    std::vector<uint8_t> m_in;
};

}  // namespace apptest
