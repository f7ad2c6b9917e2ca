/*
 * Tests for MessageBus, a server on a local socket in the runtime folder whose path BusSocketPath
 * gives for a name, and for PostToInstance, which sends a named message to it and reports a
 * PostResult. The fixture creates one runtime folder and at most one QCoreApplication for the
 * whole suite. The bus serves from the event loop of the test thread, so each post runs on a
 * thread of its own through std::async while PumpUntil turns the loop. Handlers get the number
 * that RegisterMessage gave the name, and unregistered names come back as kUnknownName. Further
 * tests cover stale socket files, broadcasts, garbage, oversized and stalled frames, the
 * connection limit, and, as root, peers of another user in forked children.
 */
#include "platform/MessageBus.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include "platform/RegisteredMessage.h"
#include "platform/Trace.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using platform::BusMessage;
using platform::PostResult;
using testing_support::TempFolder;
using testing_support::Watchdog;

// Every test listens on this one name with a bus that is a local of that test.
const char kServer[] = "ZentorBusTest";
// Another user, for the connections that must be refused (tests run as root).
constexpr uid_t kOtherUser = 65534;

// strncpy copies at most one byte less than sun_path holds, and the zeroed address keeps the path
// terminated.
sockaddr_un SocketAddress(const std::string& path) {
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// In a forked child: becomes the other user for good. Only system calls from
// here on, the parent has threads.
bool BecomeOtherUser() {
    // setgroups drops the supplementary groups while still root; setgid comes before setuid
    // because once the uid is unprivileged the gid can no longer be changed.
    return ::setgroups(0, nullptr) == 0 && ::setgid(kOtherUser) == 0 && ::setuid(kOtherUser) == 0;
}

// In a forked child: waits for the peer's first bytes. 0 when the peer closed
// without a word (an end of file, or a reset when it dropped what we wrote), 2
// when it sent something, 3 when nothing happened at all.
int WaitForClose(int fd) {
    // Waits at most 5000 ms; a read of 0 (end of file) and of -1 (reset) both count as a close.
    pollfd wait = {fd, POLLIN, 0};
    if (::poll(&wait, 1, 5000) <= 0) {
        return 3;
    }
    char byte = 0;
    return ::read(fd, &byte, 1) > 0 ? 2 : 0;
}

// Waits for a forked child while the bus serves; its exit status, or -1.
int PumpUntilChildEnds(pid_t child) {
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // WNOHANG lets the loop keep serving the bus while the child runs; after 10 s the child is
    // killed and reaped so it does not outlive the test.
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // A child ended by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MessageBus : public testing::Test {
protected:
    // The application is created only when none exists; s_app stays null otherwise, so teardown
    // deletes only what this fixture made.
    static void SetUpTestSuite() {
        s_runtime = new TempFolder;
        ::setenv("XDG_RUNTIME_DIR", s_runtime->Path().c_str(), 1);
        static int argc = 1;
        static char name[] = "platform_tests";
        static char* argv[] = {name, nullptr};
        if (QCoreApplication::instance() == nullptr) {
            s_app = new QCoreApplication(argc, argv);
        }
    }
    static void TearDownTestSuite() {
        delete s_app;
        s_app = nullptr;
        delete s_runtime;
        s_runtime = nullptr;
    }

    // Runs the event loop (the bus lives on this thread) until the client
    // thread's post has finished.
    static PostResult PostWhilePumping(const BusMessage& message) {
        // The lambda copies message for the other thread; launch::async forces a new thread, since
        // a deferred task would run only inside get(), on this thread, with no loop turning to
        // answer it.
        auto result = std::async(std::launch::async,
                                 [message] { return platform::PostToInstance(kServer, message); });
        // wait_for(0ms) polls the future without blocking the loop.
        PumpUntil([&] { return result.wait_for(0ms) == std::future_status::ready; });
        // If five seconds passed, get() still blocks until the post itself returns.
        return result.get();
    }

    template <typename Done>
    static void PumpUntil(Done done) {
        auto deadline = std::chrono::steady_clock::now() + 5s;
        // Each turn serves events for at most 10 ms; the five-second deadline keeps a condition
        // that never comes true from hanging the test, so callers check the outcome afterwards.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    // PumpFor serves for a fixed time when there is no condition to wait for, such as letting the
    // bus accept or notice closed connections.
    static void PumpFor(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    static TempFolder* s_runtime;
    static QCoreApplication* s_app;
};
TempFolder* MessageBus::s_runtime = nullptr;
QCoreApplication* MessageBus::s_app = nullptr;

TEST_F(MessageBus, RegisteredMessageArrivesWithItsNumberParametersAndBytes) {
    Watchdog watchdog(20s, "bus delivery");
    // The number the handler receives must equal the one returned here.
    uint32_t number = platform::RegisterMessage("Game_Start");
    platform::MessageBus bus;
    ASSERT_TRUE(bus.Listen(kServer));
    std::vector<std::pair<uint32_t, BusMessage>> received;
    bus.SetHandler([&](uint32_t n, const BusMessage& m) { received.emplace_back(n, m); });

    BusMessage message;
    message.name = "Game_Start";
    message.wParam = 0;
    message.lParam = 7;
    // The byte 250 checks that values above 127 come through unchanged.
    message.data = {1, 2, 3, 250};
    EXPECT_EQ(PostWhilePumping(message), PostResult::kDelivered);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, number);
    EXPECT_EQ(received[0].second.lParam, 7);
    EXPECT_EQ(received[0].second.data, message.data);
}

TEST_F(MessageBus, UnregisteredNameIsAnsweredAsUnknownAndNotHandled) {
    Watchdog watchdog(20s, "unknown name");
    platform::MessageBus bus;
    ASSERT_TRUE(bus.Listen(kServer));
    int handled = 0;
    bus.SetHandler([&](uint32_t, const BusMessage&) { ++handled; });
    BusMessage message;
    message.name = "MessageBusTest.NobodyRegisteredThis";
    EXPECT_EQ(PostWhilePumping(message), PostResult::kUnknownName);
    EXPECT_EQ(handled, 0);
}

// Without a listener the post says so at once instead of waiting for an
// answer: with a wait of ten minutes allowed, the watchdog would end the test.
TEST_F(MessageBus, PostWithoutARunningInstanceSaysSoWithoutWaiting) {
    Watchdog watchdog(60s, "no instance");
    BusMessage message;
    message.name = "Game_End";
    EXPECT_EQ(platform::PostToInstance("ZentorBusTest.nobody", message, 600000),
              PostResult::kNoInstance);
}

TEST_F(MessageBus, StaleSocketFileOfACrashedInstanceDoesNotBlockListening) {
    Watchdog watchdog(20s, "stale socket");
    // The unlink lets bind create the file; the socket is then closed without removing it, leaving
    // a file nobody listens on, which Listen must get past.
    std::string path = platform::BusSocketPath(kServer);
    ::unlink(path.c_str());
    // A bound socket whose owner went away without removing it.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);

    platform::MessageBus bus;
    ASSERT_TRUE(bus.Listen(kServer));
    // The name is registered after Listen, and delivery still works.
    platform::RegisterMessage("Game_Kill");
    int handled = 0;
    bus.SetHandler([&](uint32_t, const BusMessage&) { ++handled; });
    BusMessage message;
    message.name = "Game_Kill";
    EXPECT_EQ(PostWhilePumping(message), PostResult::kDelivered);
    EXPECT_EQ(handled, 1);
}

TEST_F(MessageBus, BroadcastReachesConnectedCompanions) {
    Watchdog watchdog(20s, "broadcast");
    platform::MessageBus bus;
    ASSERT_TRUE(bus.Listen(kServer));
    QLocalSocket companion;
    companion.connectToServer(QString::fromStdString(platform::BusSocketPath(kServer)));
    ASSERT_TRUE(companion.waitForConnected(1000));
    BusMessage announce;
    announce.name = "{4695579F-999A-41d4-9FAF-EFFCE93EBF16}";
    announce.wParam = 1;
    announce.lParam = 1;
    int sent = 0;
    // Broadcast returns how many connections it reached; it is retried until the bus has accepted
    // the companion, which happens only while events are processed.
    PumpUntil([&] { return (sent = bus.Broadcast(announce)) > 0; });
    ASSERT_EQ(sent, 1);
    QByteArray bytes;
    BusMessage got;
    platform::BusFrameKind kind;
    std::size_t consumed = 0;
    // Bytes may arrive in pieces, so they are gathered and decoding is retried until one whole
    // frame decodes.
    PumpUntil([&] {
        bytes += companion.readAll();
        return platform::DecodeBusFrame(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        bytes.size(), &kind, &got,
                                        &consumed) == platform::BusDecode::kFrame;
    });
    EXPECT_EQ(got.name, announce.name);
    EXPECT_EQ(got.lParam, 1);
}

TEST_F(MessageBus, GarbageFromOneClientDropsItAndTheBusGoesOn) {
    Watchdog watchdog(20s, "garbage client");
    platform::MessageBus bus;
    ASSERT_TRUE(bus.Listen(kServer));
    platform::RegisterMessage("Game_Death");
    int handled = 0;
    bus.SetHandler([&](uint32_t, const BusMessage&) { ++handled; });
    QLocalSocket rogue;
    rogue.connectToServer(QString::fromStdString(platform::BusSocketPath(kServer)));
    ASSERT_TRUE(rogue.waitForConnected(1000));
    // The bus must reject 64 bytes of 0xff and close the connection, which the client sees as
    // UnconnectedState after pumping.
    rogue.write(QByteArray(64, '\xff'));
    rogue.flush();
    PumpUntil([&] { return rogue.state() == QLocalSocket::UnconnectedState; });
    EXPECT_EQ(rogue.state(), QLocalSocket::UnconnectedState);
    BusMessage message;
    message.name = "Game_Death";
    // A later post from a proper sender is still delivered.
    EXPECT_EQ(PostWhilePumping(message), PostResult::kDelivered);
    EXPECT_EQ(handled, 1);
}

// What one process of the user can hold of the bus is bounded: a frame
// larger than any message, a frame that stalls halfway and connections
// beyond the limit are dropped, and the bus goes on serving.
TEST_F(MessageBus, OversizedStalledAndSurplusConnectionsAreDropped) {
    Watchdog watchdog(40s, "greedy clients");
    platform::MessageBus bus;
    ASSERT_TRUE(bus.Listen(kServer));
    platform::RegisterMessage("Game_Death");
    int handled = 0;
    bus.SetHandler([&](uint32_t, const BusMessage&) { ++handled; });
    const QString path = QString::fromStdString(platform::BusSocketPath(kServer));
    const auto connect = [&path](QLocalSocket& socket) {
        socket.connectToServer(path);
        return socket.waitForConnected(1000);
    };

    // A length of one byte more than a frame may have: dropped at its header.
    QLocalSocket oversized;
    ASSERT_TRUE(connect(oversized));
    // The first four bytes sent are the frame length in this machine's byte order.
    const uint32_t tooLong = static_cast<uint32_t>(platform::kMaxBusFrame + 1);
    oversized.write(reinterpret_cast<const char*>(&tooLong), 4);
    // The drop must come from the header alone, whatever follows it.
    oversized.write(QByteArray(1024, 'x'));
    oversized.flush();
    PumpUntil([&] { return oversized.state() == QLocalSocket::UnconnectedState; });
    EXPECT_EQ(oversized.state(), QLocalSocket::UnconnectedState);

    // Half a message, then nothing: dropped once its time is up.
    BusMessage message;
    message.name = "Game_Death";
    const std::vector<uint8_t> frame =
        platform::EncodeBusFrame(platform::BusFrameKind::kPost, message);
    QLocalSocket stalled;
    ASSERT_TRUE(connect(stalled));
    stalled.write(reinterpret_cast<const char*>(frame.data()),
                  static_cast<qint64>(frame.size() / 2));
    stalled.flush();
    const auto start = std::chrono::steady_clock::now();
    PumpUntil([&] { return stalled.state() == QLocalSocket::UnconnectedState; });
    EXPECT_EQ(stalled.state(), QLocalSocket::UnconnectedState);
    // The close may not come before half of kFrameTimeMs has passed; the five-second limit of
    // PumpUntil bounds the wait from above.
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(platform::MessageBus::kFrameTimeMs / 2))
        << "a frame on its way is given its time";

    // Connections beyond the limit are closed; one that leaves makes room.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    // All kMaxConnections sockets must stay connected, which holds only if the two dropped
    // connections above freed their slots.
    for (int i = 0; i < platform::MessageBus::kMaxConnections; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        ASSERT_TRUE(connect(*idle.back()));
    }
    // Gives the bus time to accept every idle socket before the surplus one connects.
    PumpFor(300ms);
    QLocalSocket surplus;
    surplus.connectToServer(path);
    // The result is not checked, because the bus may close this connection at once.
    surplus.waitForConnected(1000);
    PumpUntil([&] { return surplus.state() == QLocalSocket::UnconnectedState; });
    EXPECT_EQ(surplus.state(), QLocalSocket::UnconnectedState);
    for (const auto& socket : idle) {
        EXPECT_EQ(socket->state(), QLocalSocket::ConnectedState);
    }
    // Leaving frees one slot, so the post below can be accepted.
    idle.back()->disconnectFromServer();
    idle.pop_back();
    PumpFor(300ms);
    EXPECT_EQ(PostWhilePumping(message), PostResult::kDelivered);
    // handled counts this post only, so neither the oversized nor the half frame reached the
    // handler.
    EXPECT_EQ(handled, 1) << "nothing of the dropped connections was delivered";
}

}  // namespace

namespace {

TEST_F(MessageBus, ConnectionFromAnotherUserIsClosedUnansweredAndTraced) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can connect as another user";
    }
    Watchdog watchdog(30s, "other user's connection");
    platform::MessageBus bus;
    ASSERT_TRUE(bus.Listen(kServer));
    platform::RegisterMessage("Game_Start");
    int handled = 0;
    bus.SetHandler([&](uint32_t, const BusMessage&) { ++handled; });
    // Stands in for a socket that other users can reach (a folder opened up
    // after the program checked it).
    const std::string path = platform::BusSocketPath(kServer);
    // 0711 lets other users pass through the runtime folder and 0777 lets them connect to the
    // socket, so only the bus's own check of the peer's user is left to refuse them.
    ASSERT_EQ(::chmod(s_runtime->Path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);
    BusMessage message;
    message.name = "Game_Start";
    const std::vector<uint8_t> frame =
        platform::EncodeBusFrame(platform::BusFrameKind::kPost, message);
    // The address and frame are built before fork, so the child needs only system calls.
    const sockaddr_un address = SocketAddress(path);
    // The capture records traces from here on, so the refusal can be looked for afterwards.
    platform::ScopedTraceCapture trace;

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The socket is created before the rights are dropped, but connect comes after, so the
        // peer's credentials are those of the other user.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (!BecomeOtherUser() ||
            ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            ::_exit(4);
        }
        if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) {
            ::_exit(5);
        }
        ::_exit(WaitForClose(fd));
    }
    int status = PumpUntilChildEnds(child);
    ::chmod(s_runtime->Path().c_str(), 0700);
    EXPECT_EQ(status, 0) << "4 no connection, 2 answered, 3 left open";
    EXPECT_EQ(handled, 0);
    // The trace must hold the bus's refusal line naming user 65534.
    EXPECT_TRUE(trace.Contains("拒绝用户 65534")) << "the refusal was not traced";

    // The program's own user is still served.
    EXPECT_EQ(PostWhilePumping(message), PostResult::kDelivered);
    EXPECT_EQ(handled, 1);
}

TEST_F(MessageBus, SenderSendsNothingToAServerOfAnotherUser) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can listen as another user";
    }
    Watchdog watchdog(30s, "other user's server");
    // The other user listens in a folder of theirs; the socket is then moved
    // into the runtime folder, where only root could have put it.
    TempFolder outside;
    const auto theirs = outside.Path() / "theirs";
    // 0711 lets user 65534 pass into their own folder theirs, which only they can list and write.
    ASSERT_EQ(::chmod(outside.Path().c_str(), 0711), 0);
    ASSERT_EQ(::mkdir(theirs.c_str(), 0700), 0);
    ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
    const sockaddr_un address = SocketAddress((theirs / "server").string());
    // The child writes one byte once it listens, so the rename below never runs before the socket
    // exists.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (!BecomeOtherUser() ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd, 4) != 0 || ::write(ready[1], "r", 1) != 1) {
            ::_exit(4);
        }
        pollfd wait = {fd, POLLIN, 0};
        if (::poll(&wait, 1, 5000) <= 0) {
            ::_exit(3);
        }
        ::_exit(WaitForClose(::accept(fd, nullptr, nullptr)));
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the other user's server did not start";
    ::close(ready[0]);
    const std::string moved = platform::BusSocketPath("ZentorBusTest.theirs");
    // The listening socket is reached through the moved file, which now lies in the runtime
    // folder.
    ASSERT_EQ(::rename(address.sun_path, moved.c_str()), 0);

    BusMessage message;
    message.name = "Game_Start";
    std::string why;
    // With a wait of 1000 ms, the post must be refused, and why must name the socket's owner.
    EXPECT_EQ(platform::PostToInstance("ZentorBusTest.theirs", message, 1000, &why),
              PostResult::kRefused);
    EXPECT_NE(why.find("belongs to user 65534"), std::string::npos) << why;
    int status = PumpUntilChildEnds(child);
    // Status 0 means the sender connected and closed without writing; 3 means it never connected.
    EXPECT_EQ(status, 0) << "2 the message was sent, 3 no connection came";
    ::unlink(moved.c_str());
}

}  // namespace
