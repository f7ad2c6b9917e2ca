// The main window works from the device list the user extended: a mouse whose
// cable shows a product ID the shipped list lacks is found after one line in
// the user's "DeviceList.txt", on the page it shares with its receiver.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "pages/VexmoorUSBDevice.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using sim::SimKind;
using sim::SimPath;
using testing_support::Watchdog;

// The mouse page is made first.
constexpr int kMouse = 0;
constexpr uint16_t kNewProduct = 0x5056;

void WriteUserList(const std::filesystem::path& dataHome, const std::string& text) {
    const std::filesystem::path folder = dataHome / "Zentor Keyboard";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "DeviceList.txt") << text;
}

TEST(DeviceListWindowTest, AMouseOnANewProductIdIsFoundAfterOneLineAndPairsWithItsReceiver) {
    struct Case {
        const char* name;
        const char* userList;  // nullptr: none
        bool found;
    };
    const Case cases[] = {
        {"the shipped list alone", nullptr, false},
        {"one product line", "product mouse 0x5056\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watchdog watchdog(60s, "new product ID");
        app::SimulatedDevices devices;
        ASSERT_TRUE(devices.Install("mouse:receiver"));
        MainWndHarness h(app::CMainWnd::TrayMode::kAvailable, {},
                         [&c](const std::filesystem::path& data) {
                             if (c.userList != nullptr) {
                                 WriteUserList(data, c.userList);
                             }
                         });
        ASSERT_TRUE(h.WaitShown());
        ui::CDeviceOptionUI* option = h.wnd->Strip().Option(kMouse);
        ASSERT_NE(option, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return option->IsShown(); }, 4000));
        devices::DeviceSession& session = option->GetPage()->Session();
        device::DeviceLink& link = session.Link();
        ASSERT_TRUE(link.IsOpen());
        ASSERT_TRUE(link.IsWireless());

        // The same mouse's cable, on a product ID of its own.
        std::vector<sim::SimInterface> cable = sim::InterfacesOf(SimKind::kMouse, SimPath::kCable);
        for (sim::SimInterface& usb : cable) {
            usb.productId = kNewProduct;
        }
        const int enumerations = h.wnd->Discovery().Enumerations();
        const int port =
            devices.Backend()->Plug(devices.DeviceOf(SimKind::kMouse), SimPath::kCable, cable);
        if (!c.found) {
            ASSERT_TRUE(WaitUntil(
                [&] { return h.wnd->Discovery().Enumerations() >= enumerations + 3; }, 4000));
            EXPECT_TRUE(link.IsWireless()) << "the cable is nothing the list knows";
            EXPECT_EQ(h.wnd->Discovery().Devices()[4].present, 0);
            continue;
        }
        ASSERT_TRUE(WaitUntil([&] { return !link.IsWireless(); }, 4000));
        EXPECT_TRUE(link.IsOpen());
        EXPECT_EQ(session.DeviceRecord().productId, kNewProduct);
        EXPECT_EQ(h.wnd->Strip().Option(2), nullptr) << "no second mouse entry";
        EXPECT_TRUE(WaitUntil([&] { return session.EventReaders().IsReaderRunning(0); }, 4000))
            << "the cable's event interface is the page's too";

        // The cable goes, the receiver is still there: back to the receiver.
        devices.Backend()->Unplug(port);
        ASSERT_TRUE(WaitUntil([&] { return link.IsWireless(); }, 4000));
        EXPECT_TRUE(link.IsOpen());
        EXPECT_TRUE(option->IsShown());
    }
}

}  // namespace
