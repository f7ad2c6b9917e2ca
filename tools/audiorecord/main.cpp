// AudioRecord: the capture companion of Zentor Keyboard's music lighting. It
// hears what the desktop plays (the default output's monitor, through the
// sound server), turns it into spectrum frames and group values and hands
// them to the running program over its message bus, while the program wants
// them. It ends when the program's bus closes.
//   AudioRecord [--device NAME] [--source pulse | sine:F | wav:FILE]
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "RecorderCommands.h"
#include "SampleSource.h"
#include "SpectrumFrame.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBus.h"

namespace {

using Clock = std::chrono::steady_clock;
using audiorecord::RecorderState;

constexpr int kSendTimeoutMs = 1000;

struct Options {
    std::string source = "pulse";
    std::string device;
};

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: AudioRecord [--device NAME] [--source pulse | sine:F | wav:FILE]\n"
                 "Hears what the desktop plays (the default output's monitor, or the sound\n"
                 "server's source NAME) and hands its spectrum to the running Zentor Keyboard\n"
                 "for the keyboard's music lighting. sine:F plays a sine of F Hz and wav:FILE\n"
                 "a 16-bit 44100 Hz WAV file instead, over and over, without a sound server.\n");
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--source" || arg == "--device") && i + 1 < argc) {
            (arg == "--source" ? options.source : options.device) = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// The running mark; a companion started a moment ago may still be looking.
bool TakeRunningMark(platform::InstanceLock& mark) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (mark.Acquire(audiorecord::kRunningMark)) {
            return true;
        }
        if (!mark.Problem().empty()) {
            std::fprintf(stderr, "AudioRecord: %s\n", mark.Problem().c_str());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "AudioRecord: another AudioRecord is running\n");
    return false;
}

bool ConnectToProgram(platform::BusConnection& bus) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        std::string problem;
        switch (bus.Connect(audiorecord::kProgramName, 500, &problem)) {
            case platform::PostResult::kDelivered:
                return true;
            case platform::PostResult::kRefused:
                std::fprintf(stderr, "AudioRecord: %s\n", problem.c_str());
                return false;
            default:
                break;
        }
        if (Clock::now() >= deadline) {
            std::fprintf(stderr, "AudioRecord: Zentor Keyboard is not running\n");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Takes what the program said; waits up to waitMs for the first message.
void TakeMessages(platform::BusConnection& bus, RecorderState& state, int waitMs) {
    platform::BusFrameKind kind;
    platform::BusMessage message;
    while (bus.Receive(&kind, &message, waitMs)) {
        waitMs = 0;
        if (kind == platform::BusFrameKind::kPost) {
            audiorecord::TakeMessage(message, state);
        }
    }
}

class Recorder {
public:
    Recorder(platform::BusConnection& bus, Options options)
        : m_bus(bus), m_options(std::move(options)) {}

    int Run() {
        Greet();
        while (m_bus.IsOpen() && !m_state.leaving) {
            TakeMessages(m_bus, m_state, m_source != nullptr ? 0 : 100);
            if (!m_state.greeted && Clock::now() - m_greeted >= std::chrono::seconds(1)) {
                Greet();
            }
            if (!m_state.capturing) {
                m_source.reset();
                continue;
            }
            if (m_source == nullptr && !OpenSource()) {
                continue;
            }
            if (!Hear()) {
                return 1;
            }
        }
        return 0;
    }

private:
    void Greet() {
        m_bus.Send(audiorecord::GreetingMessage(getpid()), kSendTimeoutMs);
        m_greeted = Clock::now();
    }

    // A sound server that cannot be heard is tried again every two seconds,
    // said once.
    bool OpenSource() {
        if (Clock::now() < m_nextOpen) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return false;
        }
        std::string problem;
        m_source = audiorecord::OpenSource(m_options.source, m_options.device, &problem);
        if (m_source == nullptr) {
            if (problem != m_lastProblem) {
                std::fprintf(stderr, "AudioRecord: %s\n", problem.c_str());
                m_lastProblem = problem;
            }
            m_nextOpen = Clock::now() + std::chrono::seconds(2);
            return false;
        }
        m_lastProblem.clear();
        return true;
    }

    // One block heard; sent when the program wants it. False when a
    // generated source failed (nothing can mend it); a failed capture is
    // opened again.
    bool Hear() {
        std::string problem;
        if (!m_source->Read(m_samples, audiorecord::kBlockSamples, &problem)) {
            std::fprintf(stderr, "AudioRecord: %s\n", problem.c_str());
            m_source.reset();
            m_nextOpen = Clock::now() + std::chrono::seconds(2);
            return m_options.source == "pulse";
        }
        m_analyser.Push(m_samples, m_state.levels, m_frame, m_groups);
        if (m_state.sending) {
            m_bus.Send(audiorecord::FrameMessage(m_frame), kSendTimeoutMs);
            m_bus.Send(audiorecord::GroupsMessage(m_groups), kSendTimeoutMs);
        }
        return true;
    }

    platform::BusConnection& m_bus;
    Options m_options;
    RecorderState m_state;
    std::unique_ptr<audiorecord::SampleSource> m_source;
    audiorecord::SpectrumAnalyser m_analyser;
    float m_samples[audiorecord::kBlockSamples] = {};
    audiorecord::Frame m_frame{};
    audiorecord::Groups m_groups{};
    Clock::time_point m_greeted;
    Clock::time_point m_nextOpen;
    std::string m_lastProblem;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage();
        return 0;
    }
    if (!ParseOptions(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    // A write to a program that just ended must end this one in order, not
    // by a signal.
    std::signal(SIGPIPE, SIG_IGN);
    platform::InstanceLock mark;
    if (!TakeRunningMark(mark)) {
        return 1;
    }
    platform::BusConnection bus;
    if (!ConnectToProgram(bus)) {
        return 1;
    }
    return Recorder(bus, options).Run();
}
