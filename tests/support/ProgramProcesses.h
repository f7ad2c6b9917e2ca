// Runs programs of ours as separate processes for one test: each in the
// test's own runtime, data and settings folders (a temporary folder), on the
// offscreen platform, with traces on. Processes still running when the test
// ends are asked to end, then killed.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Paths.h"
#include "support/TempFolder.h"

namespace testing_support {

class ProgramProcesses {
public:
    ProgramProcesses() : m_env(QProcessEnvironment::systemEnvironment()) {
        const QString root = QString::fromStdString(m_root.Path().string());
        m_env.insert("XDG_RUNTIME_DIR", root);
        m_env.insert("XDG_DATA_HOME", root + "/data");
        m_env.insert("XDG_CONFIG_HOME", root + "/config");
        m_env.insert("QT_QPA_PLATFORM", "offscreen");
        m_env.insert("ZENTOR_TRACE", "1");
    }
    ~ProgramProcesses() {
        for (auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) {
                    process->kill();
                    process->waitForFinished(2000);
                }
            }
        }
    }
    ProgramProcesses(const ProgramProcesses&) = delete;
    ProgramProcesses& operator=(const ProgramProcesses&) = delete;

    // The temporary folder: the runtime folder, with "data" and "config" in it.
    const std::filesystem::path& Root() const { return m_root.Path(); }
    QProcessEnvironment& Environment() { return m_env; }
    // The working folder of the processes started from now on (by default
    // the test's own).
    void SetWorkingFolder(const std::filesystem::path& folder) { m_workingFolder = folder; }

    // Starts a program of ours, by default the one beside the test.
    QProcess* Start(const std::filesystem::path& program, const QStringList& args = {}) {
        const std::filesystem::path path =
            program.has_parent_path() ? program : platform::ProgramFolder() / program;
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(m_env);
        process->setProgram(QString::fromStdString(path.string()));
        process->setArguments(args);
        if (!m_workingFolder.empty()) {
            process->setWorkingDirectory(QString::fromStdString(m_workingFolder.string()));
        }
        process->start();
        EXPECT_TRUE(process->waitForStarted(10000)) << path;
        m_processes.push_back(std::move(process));
        return m_processes.back().get();
    }

    // Starts zentor-keyboard and waits until it has taken the instance and
    // listens on its bus (or has ended).
    QProcess* StartProgram(const QStringList& args = {}) {
        QProcess* program = Start("zentor-keyboard", args);
        const auto socket = Root() / "Zentor Keyboard";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!std::filesystem::exists(socket) && std::chrono::steady_clock::now() < deadline &&
               program->state() == QProcess::Running) {
            program->waitForFinished(20);
        }
        EXPECT_TRUE(std::filesystem::exists(socket)) << "the program never opened its bus";
        return program;
    }

    // Runs a short-lived program of ours to its end; its exit code, and what it
    // wrote on stderr when err is given.
    int Run(const char* program, const QStringList& args, std::string* err = nullptr) {
        QProcess* process = Start(program, args);
        EXPECT_TRUE(process->waitForFinished(30000)) << program;
        if (err != nullptr) {
            *err = process->readAllStandardError().toStdString();
        }
        return process->exitCode();
    }

    // Reads what a process traces into *all until text shows up; false when it
    // does not within a generous time.
    static bool WaitForTrace(QProcess* process, const std::string& text, std::string* all) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            process->waitForReadyRead(50);
            *all += process->readAllStandardError().toStdString();
            if (all->find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    TempFolder m_root;
    QProcessEnvironment m_env;
    std::filesystem::path m_workingFolder;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

}  // namespace testing_support
