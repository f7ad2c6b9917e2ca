// The selector entry and the power status control on their own: pictures by
// device kind, the status block, and the entry's timers driving a device's
// session.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "MainWndTestSupport.h"
#include "devices/KeyboardSession.h"
#include "firmware/SimBackend.h"
#include "pages/VexmoorUSBDevice.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "ui/BatteryGlyphUI.h"
#include "ui/CircleProgressUI.h"
#include "ui/DeviceOptionUI.h"
#include "ui/MpDevicePowerUI.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/OptionUI.h"
#include "uilib/WindowImplBase.h"

namespace {

class Callback : public DuiLib::IDialogBuilderCallback {
public:
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        if (name == "DeviceOption") {
            return new ui::CDeviceOptionUI();
        }
        if (name == "MpDevicePower") {
            return new ui::CMpDevicePowerUI();
        }
        return ui::CreateCustomControl(name);
    }
};

// Builds one of the skin's layouts as the root of a paint manager.
template <class T>
T* Build(DuiLib::CPaintManagerUI& pm, const std::string& file) {
    apptest::LoadSkin();
    Callback callback;
    DuiLib::CDialogBuilder builder;
    auto* control = dynamic_cast<T*>(builder.Create(file, {}, &callback, &pm));
    if (control != nullptr) {
        pm.AttachDialog(control);
    }
    return control;
}

std::string Image(DuiLib::CControlUI* control) {
    return control->GetBkImage();
}

TEST(MpDevicePowerTest, TheStatusBlockShowsLevelChargingAndWirelessMark) {
    struct Case {
        const char* what;
        int kind;
        std::array<uint8_t, 6> block;
        const char* text;
        int level;  // of the ring and of the battery
        bool ringShown;
        bool wirelessMark;
        const char* picture;
    };
    const Case cases[] = {
        {"wireless mouse charging",
         2,
         {85, 1, 0, 1, 0, 0},
         "85%",
         85,
         false,
         true,
         "file='power/wuxian_powering.png'"},
        {"mouse on its cable charging",
         2,
         {85, 1, 0, 0, 0, 0},
         "85%",
         85,
         true,
         false,
         "file='power/powering.png'"},
        {"charged", 2, {100, 0, 0, 0, 0, 0}, "100%", 100, true, false, "file='power/powered.png'"},
        {"low", 2, {7, 2, 0, 1, 0, 0}, "7%", 7, true, true, "file='power/power.png'"},
    };
    for (const Case& c : cases) {
        DuiLib::CPaintManagerUI pm;
        auto* power = Build<ui::CMpDevicePowerUI>(pm, "XML/CustomControlXML/MpDevicePower.xml");
        ASSERT_NE(power, nullptr);
        power->SetKindAndRole(c.kind, 0);
        power->ShowStatus(c.block.data(), c.block.size());
        auto* ring = pm.FindControl<DuiLib::CCircleProgressUI>("device_Power_progress");
        EXPECT_EQ(pm.FindControl("device_power_value")->GetText(), c.text) << c.what;
        EXPECT_EQ(ring->GetValue(), c.level) << c.what;
        EXPECT_EQ(pm.FindControl<DuiLib::CBatteryGlyphUI>("device_power_status")->GetLevel(),
                  c.level)
            << c.what;
        EXPECT_EQ(ring->IsOwnVisible(), c.ringShown) << c.what;
        EXPECT_EQ(pm.FindControl("device_wuxian_logo")->IsOwnVisible(), c.wirelessMark) << c.what;
        EXPECT_EQ(Image(pm.FindControl("device_power_status")), c.picture) << c.what;
    }
}

// The degrees of the ring (clockwise from the positive x axis, 0..359)
// drawn nearer to its foreground colour than to its background colour, in
// the middle of the ring's width.
std::vector<int> FilledDegrees(const QImage& image, DuiLib::CCircleProgressUI& ring) {
    const DuiLib::UiRect rc = ring.GetPos();
    const double cx = (rc.left + rc.right) / 2.0;
    const double cy = (rc.top + rc.bottom) / 2.0;
    const double r = (rc.right - rc.left) / 2.0 - 5.0;
    const QColor fore = QColor::fromRgba(ring.GetForeColor());
    const QColor back = QColor::fromRgba(ring.GetBkColor());
    auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    std::vector<int> filled;
    for (int d = 0; d < 360; ++d) {
        const double a = d * M_PI / 180.0;
        const QColor c = image.pixelColor(static_cast<int>(cx + r * std::cos(a)),
                                          static_cast<int>(cy + r * std::sin(a)));
        if (distance(c, fore) < distance(c, back)) {
            filled.push_back(d);
        }
    }
    return filled;
}

// The ring fills clockwise from the bottom and the battery's bar from the
// left, each in proportion to the charge; the bar is red only at low charge.
TEST(MpDevicePowerTest, TheRingAndTheBatteryFillTheirPartForTheCharge) {
    struct Case {
        int level;
        int barPixels;  // of the 16 inside the battery's body
        bool red;
    };
    const Case cases[] = {
        {0, 0, false}, {10, 2, true}, {50, 8, false}, {85, 14, false}, {100, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " %");
        DuiLib::CPaintManagerUI pm;
        auto* power = Build<ui::CMpDevicePowerUI>(pm, "XML/CustomControlXML/MpDevicePower.xml");
        ASSERT_NE(power, nullptr);
        power->SetKindAndRole(2, 0);
        power->SetPowerLayoutVisible(true);
        const uint8_t block[] = {static_cast<uint8_t>(c.level), 0, 0, 0, 0, 0};
        power->ShowStatus(block, sizeof block);
        pm.SetClientSize(240, 28);
        pm.UpdateLayout();
        QImage image(240, 28, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        pm.Paint(&painter, {0, 0, 240, 28});
        painter.end();

        auto* ring = pm.FindControl<DuiLib::CCircleProgressUI>("device_Power_progress");
        const std::vector<int> filled = FilledDegrees(image, *ring);
        // One pixel in the middle of the ring spans some 8 degrees.
        EXPECT_NEAR(static_cast<double>(filled.size()), c.level * 3.6, 12.0);
        if (c.level > 0 && c.level < 100) {
            const int middle = 90 + static_cast<int>(c.level * 3.6 / 2);
            EXPECT_NE(std::find(filled.begin(), filled.end(), middle % 360), filled.end())
                << "the middle of the sweep from the bottom, clockwise";
            EXPECT_EQ(std::find(filled.begin(), filled.end(), 80), filled.end())
                << "just before the bottom, where the sweep ends last";
        }

        // The bar: the pixels of the body's middle row in a fill colour.
        const DuiLib::UiRect glyph = pm.FindControl("device_power_status")->GetPos();
        const int row = (glyph.top + glyph.bottom) / 2;
        int cyan = 0;
        int red = 0;
        for (int x = glyph.left; x < glyph.right; ++x) {
            const QColor p = image.pixelColor(x, row);
            cyan += p == QColor::fromRgba(ring->GetForeColor()) ? 1 : 0;
            red += p.red() > 200 && p.green() < 128 && p.blue() < 128 ? 1 : 0;
        }
        EXPECT_EQ(c.red ? red : cyan, c.barPixels);
        EXPECT_EQ(c.red ? cyan : red, 0);
    }
}

TEST(MpDevicePowerTest, UnknownStatesAndPhonesAndMissingChildrenChangeNothingWrong) {
    DuiLib::CPaintManagerUI pm;
    auto* power = Build<ui::CMpDevicePowerUI>(pm, "XML/CustomControlXML/MpDevicePower.xml");
    ASSERT_NE(power, nullptr);
    power->SetKindAndRole(3, 0);
    const uint8_t iphone[] = {50, 1, 0, 0, 0, 1};
    power->ShowStatus(iphone, sizeof iphone);
    DuiLib::CControlUI* phone = pm.FindControl("device_phone_type");
    EXPECT_EQ(Image(phone), "file='power/Phone_type_iphone.png'");
    // Power state 9 keeps the state picture and ring; phone 7 is no phone.
    const uint8_t odd[] = {40, 9, 0, 0, 0, 7};
    power->ShowStatus(odd, sizeof odd);
    EXPECT_EQ(Image(pm.FindControl("device_power_status")), "file='power/powering.png'");
    EXPECT_EQ(Image(phone), "file='power/Phone_type_no_device.png'");
    EXPECT_EQ(phone->GetToolTip(),
              DuiLib::CResourceManager::GetInstance().Translate("Phone_type_no_device"));
    EXPECT_EQ(pm.FindControl("device_power_value")->GetText(), "40%");
    // A short block reads as zeros beyond its end, a long one is cut at 64.
    std::vector<uint8_t> longBlock(200, 0);
    longBlock[0] = 3;
    power->ShowStatus(longBlock.data(), longBlock.size());
    EXPECT_EQ(pm.FindControl("device_power_value")->GetText(), "3%");
    const uint8_t one[] = {60};
    power->ShowStatus(one, 1);
    EXPECT_EQ(Image(pm.FindControl("device_power_status")), "file='power/powered.png'");

    // Without every child the block is ignored.
    DuiLib::CControlUI* value = pm.FindControl("device_power_value");
    value->SetName("renamed");
    power->ShowStatus(iphone, sizeof iphone);
    EXPECT_EQ(value->GetText(), "60%");
}

TEST(DeviceOptionTest, TheKindChoosesPicturesAndTooltip) {
    struct Case {
        int kind;
        int role;
        const char* prefix;  // nullptr: the unknown-device pictures stay
        const char* tooltip;
    };
    const Case cases[] = {
        {1, 0, "kb", "kb_device_name_text"},
        {9, 0, "unknow", "unknow_device_name_text"},
        {2, 0xFF, "ms", "ms_device_name_text"},
        {3, 0, "hard_mp", "hard_mp_device_name_text"},
        {3, 1, "soft_mp", "soft_mp_device_name_text"},
        {3, 2, nullptr, ""},
        {7, 0, "hd", "hd_device_name_text"},
        {4, 0, "hd", "hd_device_name_text"},
        {5, 0, "hub", "hub_device_name_text"},
    };
    for (const Case& c : cases) {
        DuiLib::CPaintManagerUI pm;
        auto* option = Build<ui::CDeviceOptionUI>(pm, "XML/CustomControlXML/DeviceOption.xml");
        ASSERT_NE(option, nullptr);
        option->SetKind(c.kind, c.role);
        const std::string prefix =
            std::string("common/device_ico/") + (c.prefix != nullptr ? c.prefix : "unknow");
        EXPECT_EQ(option->Picture(0), prefix + "_device_normal.png") << c.kind << "/" << c.role;
        EXPECT_EQ(option->Picture(3), prefix + "_device_synchro_selected.png") << c.kind;
        EXPECT_EQ(option->SelectButton()->GetToolTip(),
                  DuiLib::CResourceManager::GetInstance().Translate(c.tooltip))
            << c.kind << "/" << c.role;
        // Each picture file exists in the skin.
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ZENTOR_SOURCE_DIR) / "skin" /
                                                option->Picture(i)))
                << option->Picture(i);
        }
    }
}

TEST(DeviceOptionTest, SynchroPicturesFollowTheMarkAndBindingsKeepTheirValues) {
    DuiLib::CPaintManagerUI pm;
    auto* option = Build<ui::CDeviceOptionUI>(pm, "XML/CustomControlXML/DeviceOption.xml");
    ASSERT_NE(option, nullptr);
    option->SetKind(1, 0);
    EXPECT_FALSE(option->IsSynchro());
    option->SetSynchro(true);
    EXPECT_TRUE(option->IsSynchro());
    option->SetSynchro(false);
    EXPECT_FALSE(option->IsSynchro());

    option->SetPowerBinding("device_power_switch", 2);
    option->SetPowerBinding(nullptr, 5);
    option->SetPowerBinding("device_power_switch", -1);
    EXPECT_EQ(option->GetPowerContainer(), "device_power_switch");
    EXPECT_EQ(option->GetPowerIndex(), 2);
    option->BindTab("device_switch", 3);
    EXPECT_EQ(option->GetTabName(), "device_switch");
    EXPECT_EQ(option->GetTabIndex(), 3);

    // Without its button the entry answers "nothing".
    option->SelectButton()->SetName("gone");
    EXPECT_EQ(option->GetTabIndex(), -1);
    EXPECT_FALSE(option->IsSelected());
    option->SetSelected(true);
    EXPECT_FALSE(option->IsSelected());
}

// A window that records message 3331.
class EntryWindow : public DuiLib::WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "EntryWindow"; }
    std::string GetSkinFile() override { return "XML/MsgWnd.xml"; }
    DuiLib::LRESULT HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM w, DuiLib::LPARAM l,
                                        bool& handled) override {
        if (msg == ui::CDeviceOptionUI::kMsgSelectorEntry) {
            entries.push_back({static_cast<int>(w), static_cast<int>(l)});
            handled = true;
        }
        return 0;
    }
    std::vector<std::pair<int, int>> entries;
};

// A simulated keyboard plugged in on one path, and a session whose link is
// open on it, shown by a page; the profile data in a folder of the test.
// The session's threads end before the simulator goes.
class SimulatedEntryDevice {
public:
    SimulatedEntryDevice(sim::SimPath path, std::unique_ptr<devices::DeviceSession> made)
        : backend(std::make_shared<sim::SimBackend>()), session(std::move(made)) {
        platform::InstallHidBackend(backend);
        keyboard = backend->AddDevice(sim::SimKind::kKeyboard);
        port = backend->Plug(keyboard, path);
        session->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData",
                              user.Path());
        session->SetDeviceFolderName("keyboard");
        session->SetDeviceTableIndex(1);
        opened = testing_support::OpenSimLink(session->Link(), *backend, port, path);
        page = std::make_unique<pages::CVexmoorUSBDevice>();
        page->AttachSession(*session);
    }
    ~SimulatedEntryDevice() {
        page.reset();
        session.reset();
        platform::InstallHidBackend(nullptr);
    }
    int Requests(uint8_t command) const {
        int n = 0;
        for (const std::vector<uint8_t>& request : keyboard->Requests()) {
            n += request.size() > 3 && request[3] == command ? 1 : 0;
        }
        return n;
    }

    testing_support::TempFolder user;
    std::shared_ptr<sim::SimBackend> backend;
    std::shared_ptr<sim::FirmwareModel> keyboard;
    int port = 0;
    std::unique_ptr<devices::DeviceSession> session;
    std::unique_ptr<pages::CVexmoorUSBDevice> page;
    bool opened = false;
};

// Behind its receiver the entry has the session ask whether the device
// answers, and acts on the answer once it comes back to the UI thread.
TEST(DeviceOptionTest, APageBehindItsReceiverIsHiddenWhileItDoesNotAnswer) {
    testing_support::Watchdog watchdog(std::chrono::seconds(60), "entry behind a receiver");
    apptest::LoadSkin();
    EntryWindow wnd;
    ASSERT_TRUE(wnd.Create({}, "entry", 0, 0, 0, 0, 200, 40));
    DuiLib::CPaintManagerUI pm;
    auto* option = Build<ui::CDeviceOptionUI>(pm, "XML/CustomControlXML/DeviceOption.xml");
    ASSERT_NE(option, nullptr);
    pm.SetPaintWindow(wnd.GetHWND());
    SimulatedEntryDevice device(sim::SimPath::kReceiver,
                                devices::DeviceSession::Create(pages::kDeviceKeyboard));
    ASSERT_TRUE(device.opened);
    auto& keyboard = dynamic_cast<devices::KeyboardSession&>(*device.session);
    option->SetPage(device.page.get());
    EXPECT_EQ(device.page->GetSelectorEntry(), option);
    option->SetHasPowerStatus(true);
    option->SetVisible(true);
    // A timer fires; what it asked has been answered, and what the answer
    // led to has been done. The entry's own timers stay off in between, so
    // only the fired one acts.
    auto fire = [&](DuiLib::UINT id) {
        DuiLib::TEventUI event;
        event.Type = DuiLib::UIEVENT_TIMER;
        event.wParam = id;
        option->DoEvent(event);
        do {
            testing_support::DrainTransfers(*device.session);
            DuiLib::CUiTestDriver::ProcessEvents(20);
        } while (device.session->Queue().Pending() > 0);
        pm.KillTimer(option);
    };

    // First contact while the device does not answer: hidden, told, no read.
    device.backend->SetReachable(device.port, false);
    fire(ui::CDeviceOptionUI::kTimerFirstContact);
    EXPECT_FALSE(option->IsShown());
    ASSERT_EQ(wnd.entries.size(), 1u);
    EXPECT_EQ(wnd.entries[0], std::make_pair(1, 0));
    EXPECT_FALSE(keyboard.Tables().read);
    // A second silent attempt does not tell the window again.
    fire(ui::CDeviceOptionUI::kTimerFirstContact);
    EXPECT_EQ(wnd.entries.size(), 1u);
    EXPECT_FALSE(keyboard.Tables().read);

    // It answers: the window is told to show the entry, the session reads it.
    device.backend->SetReachable(device.port, true);
    fire(ui::CDeviceOptionUI::kTimerFirstContact);
    ASSERT_EQ(wnd.entries.size(), 2u);
    EXPECT_EQ(wnd.entries[1], std::make_pair(1, 1));
    EXPECT_TRUE(keyboard.Tables().read);

    // Presence: a device read once that falls silent keeps its entry and
    // page, marked asleep; answering again, it is read again.
    device.backend->SetReachable(device.port, false);
    option->SetVisible(true);
    fire(ui::CDeviceOptionUI::kTimerPresence);
    EXPECT_EQ(wnd.entries.size(), 2u) << "the window is not told to hide it";
    EXPECT_TRUE(option->IsShown());
    EXPECT_TRUE(option->IsAsleep());
    EXPECT_TRUE(device.page->Asleep());
    device.backend->SetReachable(device.port, true);
    device.keyboard->ClearRequests();
    fire(ui::CDeviceOptionUI::kTimerPresence);
    EXPECT_FALSE(option->IsAsleep());
    EXPECT_FALSE(device.page->Asleep());
    EXPECT_GT(device.Requests(device::CMD_READ_PARAM), 0) << "the settings read again";
    // Hidden and answering → show and poll.
    option->SetVisible(false);
    device.keyboard->ClearRequests();
    fire(ui::CDeviceOptionUI::kTimerPresence);
    ASSERT_EQ(wnd.entries.size(), 3u);
    EXPECT_EQ(wnd.entries[2], std::make_pair(1, 1));
    EXPECT_EQ(device.Requests(device::CMD_READ_STATUS), 1) << "the status is read once";

    // On its cable the device is read at once and never asked about presence.
    const int cable = device.backend->Plug(device.keyboard, sim::SimPath::kCable);
    ASSERT_TRUE(testing_support::OpenSimLink(keyboard.Link(), *device.backend, cable,
                                             sim::SimPath::kCable));
    device.keyboard->ClearRequests();
    fire(ui::CDeviceOptionUI::kTimerFirstContact);
    EXPECT_EQ(device.Requests(device::CMD_WIRELESS_QUERY), 0);
    EXPECT_GT(device.Requests(device::CMD_READ_PARAM), 0) << "the settings read again";
    EXPECT_EQ(wnd.entries.size(), 3u);
    option->SetPage(nullptr);
    device.page->SetSelectorEntry(nullptr);
}

// The frame timer only looks calmly by cable (the session's lighting worker
// tells of new frames itself), slowly on a receiver; each look tells the
// session whether its picture is in view, on either path, and pushes a frame
// written on the UI thread, which the session streams.
TEST(DeviceOptionTest, TheFrameTimerLooksCalmlyAndTellsWhetherThePictureIsInView) {
    testing_support::Watchdog watchdog(std::chrono::seconds(60), "frame timer");
    apptest::LoadSkin();
    DuiLib::CPaintManagerUI pm;
    auto* option = Build<ui::CDeviceOptionUI>(pm, "XML/CustomControlXML/DeviceOption.xml");
    ASSERT_NE(option, nullptr);
    SimulatedEntryDevice device(sim::SimPath::kCable,
                                std::make_unique<devices::DeviceSession>(pages::kDeviceMousePad));
    ASSERT_TRUE(device.opened);
    devices::DeviceSession& session = *device.session;
    device.page->SetLedCount(3);
    option->SetPage(device.page.get());
    DuiLib::CControlUI picture;
    option->SetPicture(&picture);
    auto period = [&] {
        DuiLib::TEventUI event;
        event.Type = DuiLib::UIEVENT_TIMER;
        event.wParam = ui::CDeviceOptionUI::kTimerFrame;
        option->DoEvent(event);
        return pm.GetTimerInterval(option, ui::CDeviceOptionUI::kTimerFrame);
    };
    struct Case {
        const char* what;
        bool selected;
        bool windowActive;
        int mode;
        int period;
        bool inView;
    };
    const Case cases[] = {
        {"window hidden", false, false, device::LINK_MODE_WIRED, 100, false},
        {"selected, window inactive", true, false, device::LINK_MODE_WIRED, 100, false},
        {"picture in view", true, true, device::LINK_MODE_WIRED, 100, true},
        {"another entry selected", false, true, device::LINK_MODE_WIRED, 100, false},
        {"on the receiver, in view", true, true, device::LINK_MODE_24G, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        option->SetSelected(c.selected);
        session.SetWindowActive(c.windowActive);
        session.Link().SetMode(c.mode);
        EXPECT_EQ(period(), c.period);
        EXPECT_EQ(session.LightStats().pictureShown, c.inView);
    }
    // A frame written on the UI thread (no worker runs) goes with the next look.
    session.Link().SetMode(device::LINK_MODE_WIRED);
    session.SetLedColor(1, {200, 0, 0, 255});
    period();
    testing_support::DrainTransfers(session);
    ASSERT_GE(device.keyboard->LastFrame().size(), 4u);
    EXPECT_EQ(device.keyboard->LastFrame()[3], 199);
    // A closed link stops the timer.
    session.Link().SetOpen(false);
    EXPECT_EQ(period(), -1);
    pm.KillTimer(option);
    option->SetPage(nullptr);
    device.page->SetSelectorEntry(nullptr);
}

}  // namespace
