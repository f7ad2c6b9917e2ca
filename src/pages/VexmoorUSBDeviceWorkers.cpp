// The page's lighting worker: it runs the lighting engine at the pace of the
// current mode, streams every new frame to the device itself (so the device
// does not depend on the window), and tells the UI thread of new frames while
// the picture is on screen. Also the page's handling of what its workers post.
#include <algorithm>
#include <chrono>

#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

// The selector entry's one-shot reload timer.
constexpr DuiLib::UINT kSyncTimerId = 1002;
constexpr DuiLib::UINT kSyncTimerMs = 50;
// A new frame for the picture (posted by the worker).
constexpr DuiLib::UINT kMsgFrameReady = 3;
// The worker sleeps at least this long between two wake-ups while an effect
// runs (the steps that fall due meanwhile are run together), and at most
// this long when nothing changes or the link is closed.
constexpr int kMinWaitMs = 5;
constexpr int kIdleWaitMs = 100;
// The picture is told of new frames at most this often: 30 times a second.
// A repaint of the keyboard picture costs about a millisecond of the UI
// thread at 96 DPI; at the display's rate the picture alone would take 6 % of
// a core. The device gets every frame all the same.
constexpr uint64_t kShowIntervalMs = 33;
// A frame the device has is sent again after this long, in case parts of it
// were dropped while a configuration transfer had the link.
constexpr uint64_t kResendMs = 1000;
// The streamed frame holds 170 LEDs of three bytes.
constexpr int kStreamedBytesMax = kMaxLedCount * 3;

uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

profile::AudioLightInfo AudioOf(const int (&audio)[3]) {
    const auto a = static_cast<uint32_t>(audio[0]);
    const auto b = static_cast<uint32_t>(audio[1]);
    profile::AudioLightInfo info;
    info.audioMode = static_cast<uint8_t>(a);
    info.bkColorR = static_cast<uint8_t>(a >> 8);
    info.bkColorG = static_cast<uint8_t>(a >> 16);
    info.bkColorB = static_cast<uint8_t>(a >> 24);
    info.fgColorR = static_cast<uint8_t>(b);
    info.fgColorG = static_cast<uint8_t>(b >> 8);
    info.fgColorB = static_cast<uint8_t>(b >> 16);
    info.sevenColorFlags = static_cast<uint8_t>(b >> 24);
    info.colorTypeFlags = static_cast<uint8_t>(audio[2]);
    return info;
}

}  // namespace

// The worker's loop and its two deliveries, with access to the page.
class PageLightLoop {
public:
    static void Run(CVexmoorUSBDevice& page, platform::Event& stop);
    static bool Stream(CVexmoorUSBDevice& page, uint64_t nowMs);
    static void Post(CVexmoorUSBDevice& page, uint64_t nowMs, int& waitMs);
    static void AfterPush(CVexmoorUSBDevice& page);
};

void PageLightLoop::Run(CVexmoorUSBDevice& page, platform::Event& stop) {
    PageLighting& lighting = page.m_lighting;
    uint64_t last = NowMs();
    int waitMs = 1;
    for (;;) {
        lighting.wake.Wait(waitMs);
        if (stop.IsSet() || lighting.stopping.load()) {
            break;
        }
        ++lighting.wakeUps;
        const uint64_t now = NowMs();
        const int passes = static_cast<int>(
            std::min<uint64_t>(now - last, devices::LightEngine::kMaxPassesPerAdvance));
        last = now;
        if (!page.m_link.IsOpen()) {
            waitMs = kIdleWaitMs;
            continue;
        }
        waitMs = kIdleWaitMs;
        {
            auto lock = page.LockFrame();
            // While the main window synchronises the lighting it writes the
            // frame itself; the worker only streams it.
            if (!page.m_link.IsSync()) {
                waitMs = page.LightPass(passes, now);
            }
        }
        waitMs = std::clamp(waitMs, kMinWaitMs, kIdleWaitMs);
        Stream(page, now);
        Post(page, now, waitMs);
    }
    platform::Trace("灯光线程设定退出");
}

// The device gets a frame it has not got (or, after a while, the same one
// again), unless streaming pauses after a failed send.
bool PageLightLoop::Stream(CVexmoorUSBDevice& page, uint64_t nowMs) {
    PageLighting& lighting = page.m_lighting;
    std::lock_guard<std::mutex> sending(lighting.streamLock);
    int bytes = 0;
    uint64_t generation = 0;
    {
        auto lock = page.LockFrame();
        if (!page.WantsStream() || page.m_frame.backoff.Paused()) {
            return false;
        }
        if (lighting.generation == lighting.streamed && nowMs - lighting.streamedAtMs < kResendMs) {
            return false;
        }
        bytes = std::min(page.FillStreamBuffer(lighting.streamBuffer), kStreamedBytesMax);
        generation = lighting.generation;
    }
    if (bytes <= 0) {
        return false;
    }
    const int result =
        page.m_link.SendLightFrame(lighting.streamBuffer.data(), static_cast<uint32_t>(bytes));
    page.m_frame.backoff.Note(result);
    if (result != device::kResultSuccess) {
        return false;
    }
    lighting.streamed = generation;
    lighting.streamedAtMs = nowMs;
    return true;
}

// While the picture is on screen the UI thread hears of a new frame, one
// message at a time and not more often than the display shows frames.
void PageLightLoop::Post(CVexmoorUSBDevice& page, uint64_t nowMs, int& waitMs) {
    PageLighting& lighting = page.m_lighting;
    if (!lighting.pictureShown.load()) {
        return;
    }
    uint64_t generation = 0;
    {
        auto lock = page.LockFrame();
        generation = lighting.generation;
    }
    if (generation == lighting.postedGeneration) {
        return;
    }
    if (nowMs - lighting.postedAtMs < kShowIntervalMs) {
        // A frame that waits for its turn wakes a sleeping worker, but a
        // worker that wakes for the effect anyway takes it along.
        const int left = static_cast<int>(lighting.postedAtMs + kShowIntervalMs - nowMs);
        waitMs = std::min(waitMs, std::max(left, kMinWaitMs));
        return;
    }
    if (lighting.framePosted.exchange(true)) {
        return;
    }
    lighting.postedGeneration = generation;
    lighting.postedAtMs = nowMs;
    page.m_workers.channel->Post(kMsgFrameReady, 0, 0);
}

void CVexmoorUSBDevice::StartLightWorker() {
    StopLightWorker();
    m_lighting.stopping = false;
    m_workers.light.Start([this](platform::Event& stop) { PageLightLoop::Run(*this, stop); },
                          kLightWorkerStopMs);
}

platform::WorkerThread::StopOutcome CVexmoorUSBDevice::StopLightWorker() {
    m_lighting.stopping = true;
    m_lighting.wake.Set();
    return m_workers.light.Stop(kLightWorkerStopMs);
}

int CVexmoorUSBDevice::LightPass(int passes, uint64_t nowMs) {
    devices::LightEngine& engine = m_lighting.engine;
    engine.SetKind(m_deviceKind);
    const int due =
        engine.Advance(m_lightSettings, AudioOf(m_audioLight), m_frame.leds, passes, nowMs);
    if (engine.FrameChanged()) {
        ++m_lighting.generation;
    }
    if (engine.Settled()) {
        const int next = engine.MsUntilTimedChange();
        return next < 0 ? kIdleWaitMs : next;
    }
    return due;
}

bool CVexmoorUSBDevice::WantsStream() {
    return m_frame.streaming != 0 && !m_link.IsWireless() && !m_frame.leds.empty();
}

// LED i at 3i, scaled by its intensity; entry 170 has no place in a frame.
int CVexmoorUSBDevice::FillStreamBuffer(std::array<uint8_t, 512>& buffer) {
    const int count = std::min<int>(static_cast<int>(m_frame.leds.size()), kMaxLedCount);
    for (int i = 0; i < count; ++i) {
        const LedColor c = m_frame.leds[i];
        buffer[3 * i] = static_cast<uint8_t>(c.R * c.A >> 8);
        buffer[3 * i + 1] = static_cast<uint8_t>(c.G * c.A >> 8);
        buffer[3 * i + 2] = static_cast<uint8_t>(c.B * c.A >> 8);
    }
    return 3 * count;
}

// A frame the device has not got goes from the worker; while none runs (the
// page is not yet or no longer in contact), from the push.
void PageLightLoop::AfterPush(CVexmoorUSBDevice& page) {
    if (!page.m_workers.light.Running()) {
        Stream(page, NowMs());
        return;
    }
    bool fresh = false;
    {
        auto lock = page.LockFrame();
        fresh = page.WantsStream() && page.m_lighting.generation != page.m_lighting.streamed;
    }
    if (fresh) {
        page.m_lighting.wake.Set();
    }
}

void CVexmoorUSBDevice::PushFrame() {
    if (m_frame.streaming == 0) {
        m_frame.still = true;
        return;
    }
    {
        auto lock = LockFrame();
        const bool changed = ShowLights();
        // Nothing changed when the lights are as they were and the frame too.
        const std::size_t count = std::min(m_frame.leds.size(), m_frame.pushed.size());
        m_frame.still = !changed && std::equal(m_frame.leds.begin(), m_frame.leds.begin() + count,
                                               m_frame.pushed.begin());
        std::copy_n(m_frame.leds.begin(), count, m_frame.pushed.begin());
    }
    PageLightLoop::AfterPush(*this);
}

void CVexmoorUSBDevice::SetPictureShown(bool shown) {
    if (m_lighting.pictureShown.exchange(shown) != shown && shown) {
        m_lighting.wake.Set();
    }
}

void CVexmoorUSBDevice::SetWindowActive(int flag) {
    m_frame.windowActive = flag;
    m_lighting.wake.Set();
}

LightCounters CVexmoorUSBDevice::LightStats() {
    auto lock = LockFrame();
    return {m_lighting.engine.Frames(), m_lighting.generation, m_lighting.wakeUps.load(),
            m_lighting.pictureShown.load()};
}

void CVexmoorUSBDevice::OnAudioSpectrum(const int* levels, int n) {
    {
        auto lock = LockFrame();
        m_lighting.engine.OnAudioSpectrum(levels, n);
    }
    m_lighting.wake.Set();
}

void CVexmoorUSBDevice::SetAudioGroups(const int* values, int n) {
    {
        auto lock = LockFrame();
        m_lighting.engine.SetAudioGroups(values, n);
    }
    m_lighting.wake.Set();
}

void CVexmoorUSBDevice::RequestSyncFromDevice() {
    if (m_selectorEntry != nullptr && m_selectorEntry->GetManager() != nullptr) {
        m_selectorEntry->GetManager()->SetTimer(m_selectorEntry, kSyncTimerId, kSyncTimerMs);
    } else {
        SyncFromDevice();
    }
}

DuiLib::LRESULT CVexmoorUSBDevice::OnPageMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                                 DuiLib::LPARAM lParam) {
    if (msg == PageEventReaders::kMsgSyncRequest) {
        RequestSyncFromDevice();
    } else if (msg == PageEventReaders::kMsgDeviceCode) {
        OnDeviceCode(static_cast<int>(wParam), static_cast<int>(lParam));
    } else if (msg == kMsgFrameReady) {
        m_lighting.framePosted = false;
        if (auto* view = dynamic_cast<IPageFrameView*>(m_selectorEntry)) {
            view->ShowNewFrame();
        } else {
            PushFrame();
        }
    }
    return 0;
}

}  // namespace pages
