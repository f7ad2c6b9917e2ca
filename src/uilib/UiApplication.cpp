/*
 * Wraps the process's single QApplication. The constructor creates it, names the program and
 * applies the look; Run enters its event loop; Quit ends that loop and bumps a process-wide
 * counter that modal loops poll. QuitOnTerminationSignals routes SIGINT and SIGTERM through a
 * pipe: the handler only writes a byte, and a socket notifier on the read end calls Quit(0) from
 * the event loop. The QApplication must exist before that call.
 */
#include "uilib/UiApplication.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <atomic>

#include "uilib/ProgramLook.h"

namespace uilib {
namespace {

// The read end [0] is watched by the event loop and the write end [1] is written by the signal
// handler. Both stay -1 until the pipe is opened, which also turns a second install into a no-op.
int g_signalPipe[2] = {-1, -1};
std::atomic<unsigned> g_quitRequests{0};

void OnTerminationSignal(int) {
    char byte = 1;
    // Only async-signal-safe work here: the event loop reads the pipe.
    ssize_t ignored = ::write(g_signalPipe[1], &byte, 1);
    (void)ignored;
}

}  // namespace

CUiApplication::CUiApplication(int& argc, char** argv, const std::string& name) {
    m_app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(name));
    QApplication::setOrganizationName(QString::fromStdString(name));
    // Closing the last window does not end the program; only Quit does.
    QApplication::setQuitOnLastWindowClosed(false);
    ApplyProgramLook(*m_app);
}

CUiApplication::~CUiApplication() {
    m_app.reset();
}

int CUiApplication::Run() {
    return QApplication::exec();
}

void CUiApplication::Quit(int code) {
    ++g_quitRequests;
    QApplication::exit(code);
}

unsigned CUiApplication::QuitRequests() {
    return g_quitRequests.load();
}

void CUiApplication::RunLater(int delayMs, std::function<void()> task) {
    QTimer::singleShot(delayMs, QCoreApplication::instance(), std::move(task));
}

void CUiApplication::QuitOnTerminationSignals() {
    QCoreApplication* app = QCoreApplication::instance();
    // Nothing is installed when there is no Qt application, the pipe is already open, or pipe2
    // fails. O_NONBLOCK lets the drain loop stop once the pipe is empty instead of blocking.
    if (app == nullptr || g_signalPipe[0] >= 0 ||
        ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        char buffer[16];
        // Draining every byte means several signals end in one Quit, and the notifier does not
        // fire again for old bytes.
        while (::read(g_signalPipe[0], buffer, sizeof buffer) > 0) {
        }
        Quit(0);
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace uilib
