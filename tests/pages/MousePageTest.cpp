// The mouse page against a simulated mouse: what first contact reads, the
// button map of a mouse with fewer buttons, the presence query before every
// transfer through the receiver, the DPI stages as typed and as their rules
// show them, the report rate, and a page that could not read the sensor.
#include "MousePageFixture.h"
#include "profile/JsonFile.h"
#include "ui/DeviceKeyButtonUI.h"
#include "uilib/ProgressUI.h"
#include "uilib/SliderUI.h"

namespace {

using pagetest::MousePageTest;

constexpr uint8_t kPresence = 0xAA;
constexpr uint8_t kBegin = 0x01;
constexpr uint8_t kEnd = 0x02;
constexpr uint8_t kWriteParam = 0x06;

TEST_F(MousePageTest, FirstContactReadsTheSensorTheButtonsAndTheCurrentStage) {
    ASSERT_TRUE(m_mouse->SetSensor(13093, 100, 150, 100));
    Block()[12] = 9;  // a current stage beyond the five
    pages::CVexmoorMouseDevice* page = MakePage();
    ASSERT_NE(page, nullptr);
    Connect(*page);
    page->ReadDevice();

    const devices::DpiScale scale = page->Tables().Scale();
    EXPECT_EQ(scale.sensor, 13093);
    EXPECT_EQ(scale.step, 100);
    EXPECT_EQ(scale.sliderMax, 150);
    EXPECT_EQ(scale.minimum, 100);
    for (int j = 0; j < devices::kMouseButtonCount; ++j) {
        EXPECT_EQ(page->Tables().buttonMap[static_cast<std::size_t>(j)], j) << "button " << j;
    }
    EXPECT_EQ(m_pm.FindControl<DuiLib::CProgressUI>("DPI_slider_0")->GetMaxValue(), 150);
    // The profile's stage 2 is at unit 31, stage 4 at unit 52 (past the low range).
    EXPECT_EQ(Edit(2)->GetText(), "3200");
    EXPECT_EQ(Edit(4)->GetText(), "5700");
    EXPECT_EQ(page->CurrentStage(), 4) << "the mouse's stage byte is held to the five stages";
    EXPECT_TRUE(Option("DPI_select_check_4")->IsSelected());
    EXPECT_EQ(page->Picture().Container()->GetName(), "mouse_device_key_light");
    EXPECT_NE(page->Picture().KeyButton(10), nullptr);
    page->StopLightWorker();
}

// A mouse with five device keys, listed in another order than the buttons:
// the buttons it lacks get no key and never reach the key table.
TEST_F(MousePageTest, AMouseWithFewerButtonsLeavesTheOthersWithoutAKey) {
    std::vector<uint8_t>& keys = m_mouse->DefaultKeyTable();
    // back, forward, middle, right, left
    keys = {0x10, 0x08, 0x00, 0x10, 0x10, 0x00, 0x10, 0x04,
            0x00, 0x10, 0x02, 0x00, 0x10, 0x01, 0x00};
    m_mouse->Info()[5] = 5;
    pages::CVexmoorMouseDevice* page = MakePage();
    Connect(*page);
    ASSERT_EQ(page->ReadTables(), device::kResultSuccess);
    const std::array<uint8_t, 11> kMap = {4, 3, 2, 1, 0, 170, 170, 170, 170, 170, 170};
    EXPECT_EQ(page->Tables().buttonMap, kMap);

    page->LoadProfile();
    pages::DevicePageOperations::KeyList list = page->Keys();
    ASSERT_EQ(list.size(), 11u);
    list[1].code = {0x10, 0x04, 0x00};  // right button gives middle
    list[7].code = {0x10, 0x02, 0x00};  // DPI cycle, which this mouse has not
    ASSERT_EQ(page->WriteKeyTable(0, list), device::kResultSuccess);
    const std::vector<uint8_t> kWritten = {0x10, 0x08, 0x00, 0x10, 0x10, 0x00, 0x10, 0x04,
                                           0x00, 0x10, 0x04, 0x00, 0x10, 0x01, 0x00};
    EXPECT_TRUE(std::equal(kWritten.begin(), kWritten.end(), m_mouse->KeyMap().begin()));
}

TEST_F(MousePageTest, ThroughTheReceiverEveryTransferAsksWhetherTheMouseIsThere) {
    pages::CVexmoorMouseDevice* page = MakePage();
    Connect(*page, sim::SimPath::kReceiver);
    page->ReadDevice();
    page->StopLightWorker();
    m_mouse->ClearRequests();
    ASSERT_EQ(page->WriteSettings(0, 0, 1, 0, 0), device::kResultSuccess);
    // 66 bytes go in chunks of 24 through the receiver.
    const std::vector<uint8_t> kWrite = {kPresence,   kBegin,    kWriteParam, kWriteParam,
                                         kWriteParam, kPresence, kEnd};
    EXPECT_EQ(Commands(), kWrite);
    EXPECT_EQ(Block()[59], 1);
    EXPECT_EQ(Block()[60] | Block()[61] << 8, 1920);
    EXPECT_EQ(Block()[62] | Block()[63] << 8, 1080);

    // Asleep, the mouse gets nothing and the write says so.
    m_backend->SetReachable(m_port, false);
    m_mouse->ClearRequests();
    Edit(0)->SetText("1200");
    EXPECT_EQ(page->TakeStageEdit(0), device::kResultFailed);
    EXPECT_EQ(page->ReadSettings(), device::kResultUnreachable);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(StageX(0), 7);
    EXPECT_EQ(page->Stages()[0].stageDPIX, 23) << "the profile keeps what the user typed";
}

TEST_F(MousePageTest, ATypedDpiReachesTheMouseAsTheUnitAtOrBelowIt) {
    ASSERT_TRUE(m_mouse->SetSensor(13093, 100, 150, 100));
    pages::CVexmoorMouseDevice* page = MakePage();
    Connect(*page);
    page->ReadDevice();
    page->StopLightWorker();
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
        ASSERT_EQ(page->TakeStageEdit(1), device::kResultSuccess);
        EXPECT_EQ(StageX(1), c.units);
        EXPECT_EQ(Edit(1)->GetText(), c.shown);
    }
    const Json::Value saved = profile::ReadJsonFile(page->ProfilePath());
    EXPECT_EQ(saved["Device"][0]["DPIStages"]["StageDPIs"][1]["StageDPIX"], 0);
}

// A mouse that could not tell its sensor, or tells a step of 0: nothing typed
// or dragged is converted, stored or written.
TEST_F(MousePageTest, WithoutADpiStepNothingIsConvertedOrWritten) {
    for (bool readFails : {true, false}) {
        SCOPED_TRACE(readFails ? "the tables were not read" : "the mouse tells step 0");
        m_mouse->Info()[11] = readFails ? 50 : 0;
        pages::CVexmoorMouseDevice* page = MakePage();
        Connect(*page);
        page->Link().SetTimeouts(100, 100);
        m_mouse->Faults().noReply = readFails;
        page->ReadTables();
        m_mouse->Faults().noReply = false;
        page->LoadProfile();
        page->RefreshUi();
        m_mouse->ClearRequests();
        Edit(0)->SetText("1600");
        EXPECT_EQ(page->TakeStageEdit(0), device::kResultFailed);
        m_pm.FindControl<DuiLib::CProgressUI>("DPI_slider_0")->SetValue(40);
        EXPECT_EQ(page->TakeStageSlider(0), device::kResultFailed);
        EXPECT_EQ(page->Stages()[0].stageDPIX, 7);
        EXPECT_EQ(m_pm.FindControl<DuiLib::CProgressUI>("DPI_slider_0")->GetValue(), 7);
        EXPECT_TRUE(Edit(0)->GetText().empty()) << "no DPI can be shown";
        const std::vector<uint8_t> commands = Commands();
        EXPECT_TRUE(std::find(commands.begin(), commands.end(), kWriteParam) == commands.end());
        m_pm.DetachAndDeleteRoot();
        m_backend->Unplug(m_port);
    }
}

TEST_F(MousePageTest, TheCurrentAndTheLastEnabledStageCannotBeSwitchedOff) {
    pages::CVexmoorMouseDevice* page = MakePage();
    Connect(*page);
    page->ReadDevice();
    page->StopLightWorker();
    Check("DPI_select_check_2", true);
    ASSERT_EQ(page->SelectStage(2), device::kResultSuccess);
    EXPECT_EQ(Block()[12], 2);
    for (int i : {0, 1, 3, 4}) {
        Check("DPI_enable_check_" + std::to_string(i), false);
        ASSERT_EQ(page->TakeStageEnabled(i), device::kResultSuccess);
    }
    // With only stage 2 enabled, its enable check is disabled.
    EXPECT_FALSE(Option("DPI_enable_check_2")->IsEnabled());
    EXPECT_FALSE(m_pm.FindControl("DPI_layout_0")->IsEnabled());
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(Block()[14 + 9 * i], 0) << i;
        EXPECT_TRUE(Option("DPI_enable_check_" + std::to_string(i))->IsEnabled()) << i;
    }
    // A disabled stage cannot become the current one.
    Check("DPI_select_check_3", true);
    EXPECT_EQ(page->SelectStage(3), device::kResultFailed);
    EXPECT_TRUE(Option("DPI_select_check_2")->IsSelected());
    EXPECT_FALSE(Option("DPI_select_check_3")->IsSelected());

    Check("DPI_enable_check_3", true);
    ASSERT_EQ(page->TakeStageEnabled(3), device::kResultSuccess);
    ASSERT_EQ(page->SelectStage(3), device::kResultSuccess);
    EXPECT_TRUE(Option("DPI_enable_check_2")->IsEnabled());
    EXPECT_FALSE(Option("DPI_enable_check_3")->IsEnabled()) << "the current stage";
    auto* slider = m_pm.FindControl<DuiLib::CSliderUI>("DPI_slider_3");
    ASSERT_NE(slider, nullptr);
    // The current stage stays on even when its check is cleared.
    Check("DPI_enable_check_3", false);
    EXPECT_EQ(page->TakeStageEnabled(3), device::kResultFailed);
    EXPECT_TRUE(Option("DPI_enable_check_3")->IsSelected());
    EXPECT_EQ(Block()[14 + 9 * 3], 1);
}

TEST_F(MousePageTest, AReportRateOutOfRangeShowsAndWritesTheFirstOption) {
    pages::CVexmoorMouseDevice* page = MakePage();
    Connect(*page);
    page->ReadDevice();
    page->StopLightWorker();
    EXPECT_TRUE(Option("polling_rate_option_3")->IsSelected());
    const profile::SystemWords words = page->Profile().ReadMouseSystem();
    page->Profile().WriteMouseSystem(words.a, words.b, (words.c & 0xFFFF) | 7u << 16);
    page->ApplyProfile();
    page->RefreshUi();
    EXPECT_TRUE(Option("polling_rate_option_0")->IsSelected());
    EXPECT_FALSE(Option("polling_rate_option_3")->IsSelected());
    ASSERT_EQ(page->WriteSettings(0, 0, 1, 0, 0), device::kResultSuccess);
    EXPECT_EQ(Block()[11], 0);

    Check("polling_rate_option_0", false);
    Check("polling_rate_option_4", true);
    ASSERT_EQ(page->TakeReportRate(), device::kResultSuccess);
    EXPECT_EQ(Block()[11], 4);
    EXPECT_EQ(page->System().reportRate, 4);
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
    page->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData", m_user.Path());
    page->InitPage();
    ASSERT_NE(page->Picture().KeyButton(2), nullptr);
    ASSERT_NE(page->Picture().LightButton(1), nullptr);
    page->SetLedColor(1, {0x10, 0x20, 0x30, 200});
    page->SetLedColor(3, {0xFF, 0x00, 0x00, 128});
    page->SetLedColor(4, {0x00, 0xFF, 0x00, 255});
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
