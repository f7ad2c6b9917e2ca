// The status the session polls from a simulated mouse reaches the page's
// power control, on the UI thread.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "PageTestSupport.h"
#include "devices/MouseSession.h"
#include "firmware/SimBackend.h"
#include "pages/VexmoorMouseDevice.h"
#include "support/SimLink.h"

namespace {

// A power control that keeps the last status block it was shown.
class RecordingPower : public DuiLib::CControlUI, public pages::IPagePowerControl {
public:
    void SetHasPowerStatus(int) override {}
    void ShowStatus(const uint8_t* bytes, std::size_t length) override {
        shown = std::vector<uint8_t>(bytes, bytes + length);
    }
    std::optional<std::vector<uint8_t>> shown;
};

class PagePowerStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        pagetest::EnsureApp();
        m_backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(m_backend);
    }
    void TearDown() override { platform::InstallHidBackend(nullptr); }

    std::shared_ptr<sim::SimBackend> m_backend;
};

TEST_F(PagePowerStatusTest, AWirelessMousesBatteryReachesThePowerControlOnTheUiThread) {
    devices::MouseSession session;
    RecordingPower power;
    {
        pages::CVexmoorMouseDevice page;
        page.AttachSession(session);
        page.SetPowerControl(&power);
        const int port =
            m_backend->Plug(m_backend->AddDevice(sim::SimKind::kMouse), sim::SimPath::kReceiver);
        ASSERT_TRUE(testing_support::OpenSimLink(session.Link(), *m_backend, port,
                                                 sim::SimPath::kReceiver));
        m_backend->SetPowerStatus(port, 85, 1);
        ASSERT_TRUE(session.PollStatus().Wait().Done());
        EXPECT_FALSE(power.shown.has_value()) << "the session's thread never shows it itself";
        ASSERT_TRUE(pagetest::WaitFor([&] { return power.shown.has_value(); }));
        ASSERT_EQ(power.shown->size(), 6u);
        EXPECT_EQ((*power.shown)[0], 85);
        EXPECT_EQ((*power.shown)[1], 1);
        EXPECT_EQ((*power.shown)[3], 1) << "on the receiver";

        // Without a power control the status goes nowhere.
        power.shown.reset();
        page.SetPowerControl(nullptr);
        ASSERT_TRUE(session.PollStatus().Wait().Done());
        DuiLib::CUiTestDriver::ProcessEvents(50);
        EXPECT_FALSE(power.shown.has_value());
    }
    // The page is gone: the session tells nobody.
    ASSERT_TRUE(session.PollStatus().Wait().Done());
    DuiLib::CUiTestDriver::ProcessEvents(50);
    EXPECT_FALSE(power.shown.has_value());
}

}  // namespace
