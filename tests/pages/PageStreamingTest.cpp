// The frame of a page's session on the page's picture: what PushFrame shows
// and hands to the session for the device, and the new frames of the
// session's lighting worker reaching the picture on the UI thread.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "PageTestSupport.h"
#include "firmware/SimBackend.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "ui/DeviceKeyButtonUI.h"
#include "uilib/ControlFactory.h"

namespace {

using DuiLib::CDeviceKeyButtonUI;
using pages::CVexmoorUSBDevice;
using pages::LedColor;
using testing_support::DrainTransfers;
using testing_support::Watchdog;
using namespace std::chrono_literals;

constexpr uint8_t kLightFrame = 0x12;

class PageStreamingTest : public ::testing::Test {
protected:
    void SetUp() override {
        pagetest::EnsureApp();
        ui::RegisterCustomControls();
        pages::RegisterPageClasses();
        m_backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(m_backend);
        m_device = m_backend->AddDevice(sim::SimKind::kMousePad);
    }
    void TearDown() override {
        if (m_pm.GetRoot() != nullptr) {
            m_pm.DetachAndDeleteRoot();
        }
        m_session.reset();
        platform::InstallHidBackend(nullptr);
        DuiLib::CControlFactory::GetInstance().Clear();
    }

    // A base page whose picture has three light buttons ("zone0" to
    // "zone2"), over a session of kind with a frame of leds LEDs.
    CVexmoorUSBDevice* MakePage(int leds, int kind = devices::kDeviceMousePad) {
        m_session = std::make_unique<devices::DeviceSession>(kind);
        m_session->SetDeviceFolderName(kind == devices::kDeviceMouse ? "mouse" : "MousePad");
        m_session->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData",
                                m_user.Path());
        std::string buttons;
        for (int i = 0; i < 3; ++i) {
            buttons += "<DeviceKeyButton name=\"zone" + std::to_string(i) + "\" userdata=\"light_" +
                       std::to_string(i) + "\"/>";
        }
        auto* page = pagetest::BuildPage(m_pm, "<CVexmoorUSBDevice><SelectPanel>" + buttons +
                                                   "</SelectPanel></CVexmoorUSBDevice>");
        if (page != nullptr) {
            page->SetPageXml("test.xml");
            page->SetLedCount(leds);
            page->AttachSession(*m_session);
            page->InitPage();
        }
        return page;
    }

    // Opens the session's link on the simulated device as discovery does.
    void Connect(sim::SimPath path) {
        const int port = m_backend->Plug(m_device, path);
        EXPECT_TRUE(testing_support::OpenSimLink(m_session->Link(), *m_backend, port, path));
    }

    CDeviceKeyButtonUI* Zone(int i) {
        return m_pm.FindControl<CDeviceKeyButtonUI>("zone" + std::to_string(i));
    }
    int FramesSent() {
        DrainTransfers(*m_session);
        int frames = 0;
        for (const auto& request : m_device->Requests()) {
            frames += request[3] == kLightFrame ? 1 : 0;
        }
        return frames;
    }

    std::shared_ptr<sim::SimBackend> m_backend;
    std::shared_ptr<sim::FirmwareModel> m_device;
    testing_support::TempFolder m_user;
    std::unique_ptr<devices::DeviceSession> m_session;
    DuiLib::CPaintManagerUI m_pm;
};

TEST_F(PageStreamingTest, FrameIsShownOnTheButtonsAndStreamedScaledByIntensity) {
    auto* page = MakePage(3);
    ASSERT_NE(page, nullptr);
    Connect(sim::SimPath::kCable);
    m_session->SetLedColor(0, {200, 100, 50, 128});
    m_session->SetLedColor(1, {255, 255, 255, 255});
    m_session->SetLedColor(2, {10, 20, 30, 0});
    page->PushFrame();

    EXPECT_EQ(Zone(0)->GetKeyLightColor(), 200u | 100u << 8 | 50u << 16);
    EXPECT_EQ(Zone(0)->GetKeyLightAlpha(), 128);
    EXPECT_TRUE(Zone(0)->IsKeyLit());

    // The device gets the frame the picture shows: value * A >> 8.
    ASSERT_EQ(FramesSent(), 1);
    const std::vector<uint8_t> expected = {100, 50, 25, 254, 254, 254, 0, 0, 0};
    const auto& frame = m_device->LastFrame();
    EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + 9), expected);
}

TEST_F(PageStreamingTest, StreamingOffLeavesPictureAndDeviceAlone) {
    auto* page = MakePage(3);
    ASSERT_NE(page, nullptr);
    Connect(sim::SimPath::kCable);
    m_device->ClearRequests();
    m_session->SetStreaming(0);
    m_session->SetLedColor(0, {1, 2, 3, 4});
    page->PushFrame();
    EXPECT_EQ(Zone(0)->GetKeyLightColor(), 0xFFFFFFu) << "still the white it was bound with";
    EXPECT_EQ(FramesSent(), 0);
    EXPECT_TRUE(m_device->Requests().empty());
}

TEST_F(PageStreamingTest, WirelessLinkGetsNoFramesButThePictureFollows) {
    auto* page = MakePage(3);
    ASSERT_NE(page, nullptr);
    Connect(sim::SimPath::kReceiver);
    m_device->ClearRequests();
    m_session->SetLedColor(1, {9, 8, 7, 255});
    page->PushFrame();
    EXPECT_EQ(FramesSent(), 0);
    EXPECT_EQ(Zone(1)->GetKeyLightColor(), 9u | 8u << 8 | 7u << 16);
}

TEST_F(PageStreamingTest, HiddenLightButtonIsNotUpdated) {
    auto* page = MakePage(3);
    ASSERT_NE(page, nullptr);
    Connect(sim::SimPath::kCable);
    Zone(2)->SetVisible(false);
    m_session->SetLedColor(2, {1, 2, 3, 4});
    page->PushFrame();
    EXPECT_EQ(Zone(2)->GetKeyLightColor(), 0xFFFFFFu);
    ASSERT_EQ(FramesSent(), 1) << "the device gets the frame all the same";
    EXPECT_EQ(m_device->LastFrame()[6], (1 * 4) >> 8);
}

TEST_F(PageStreamingTest, APushTellsWhetherTheFrameChangedSinceThePreviousOne) {
    auto* page = MakePage(3);
    ASSERT_NE(page, nullptr);
    Connect(sim::SimPath::kCable);
    m_session->SetLedColor(0, {9, 8, 7, 255});
    page->PushFrame();
    EXPECT_FALSE(page->FrameStill());
    page->PushFrame();
    EXPECT_TRUE(page->FrameStill());
    // Only the intensity of the last LED changes.
    m_session->SetLedColor(2, {0, 0, 0, 1});
    page->PushFrame();
    EXPECT_FALSE(page->FrameStill());
    page->PushFrame();
    EXPECT_TRUE(page->FrameStill());
    // The frame stands, but a light of the picture was shown otherwise: the
    // push puts it back, so the picture has changed.
    auto* zone0 = dynamic_cast<CDeviceKeyButtonUI*>(page->Picture().LightButton(0));
    ASSERT_NE(zone0, nullptr);
    zone0->SetKeyLight(0, 0, false);
    page->PushFrame();
    EXPECT_FALSE(page->FrameStill());
    EXPECT_EQ(zone0->GetKeyLightColor(), (LedColor{9, 8, 7, 255}).Rgb());
    // With streaming off nothing is pushed, so nothing changes either.
    m_session->SetStreaming(0);
    m_session->SetLedColor(1, {1, 1, 1, 1});
    page->PushFrame();
    EXPECT_TRUE(page->FrameStill());
}

TEST_F(PageStreamingTest, APageWithoutASessionShowsNothing) {
    CVexmoorUSBDevice page;
    page.SetLedCount(3);
    page.PushFrame();
    EXPECT_TRUE(page.FrameStill());
    EXPECT_FALSE(page.HasSession());
    EXPECT_EQ(page.GetDeviceKind(), 0);
}

// A selector entry as the page sees it: it counts the new frames it is told of.
class CountingEntry : public DuiLib::CControlUI, public pages::IPageFrameView {
public:
    void ShowNewFrame() override { ++shown; }
    int shown = 0;
};

// The lighting of a mouse: mode 3 is the static colour at the brightness
// level's intensity, mode 1 the spectrum (at top speed 71 steps a second).
profile::LightInfo MouseLight(uint8_t mode) {
    profile::LightInfo info;
    info.selectItem = mode;
    info.light = 4;
    info.speed = 4;
    info.red = 10;
    info.green = 20;
    info.blue = 30;
    return info;
}

TEST_F(PageStreamingTest, TheWorkersFramesReachThePictureOnTheUiThread) {
    Watchdog watchdog(20s, "worker frames");
    auto* page = MakePage(3, devices::kDeviceMouse);
    ASSERT_NE(page, nullptr);
    Connect(sim::SimPath::kCable);
    m_session->LoadProfile();
    m_session->SetLighting(MouseLight(3));
    m_session->StartLightWorker();
    ASSERT_TRUE(pagetest::WaitFor([&] {
        return m_session->GetLedColor(2) == LedColor{10, 20, 30, 255};
    }));
    EXPECT_TRUE(pagetest::WaitFor([&] {
        return Zone(2)->GetKeyLightColor() == (LedColor{10, 20, 30, 255}).Rgb();
    }));
    EXPECT_EQ(Zone(2)->GetKeyLightAlpha(), 255);
    m_session->StopLightWorker();
}

TEST_F(PageStreamingTest, ThePictureHearsOfNewFramesOnlyWhileInView) {
    Watchdog watchdog(20s, "frame messages");
    auto* page = MakePage(3, devices::kDeviceMouse);
    ASSERT_NE(page, nullptr);
    Connect(sim::SimPath::kCable);
    m_session->LoadProfile();
    m_session->SetLighting(MouseLight(1));
    CountingEntry entry;
    page->SetSelectorEntry(&entry);
    m_session->SetPictureShown(false);
    m_session->StartLightWorker();
    DuiLib::CUiTestDriver::ProcessEvents(500);
    EXPECT_EQ(entry.shown, 0);
    m_session->SetPictureShown(true);
    DuiLib::CUiTestDriver::ProcessEvents(500);
    m_session->StopLightWorker();
    page->SetSelectorEntry(nullptr);
    // About 35 new frames; never more than one each 33 ms.
    EXPECT_GE(entry.shown, 8);
    EXPECT_LE(entry.shown, 17);
}

}  // namespace
