// The process's UI application: owns the Qt application object, runs the UI
// thread's event loop and ends it.
#pragma once

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace uilib {

class CUiApplication {
public:
    CUiApplication(int& argc, char** argv, const std::string& name);
    ~CUiApplication();
    CUiApplication(const CUiApplication&) = delete;
    CUiApplication& operator=(const CUiApplication&) = delete;

    // Runs the event loop until Quit(); returns the code given to Quit().
    int Run();
    // Ends the event loop and every modal loop running now (their windows
    // close as if cancelled), so the program ends even while a window is modal.
    static void Quit(int code = 0);
    // How many quit requests there have been; a modal loop ends when it changes.
    static unsigned QuitRequests();

    // SIGINT and SIGTERM end the event loop normally, so the program cleans up
    // (releases its instance lock and bus socket) instead of dying mid-way.
    // Needs the Qt application only, so tests can install it too.
    static void QuitOnTerminationSignals();

    // Runs task once on the UI thread after delayMs, from the event loop.
    static void RunLater(int delayMs, std::function<void()> task);

private:
    std::unique_ptr<QApplication> m_app;
};

}  // namespace uilib
