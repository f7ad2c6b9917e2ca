// An X server of a test's own (Xvfb on a free display number), for the paths
// of the program that only an X11 desktop takes. Started() is false, with the
// reason in Why(), where Xvfb is not installed or does not start; the test
// then skips with that reason. The server ends with the object.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <string>

namespace testing_support {

class XServer {
public:
    XServer() {
        const QString program = QStandardPaths::findExecutable("Xvfb");
        if (program.isEmpty()) {
            m_why = "Xvfb is not installed (Debian package xvfb)";
            return;
        }
        // Xvfb picks a free display itself and writes its number to the
        // descriptor given, here its standard output.
        m_process.setProgram(program);
        m_process.setArguments(
            {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
        if (!m_process.waitForStarted(10000)) {
            m_why = "Xvfb did not start";
            return;
        }
        for (int i = 0;
             i < 100 && !m_process.canReadLine() && m_process.state() == QProcess::Running; ++i) {
            m_process.waitForReadyRead(200);
        }
        const QString number = QString::fromUtf8(m_process.readLine()).trimmed();
        if (number.isEmpty()) {
            m_why =
                "Xvfb gave no display number: " + m_process.readAllStandardError().toStdString();
            return;
        }
        m_display = ":" + number.toStdString();
    }
    ~XServer() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(2000);
            }
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Started() const { return !m_display.empty(); }
    const std::string& Why() const { return m_why; }
    // ":N", for DISPLAY.
    const std::string& Display() const { return m_display; }

private:
    QProcess m_process;
    std::string m_display;
    std::string m_why;
};

}  // namespace testing_support
