// The session's lighting worker: it runs the lighting engine at the pace of
// the current mode, streams every new frame to the device itself (so the
// device does not depend on any window), and tells the observer of new
// frames while the picture is on screen. Also the session's LED frame.
#include <algorithm>
#include <chrono>

#include "devices/DeviceSession.h"
#include "platform/Trace.h"

namespace devices {
namespace {

// The worker sleeps at least this long between two wake-ups while an effect
// runs on the device (the steps that fall due meanwhile are run together), and
// kShowIntervalMs while it runs on the picture only. When nothing
// will change by itself (a still mode, a picture nobody sees, a closed link)
// it sleeps until it is woken: a new setting, input or frame.
constexpr int kMinWaitMs = 5;
constexpr int kUntilWoken = platform::Event::kInfinite;
// The picture is told of new frames at most this often: 30 times a second.
// A repaint of the keyboard picture costs about a millisecond of the UI
// thread at 96 DPI; at the display's rate the picture alone would take 6 % of
// a core. The device gets every frame all the same.
constexpr uint64_t kShowIntervalMs = 33;
// The streamed frame holds 170 LEDs of three bytes.
constexpr int kStreamedBytesMax = kMaxLedCount * 3;

uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

// The worker's loop and its two deliveries, with access to the session.
class SessionLightLoop {
public:
    static void Run(DeviceSession& session, platform::Event& stop);
    static bool Stream(DeviceSession& session, uint64_t nowMs);
    static void RetryLater(DeviceSession& session, int& waitMs);
    static void Tell(DeviceSession& session, uint64_t nowMs, int& waitMs);
};

void SessionLightLoop::Run(DeviceSession& session, platform::Event& stop) {
    SessionLighting& lighting = session.m_lighting;
    uint64_t last = NowMs();
    int waitMs = 1;
    for (;;) {
        lighting.wake.Wait(waitMs);
        if (stop.IsSet() || lighting.stopping.load()) {
            break;
        }
        ++lighting.wakeUps;
        const uint64_t now = NowMs();
        const int passes =
            static_cast<int>(std::min<uint64_t>(now - last, LightEngine::kMaxPassesPerAdvance));
        last = now;
        if (!session.m_link.IsOpen()) {
            // The next first contact starts the worker anew.
            waitMs = kUntilWoken;
            continue;
        }
        waitMs = kUntilWoken;
        bool streams = false;
        {
            auto lock = session.FrameLock();
            streams = session.WantsStream();
            const bool seen = lighting.windowActive.load() != 0 && lighting.pictureShown.load();
            // While the lighting runs in step across devices, or another
            // program gives the frame, it is written from outside; the worker
            // only streams it. Frames that neither the device nor the picture
            // takes are not computed: the picture coming into view or a new
            // setting wakes the worker.
            if (!lighting.sync.load() && !lighting.hostFrame.load() && (streams || seen)) {
                waitMs = session.LightPass(passes, now);
            }
        }
        if (waitMs != kUntilWoken) {
            // The device takes every frame; the picture shows one at most
            // every kShowIntervalMs, and the steps in between are run
            // together.
            waitMs = std::max(waitMs, streams ? kMinWaitMs : static_cast<int>(kShowIntervalMs));
        }
        if (!Stream(session, now)) {
            RetryLater(session, waitMs);
        }
        Tell(session, now, waitMs);
    }
    platform::Trace("灯光线程设定退出");
}

// The device gets a frame it has not got in whole, unless streaming pauses
// after a failed send. False when it still lacks the frame.
bool SessionLightLoop::Stream(DeviceSession& session, uint64_t nowMs) {
    SessionLighting& lighting = session.m_lighting;
    std::lock_guard<std::mutex> sending(lighting.streamLock);
    int bytes = 0;
    uint64_t generation = 0;
    {
        auto lock = session.FrameLock();
        if (!session.WantsStream() || lighting.backoff.Paused()) {
            return false;
        }
        if (lighting.generation == lighting.streamed) {
            return true;
        }
        bytes = std::min(session.FillStreamBuffer(lighting.streamBuffer), kStreamedBytesMax);
        generation = lighting.generation;
    }
    if (bytes <= 0) {
        return false;
    }
    const uint64_t dropped = session.m_link.DroppedFrameParts();
    const int result =
        session.m_link.SendLightFrame(lighting.streamBuffer.data(), static_cast<uint32_t>(bytes));
    lighting.backoff.Note(result);
    // A transfer had the link and parts of the frame were dropped: the
    // device still lacks it, and gets it again shortly.
    if (result != device::kResultSuccess || session.m_link.DroppedFrameParts() != dropped) {
        return false;
    }
    lighting.streamed = generation;
    lighting.streamedAtMs = nowMs;
    return true;
}

// A frame the device still lacks after a failed or paused send is sent again
// once the pause is over; one of which a transfer made parts drop, as soon
// as the worker may wake again.
void SessionLightLoop::RetryLater(DeviceSession& session, int& waitMs) {
    SessionLighting& lighting = session.m_lighting;
    bool lacking = false;
    {
        auto lock = session.FrameLock();
        lacking = session.WantsStream() && lighting.generation != lighting.streamed;
    }
    if (!lacking) {
        return;
    }
    const int64_t left = lighting.backoff.resumeAt.load() - SendBackoff::Now();
    const int retry =
        static_cast<int>(std::clamp<int64_t>(left, kMinWaitMs, SendBackoff::kPause.count()));
    waitMs = waitMs == kUntilWoken ? retry : std::min(waitMs, retry);
}

// While the picture is on screen the observer hears of a new frame, one call
// at a time and not more often than the display shows frames.
void SessionLightLoop::Tell(DeviceSession& session, uint64_t nowMs, int& waitMs) {
    SessionLighting& lighting = session.m_lighting;
    if (!lighting.pictureShown.load()) {
        return;
    }
    uint64_t generation = 0;
    {
        auto lock = session.FrameLock();
        generation = lighting.generation;
    }
    if (generation == lighting.toldGeneration) {
        return;
    }
    if (nowMs - lighting.toldAtMs < kShowIntervalMs) {
        // A frame that waits for its turn wakes a sleeping worker, but a
        // worker that wakes for the effect anyway takes it along.
        const int left =
            std::max(static_cast<int>(lighting.toldAtMs + kShowIntervalMs - nowMs), kMinWaitMs);
        waitMs = waitMs == kUntilWoken ? left : std::min(waitMs, left);
        return;
    }
    if (lighting.frameTold.exchange(true)) {
        return;
    }
    lighting.toldGeneration = generation;
    lighting.toldAtMs = nowMs;
    session.Tell([](ISessionObserver& o) { o.OnFrameReady(); });
}

void DeviceSession::StartLightWorker() {
    StopLightWorker();
    m_lighting.stopping = false;
    m_lighting.worker.Start([this](platform::Event& stop) { SessionLightLoop::Run(*this, stop); },
                            kLightWorkerStopMs);
}

platform::WorkerThread::StopOutcome DeviceSession::StopLightWorker() {
    m_lighting.stopping = true;
    m_lighting.wake.Set();
    return m_lighting.worker.Stop(kLightWorkerStopMs);
}

int DeviceSession::LightPass(int passes, uint64_t nowMs) {
    LightEngine& engine = m_lighting.engine;
    engine.SetKind(m_kind);
    const int due =
        engine.Advance(m_lighting.running, m_lighting.audio, m_lighting.leds, passes, nowMs);
    if (engine.FrameChanged()) {
        ++m_lighting.generation;
    }
    if (engine.Settled()) {
        const int next = engine.MsUntilTimedChange();
        return next < 0 ? kUntilWoken : next;
    }
    return due;
}

bool DeviceSession::WantsStream() {
    return m_lighting.streaming != 0 && !m_link.IsWireless() && !m_lighting.leds.empty();
}

// LED i at 3i, scaled by its intensity; entry 170 has no place in a frame.
int DeviceSession::FillStreamBuffer(std::array<uint8_t, 512>& buffer) {
    const int count = std::min<int>(static_cast<int>(m_lighting.leds.size()), kMaxLedCount);
    const bool host = m_lighting.hostFrame.load();
    for (int i = 0; i < count; ++i) {
        const LedColor c = m_lighting.leds[i];
        buffer[3 * i] = StreamedComponent(c.R, c.A, host);
        buffer[3 * i + 1] = StreamedComponent(c.G, c.A, host);
        buffer[3 * i + 2] = StreamedComponent(c.B, c.A, host);
    }
    return 3 * count;
}

// A frame written here (a custom colour, the lighting in step) reaches the
// device through the lighting worker, which is woken for it.
void DeviceSession::SetLedColor(int index, LedColor color) {
    {
        auto lock = FrameLock();
        if (index < 0 || index >= static_cast<int>(m_lighting.leds.size()) ||
            m_lighting.leds[index] == color) {
            return;
        }
        m_lighting.leds[index] = color;
        ++m_lighting.generation;
    }
    m_lighting.wake.Set();
}

void DeviceSession::FillFrame(LedColor color) {
    {
        auto lock = FrameLock();
        bool changed = false;
        for (LedColor& led : m_lighting.leds) {
            changed = changed || !(led == color);
            led = color;
        }
        if (!changed) {
            return;
        }
        ++m_lighting.generation;
    }
    m_lighting.wake.Set();
}

void DeviceSession::SetFrame(const std::vector<LedColor>& colours) {
    {
        auto lock = FrameLock();
        const std::size_t n = std::min(colours.size(), m_lighting.leds.size());
        if (std::equal(colours.begin(), colours.begin() + static_cast<long>(n),
                       m_lighting.leds.begin())) {
            return;
        }
        std::copy(colours.begin(), colours.begin() + static_cast<long>(n), m_lighting.leds.begin());
        ++m_lighting.generation;
    }
    m_lighting.wake.Set();
}

void DeviceSession::SetHostFrame(bool on) {
    m_lighting.hostFrame = on;
    m_lighting.wake.Set();
}

LedColor DeviceSession::GetLedColor(int index) {
    auto lock = FrameLock();
    if (index >= 0 && index < static_cast<int>(m_lighting.leds.size())) {
        return m_lighting.leds[index];
    }
    return {};
}

// A frame the device has not got goes from the worker; while none runs (the
// device is not yet or no longer in contact), from the transfer thread, so
// that no window waits for the device.
void DeviceSession::FrameShown() {
    if (!m_lighting.worker.Running()) {
        StreamFromQueue();
        return;
    }
    bool fresh = false;
    {
        auto lock = FrameLock();
        fresh = WantsStream() && m_lighting.generation != m_lighting.streamed;
    }
    if (fresh) {
        m_lighting.wake.Set();
    }
}

void DeviceSession::StreamFromQueue() {
    bool fresh = false;
    {
        auto lock = FrameLock();
        fresh = WantsStream() && !m_lighting.backoff.Paused() &&
                m_lighting.generation != m_lighting.streamed;
    }
    if (!fresh) {
        return;
    }
    PostJob(
        "stream frame",
        [this](platform::Event&) {
            SessionLightLoop::Stream(*this, NowMs());
            return CommandOutcome{};
        },
        {}, false);
}

void DeviceSession::SetStreaming(int flag) {
    const bool resumed = flag != 0 && m_lighting.streaming.load() == 0;
    m_lighting.streaming = flag;
    if (resumed && m_kind == kDeviceKeyboard) {
        PostJob(
            "host lighting",
            [this](platform::Event&) {
                const bool wasOpen = m_link.IsOpen();
                return CommandOutcome{ResultOfLink(m_link.HostLight(), m_link, wasOpen), {}, 0};
            },
            {}, false);
    }
    m_lighting.wake.Set();
}

void DeviceSession::SetPictureShown(bool shown) {
    if (m_lighting.pictureShown.exchange(shown) != shown && shown) {
        m_lighting.wake.Set();
    }
}

void DeviceSession::SetWindowActive(bool active) {
    m_lighting.windowActive = active ? 1 : 0;
    m_lighting.wake.Set();
}

LightCounters DeviceSession::LightStats() {
    auto lock = FrameLock();
    return {m_lighting.engine.Frames(), m_lighting.generation, m_lighting.wakeUps.load(),
            m_lighting.pictureShown.load()};
}

void DeviceSession::OnAudioSpectrum(const int* levels, int n) {
    {
        auto lock = FrameLock();
        m_lighting.engine.OnAudioSpectrum(levels, n);
    }
    m_lighting.wake.Set();
}

void DeviceSession::SetAudioGroups(const int* values, int n) {
    {
        auto lock = FrameLock();
        m_lighting.engine.SetAudioGroups(values, n);
    }
    m_lighting.wake.Set();
}

}  // namespace devices
