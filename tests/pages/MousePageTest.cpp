// The mouse page, a view over its session against a simulated mouse: what
// first contact shows, the DPI stages as typed and as their rules show them,
// a stage typed while the mouse is away, the report rate, a page that could
// not read the sensor, and the picture's secondary lights and logo.
#include "MousePageFixture.h"
#include "profile/JsonFile.h"
#include "ui/DeviceKeyButtonUI.h"
#include "uilib/ProgressUI.h"
#include "uilib/SliderUI.h"

namespace {

using devices::DeviceResult;
using pagetest::MousePageTest;
using pagetest::WaitFor;

constexpr uint8_t kWriteParam = 0x06;

void ExpectDone(const devices::Ticket& ticket, const char* what) {
    ASSERT_TRUE(ticket.Valid()) << what << ": nothing was written";
    const devices::CommandOutcome outcome = ticket.Wait();
    EXPECT_TRUE(outcome.Done()) << what << ": " << devices::ResultName(outcome.result) << " "
                                << outcome.messageKey;
}

TEST_F(MousePageTest, FirstContactReadsTheSensorTheButtonsAndTheCurrentStage) {
    ASSERT_TRUE(m_mouse->SetSensor(13093, 100, 150, 100));
    Block()[12] = 9;  // a current stage beyond the five
    pages::CVexmoorMouseDevice* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect();
    const devices::CommandOutcome outcome = Mouse().FirstContact().Wait();
    ASSERT_TRUE(outcome.Done()) << devices::ResultName(outcome.result);

    const devices::DpiScale scale = Mouse().Tables().Scale();
    EXPECT_EQ(scale.sensor, 13093);
    EXPECT_EQ(scale.step, 100);
    EXPECT_EQ(scale.sliderMax, 150);
    EXPECT_EQ(scale.minimum, 100);
    for (int j = 0; j < devices::kMouseButtonCount; ++j) {
        EXPECT_EQ(Mouse().Tables().buttonMap[static_cast<std::size_t>(j)], j) << "button " << j;
    }
    EXPECT_EQ(Mouse().CurrentStage(), 4) << "the mouse's stage byte is held to the five stages";
    // The page shows it once the UI thread hears of it.
    auto* slider = m_pm.FindControl<DuiLib::CProgressUI>("DPI_slider_0");
    EXPECT_TRUE(WaitFor([&] {
        return slider->GetMaxValue() == 150 && Option("DPI_select_check_4")->IsSelected();
    }));
    // The profile's stage 2 is at unit 31, stage 4 at unit 52 (past the low range).
    EXPECT_EQ(Edit(2)->GetText(), "3200");
    EXPECT_EQ(Edit(4)->GetText(), "5700");
    EXPECT_EQ(page->Picture().Container()->GetName(), "mouse_device_key_light");
    EXPECT_NE(page->Picture().KeyButton(10), nullptr);
    Mouse().StopLightWorker();
}

// The mouse asleep behind its receiver gets nothing; the profile keeps what
// the user typed and the write's outcome tells why the mouse has not got it.
TEST_F(MousePageTest, ADpiTypedWhileTheMouseIsAsleepIsKeptInTheProfile) {
    pages::CVexmoorMouseDevice* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect(sim::SimPath::kReceiver);
    ASSERT_TRUE(Contact().Done());
    const int stageBefore = StageX(0);
    m_backend->SetReachable(m_port, false);
    m_mouse->ClearRequests();
    Edit(0)->SetText("1200");
    const devices::Ticket ticket = page->TakeStageEdit(0);
    ASSERT_TRUE(ticket.Valid());
    const devices::CommandOutcome outcome = ticket.Wait();
    EXPECT_EQ(outcome.result, DeviceResult::kUnreachable);
    EXPECT_EQ(outcome.messageKey, "device_unreachable_text");
    EXPECT_TRUE(m_mouse->Requests().empty());
    EXPECT_EQ(StageX(0), stageBefore);
    EXPECT_EQ(Mouse().Stages()[0].stageDPIX, 23) << "the session keeps what the user typed";
    const Json::Value saved = profile::ReadJsonFile(Mouse().ProfilePath());
    EXPECT_EQ(saved["Device"][0]["DPIStages"]["StageDPIs"][0]["StageDPIX"], 23);
}

TEST_F(MousePageTest, ATypedDpiReachesTheMouseAsTheUnitAtOrBelowIt) {
    ASSERT_TRUE(m_mouse->SetSensor(13093, 100, 150, 100));
    pages::CVexmoorMouseDevice* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect();
    ASSERT_TRUE(Contact().Done());
    const struct {
        const char* typed;
        int units;
        const char* shown;
    } cases[] = {
        {"4900", 48, "4900"}, {"5000", 48, "4900"},    {"5100", 49, "5100"},
        {"", 0, "100"},       {"99999", 150, "25300"}, {"50", 0, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Edit(1)->SetText(c.typed);
        ExpectDone(page->TakeStageEdit(1), "typed DPI");
        EXPECT_EQ(StageX(1), c.units);
        EXPECT_EQ(Edit(1)->GetText(), c.shown);
    }
    const Json::Value saved = profile::ReadJsonFile(Mouse().ProfilePath());
    EXPECT_EQ(saved["Device"][0]["DPIStages"]["StageDPIs"][1]["StageDPIX"], 0);
}

// A mouse that could not tell its sensor, or tells a step of 0: nothing typed
// or dragged is converted, stored or written.
TEST_F(MousePageTest, WithoutADpiStepNothingIsConvertedOrWritten) {
    for (bool readFails : {true, false}) {
        SCOPED_TRACE(readFails ? "the tables were not read" : "the mouse tells step 0");
        DropPage();
        NewSession();
        m_mouse->Info()[11] = readFails ? 50 : 0;
        pages::CVexmoorMouseDevice* page = MakePage();
        ASSERT_NE(page, nullptr);
        Connect();
        Mouse().Link().SetTimeouts(100, 100);
        m_mouse->Faults().noReply = readFails;
        EXPECT_EQ(Contact().Done(), !readFails);
        m_mouse->Faults().noReply = false;
        m_mouse->ClearRequests();
        Edit(0)->SetText("1600");
        EXPECT_FALSE(page->TakeStageEdit(0).Valid()) << "nothing is written";
        m_pm.FindControl<DuiLib::CProgressUI>("DPI_slider_0")->SetValue(40);
        EXPECT_FALSE(page->TakeStageSlider(0).Valid()) << "nothing is written";
        EXPECT_EQ(Mouse().Stages()[0].stageDPIX, 7);
        EXPECT_EQ(m_pm.FindControl<DuiLib::CProgressUI>("DPI_slider_0")->GetValue(), 7);
        EXPECT_TRUE(Edit(0)->GetText().empty()) << "no DPI can be shown";
        testing_support::DrainTransfers(Mouse());
        for (const auto& request : m_mouse->Requests()) {
            EXPECT_NE(request[3], kWriteParam);
        }
        m_backend->Unplug(m_port);
    }
}

TEST_F(MousePageTest, TheCurrentAndTheLastEnabledStageCannotBeSwitchedOff) {
    pages::CVexmoorMouseDevice* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect();
    ASSERT_TRUE(Contact().Done());
    Check("DPI_select_check_2", true);
    ExpectDone(page->SelectStage(2), "stage 2");
    EXPECT_EQ(Block()[12], 2);
    for (int i : {0, 1, 3, 4}) {
        Check("DPI_enable_check_" + std::to_string(i), false);
        ExpectDone(page->TakeStageEnabled(i), "stage switched off");
    }
    // With only stage 2 enabled, its enable check is disabled.
    EXPECT_FALSE(Option("DPI_enable_check_2")->IsEnabled());
    EXPECT_FALSE(m_pm.FindControl("DPI_layout_0")->IsEnabled());
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(Block()[14 + 9 * i], 0) << i;
        EXPECT_TRUE(Option("DPI_enable_check_" + std::to_string(i))->IsEnabled()) << i;
    }
    // A disabled stage cannot become the current one: nothing is written.
    Check("DPI_select_check_3", true);
    EXPECT_FALSE(page->SelectStage(3).Valid());
    EXPECT_TRUE(Option("DPI_select_check_2")->IsSelected());
    EXPECT_FALSE(Option("DPI_select_check_3")->IsSelected());

    Check("DPI_enable_check_3", true);
    ExpectDone(page->TakeStageEnabled(3), "stage 3 on");
    ExpectDone(page->SelectStage(3), "stage 3");
    EXPECT_TRUE(Option("DPI_enable_check_2")->IsEnabled());
    EXPECT_FALSE(Option("DPI_enable_check_3")->IsEnabled()) << "the current stage";
    auto* slider = m_pm.FindControl<DuiLib::CSliderUI>("DPI_slider_3");
    ASSERT_NE(slider, nullptr);
    // The current stage stays on even when its check is cleared.
    Check("DPI_enable_check_3", false);
    EXPECT_FALSE(page->TakeStageEnabled(3).Valid());
    EXPECT_TRUE(Option("DPI_enable_check_3")->IsSelected());
    EXPECT_EQ(Block()[14 + 9 * 3], 1);
}

TEST_F(MousePageTest, AReportRateOutOfRangeShowsAndWritesTheFirstOption) {
    pages::CVexmoorMouseDevice* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect();
    ASSERT_TRUE(Contact().Done());
    EXPECT_TRUE(Option("polling_rate_option_3")->IsSelected());
    devices::MouseSystem system = Mouse().System();
    system.reportRate = 7;
    Mouse().SetSystem(system);
    ASSERT_TRUE(Mouse().Save());
    Mouse().LoadProfile();
    page->RefreshUi();
    EXPECT_TRUE(Option("polling_rate_option_0")->IsSelected());
    EXPECT_FALSE(Option("polling_rate_option_3")->IsSelected());
    ExpectDone(Mouse().Commit(), "settings");
    EXPECT_EQ(Block()[11], 0);

    Check("polling_rate_option_0", false);
    Check("polling_rate_option_4", true);
    ExpectDone(page->TakeReportRate(), "report rate");
    EXPECT_EQ(Block()[11], 4);
    EXPECT_EQ(Mouse().System().reportRate, 4);
}

// The picture sits in the setting layout: its keys and lights by name or
// user data, the secondary lights ("light_0_" N) and the logo show the frame
// entries they name.
TEST_F(MousePageTest, SecondaryLightsAndTheLogoShowTheirFrameEntries) {
    auto* page = pagetest::BuildPage<pages::CVexmoorMouseDevice>(
        m_pm,
        "<VexmoorMouseDevice><HorizontalLayout name=\"mouse_device_seting_layout\">"
        "<SelectPanel name=\"panel\" width=\"300\">"
        "<DeviceKeyButton name=\"key_2\" float=\"true\" pos=\"0,0,10,10\"/>"
        "<DeviceKeyButton name=\"light_1\" float=\"true\" pos=\"10,0,20,10\"/>"
        "<DeviceKeyButton name=\"light_0_3\" float=\"true\" pos=\"20,0,30,10\"/>"
        "<DeviceKeyButton name=\"logo\" userdata=\"light_4\" float=\"true\" "
        "pos=\"30,0,40,10\"/>"
        "</SelectPanel></HorizontalLayout></VexmoorMouseDevice>");
    ASSERT_NE(page, nullptr);
    page->SetPageXml("test.xml");
    page->SetKeyButtonCount(11);
    page->SetLedCount(5);
    page->AttachSession(Mouse());
    page->InitPage();
    ASSERT_NE(page->Picture().KeyButton(2), nullptr);
    ASSERT_NE(page->Picture().LightButton(1), nullptr);
    Mouse().SetLedColor(1, {0x10, 0x20, 0x30, 200});
    Mouse().SetLedColor(3, {0xFF, 0x00, 0x00, 128});
    Mouse().SetLedColor(4, {0x00, 0xFF, 0x00, 255});
    page->PushFrame();
    auto light = [&](const char* name) {
        return dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(m_pm.FindControl(name));
    };
    EXPECT_EQ(light("light_1")->GetKeyLightColor(), 0x302010u);
    EXPECT_EQ(light("light_0_3")->GetKeyLightColor(), 0x0000FFu);
    EXPECT_EQ(light("light_0_3")->GetKeyLightAlpha(), 128);
    EXPECT_EQ(light("logo")->GetKeyLightColor(), 0x00FF00u);
}

}  // namespace
