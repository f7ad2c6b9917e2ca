// The TCP server on its own, with Qt's sockets as clients: what a client sends
// arrives in order however it is cut, a client over the limit is turned
// away, one that does not read what it is sent is dropped once too much
// waits for it, one stuck inside a message is dropped after its time-out,
// and a port in use is refused.
#include "platform/TcpServer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <map>
#include <set>

#include "support/QtApp.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;

bool RunUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return done();
}

class TcpServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::EnsureOffscreenApp();
        server = std::make_unique<platform::TcpServer>(platform::TcpServer::Handlers{
            [this](int client) { connected.insert(client); },
            [this](int client, const uint8_t* data, std::size_t n) {
                received[client].append(reinterpret_cast<const char*>(data),
                                        static_cast<qsizetype>(n));
            },
            [this](int client) { disconnected.insert(client); }});
    }
    // A client socket connected to the server, once the server has it.
    std::unique_ptr<QTcpSocket> Connect() {
        auto socket = std::make_unique<QTcpSocket>();
        const std::size_t before = connected.size();
        socket->connectToHost("127.0.0.1", server->Port());
        EXPECT_TRUE(RunUntil([&] {
            return socket->state() == QAbstractSocket::ConnectedState && connected.size() > before;
        }));
        return socket;
    }

    std::unique_ptr<platform::TcpServer> server;
    std::set<int> connected;
    std::set<int> disconnected;
    std::map<int, QByteArray> received;
};

TEST_F(TcpServerTest, HandsOnWhatClientsSendAndTurnsAwayClientsOverTheLimit) {
    testing_support::Watchdog watchdog(30s, "tcp clients");
    platform::TcpServer::Options options;
    options.maxClients = 2;
    ASSERT_TRUE(server->Listen(options));
    auto a = Connect();
    auto b = Connect();
    a->write("hel");
    a->flush();
    RunUntil([] { return false; }, 50);
    a->write("lo");
    b->write("other");
    ASSERT_TRUE(
        RunUntil([&] { return received.size() == 2 && received.begin()->second.size() == 5; }));
    EXPECT_EQ(received.begin()->second, "hello");
    EXPECT_EQ(received.rbegin()->second, "other");

    QTcpSocket third;
    third.connectToHost("127.0.0.1", server->Port());
    EXPECT_TRUE(RunUntil([&] { return third.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(server->ClientCount(), 2);

    // Bytes sent back arrive; a client that goes is told of once.
    const int first = *connected.begin();
    EXPECT_TRUE(server->Send(first, {'o', 'k'}));
    ASSERT_TRUE(RunUntil([&] { return a->bytesAvailable() == 2; }));
    a->close();
    ASSERT_TRUE(RunUntil([&] { return disconnected.count(first) == 1; }));
    EXPECT_FALSE(server->Send(first, {'x'}));
    EXPECT_EQ(server->ClientCount(), 1);
}

TEST_F(TcpServerTest, DropsClientsThatDoNotReadOrStallInsideAMessage) {
    testing_support::Watchdog watchdog(30s, "tcp drops");
    platform::TcpServer::Options options;
    options.maxUnsentBytes = 64 * 1024;
    options.stallMs = 200;
    ASSERT_TRUE(server->Listen(options));
    auto reader = Connect();
    const int id = *connected.rbegin();
    // Sends queue without waiting; past the limit the client goes.
    const std::vector<uint8_t> block(16 * 1024, 0x55);
    int sends = 0;
    while (server->Send(id, block) && sends < 100) {
        ++sends;
    }
    EXPECT_LT(sends, 100);
    EXPECT_EQ(disconnected.count(id), 1u);

    auto stalled = Connect();
    const int stuck = *connected.rbegin();
    server->SetMidMessage(stuck, true);
    EXPECT_TRUE(RunUntil([&] { return disconnected.count(stuck) == 1; }));
    EXPECT_TRUE(RunUntil([&] { return stalled->state() == QAbstractSocket::UnconnectedState; }));
    auto finished = Connect();
    const int done = *connected.rbegin();
    server->SetMidMessage(done, true);
    server->SetMidMessage(done, false);
    // Twice its time-out later it is still there.
    RunUntil([] { return false; }, 400);
    EXPECT_EQ(disconnected.count(done), 0u);
}

TEST_F(TcpServerTest, APortInUseIsRefused) {
    ASSERT_TRUE(server->Listen({}));
    platform::TcpServer second({});
    platform::TcpServer::Options options;
    options.port = server->Port();
    EXPECT_FALSE(second.Listen(options));
    EXPECT_FALSE(second.Listening());
    server->Close();
    EXPECT_FALSE(server->Listening());
}

}  // namespace
