// The page's lighting worker that computes LED frames, with the base frame
// generators it runs, and the page's handling of what its event readers post.
#include <algorithm>
#include <atomic>
#include <chrono>

#include "pages/LightTables.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

// The selector entry's one-shot reload timer.
constexpr DuiLib::UINT kSyncTimerId = 1002;
constexpr DuiLib::UINT kSyncTimerMs = 50;
// The worker's pass counter advances by one tick every this many ms.
constexpr uint64_t kTickMs = 2;
constexpr int kIdleWaitMs = 100;
// Frames are shown and streamed every 5 ms; computing them more often than
// that only wakes the worker for frames nobody sees.
constexpr int kShownFrameMs = 5;
// After a long sleep (a suspended machine) the effect does not race to catch up.
constexpr uint32_t kMaxStepsPerPass = 25;

uint64_t NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

void CVexmoorUSBDevice::StartLightWorker() {
    m_workers.light.Start(
        [this](platform::Event& stop) {
            uint64_t t = NowMs();
            uint32_t passes = 0;
            int waitMs = 1;
            while (stop.Wait(waitMs) == platform::WaitResult::kTimeout) {
                waitMs = 1;
                if (!m_link.IsOpen()) {
                    waitMs = kIdleWaitMs;
                    continue;
                }
                if (m_link.IsSync()) {
                    continue;
                }
                // The worker sleeps until its next frame is due instead of
                // waking every millisecond; the ticks it slept are counted.
                uint64_t u = NowMs();
                if (u - t >= kTickMs) {
                    const uint64_t elapsed = (u - t) / kTickMs;
                    passes += static_cast<uint32_t>(std::min<uint64_t>(elapsed, UINT32_MAX / 2));
                    t += elapsed * kTickMs;  // the part of a tick already slept counts next time
                }
                const int ticks = LightPass(passes);
                waitMs = std::clamp(ticks * static_cast<int>(kTickMs), kShownFrameMs, kIdleWaitMs);
            }
            platform::Trace("灯光线程设定退出");
        },
        kLightWorkerStopMs);
}

platform::WorkerThread::StopOutcome CVexmoorUSBDevice::StopLightWorker() {
    return m_workers.light.Stop(kLightWorkerStopMs);
}

int CVexmoorUSBDevice::LightPass(uint32_t& passes) {
    // The base pages know the effects every device shares; the keyboard and
    // the other kinds map their own modes. The settings are replaced on the UI
    // thread under the frame lock.
    auto lock = LockFrame();
    const uint8_t mode = m_lightSettings.selectItem;
    const uint8_t speed = std::min<uint8_t>(m_lightSettings.speed, 4);
    void (CVexmoorUSBDevice::*generator)() = nullptr;
    switch (mode) {
        case 4:
            generator = &CVexmoorUSBDevice::FrameSpectrum;
            break;
        case 5:
            generator = &CVexmoorUSBDevice::FrameBreathe;
            break;
        case 6:
            generator = &CVexmoorUSBDevice::FrameStatic;
            break;
        case 23:
            generator = &CVexmoorUSBDevice::FrameBlink;
            break;
        case 26:
            generator = &CVexmoorUSBDevice::FrameBreathePalette;
            break;
        case 27:
            generator = &CVexmoorUSBDevice::FrameBlinkPalette;
            break;
        default:
            generator = &CVexmoorUSBDevice::FrameOff;
            break;
    }
    const uint32_t due = kFrameTicks10[speed];
    if (passes >= due) {
        // The worker wakes once per shown frame; the steps that fell due while
        // it slept are run together, so the effect keeps its speed.
        const uint32_t steps = std::min(passes / due, kMaxStepsPerPass);
        for (uint32_t i = 0; i < steps; ++i) {
            (this->*generator)();
        }
        passes %= due;
    }
    return static_cast<int>(due - passes);
}

// The generators run with the frame lock held by their caller.
void CVexmoorUSBDevice::FrameBreathe() {
    if (m_lightSettings.fx != 0) {
        m_effect.step = m_effect.step == 0 ? 127 : m_effect.step - 1;
    } else {
        m_effect.step = m_effect.step + 1 >= 128 ? 0 : m_effect.step + 1;
    }
    if (m_effect.step == 0) {
        m_effect.colour = m_effect.colour + 16 > 192 ? 0 : m_effect.colour + 16;
    }
    LedColor c =
        m_lightSettings.multiColor != 0
            ? Wheel(m_effect.colour)
            : LedColor{m_lightSettings.red, m_lightSettings.green, m_lightSettings.blue, 0};
    c.A = Breath128(m_effect.step);
    m_frame.leds.assign(m_frame.leds.size(), c);
}

void CVexmoorUSBDevice::FrameBreathePalette() {
    if (m_lightSettings.fx != 0) {
        m_effect.step = m_effect.step == 0 ? 127 : m_effect.step - 1;
    } else {
        m_effect.step = m_effect.step + 1 >= 128 ? 0 : m_effect.step + 1;
    }
    if (m_effect.step == 0) {
        m_effect.colour = m_effect.colour + 1 > 3 ? 0 : m_effect.colour + 1;
    }
    LedColor c = kFourColourPalette[m_effect.colour & 3];
    c.A = Breath128(m_effect.step);
    m_frame.leds.assign(m_frame.leds.size(), c);
}

void CVexmoorUSBDevice::FrameStatic() {
    const LedColor c{m_lightSettings.red, m_lightSettings.green, m_lightSettings.blue,
                     kBrightnessValues[std::min<uint8_t>(m_lightSettings.light, 4)]};
    m_frame.leds.assign(m_frame.leds.size(), c);
}

void CVexmoorUSBDevice::FrameSpectrum() {
    if (m_lightSettings.fx != 0) {
        m_effect.step = m_effect.step == 0 ? 191 : m_effect.step - 1;
    } else {
        m_effect.step = m_effect.step + 1 >= 192 ? 0 : m_effect.step + 1;
    }
    LedColor c = Wheel(m_effect.step);
    c.A = kBrightnessValues[std::min<uint8_t>(m_lightSettings.light, 4)];
    m_frame.leds.assign(m_frame.leds.size(), c);
}

void CVexmoorUSBDevice::FrameBlink() {
    const uint64_t now = NowMs();
    const uint64_t period = kBlinkPeriods[std::min<uint8_t>(m_lightSettings.speed, 4)] * 200ULL;
    if (now - m_effect.lastBlink >= period) {
        m_effect.blinkPhase ^= 1;
        m_effect.lastBlink = now;
        m_effect.step = m_effect.step + 16 >= 192 ? 0 : m_effect.step + 16;
    }
    LedColor c{};
    if (m_effect.blinkPhase != 0) {
        c = m_lightSettings.multiColor != 0
                ? Wheel(m_effect.step)
                : LedColor{m_lightSettings.red, m_lightSettings.green, m_lightSettings.blue, 0};
        c.A = kBrightnessValues[std::min<uint8_t>(m_lightSettings.light, 4)];
    }
    m_frame.leds.assign(m_frame.leds.size(), c);
}

void CVexmoorUSBDevice::FrameBlinkPalette() {
    const uint64_t now = NowMs();
    const uint64_t period = kBlinkPeriods[std::min<uint8_t>(m_lightSettings.speed, 4)] * 200ULL;
    if (now - m_effect.lastBlink >= period) {
        m_effect.blinkPhase ^= 1;
        m_effect.lastBlink = now;
        m_effect.step = m_effect.step + 1 > 3 ? 0 : m_effect.step + 1;
    }
    LedColor c{};
    if (m_effect.blinkPhase != 0) {
        c = kFourColourPalette[m_effect.step & 3];
        c.A = kBrightnessValues[std::min<uint8_t>(m_lightSettings.light, 4)];
    }
    m_frame.leds.assign(m_frame.leds.size(), c);
}

void CVexmoorUSBDevice::FrameOff() {
    m_frame.leds.assign(m_frame.leds.size(), LedColor{});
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
    }
    return 0;
}

}  // namespace pages
