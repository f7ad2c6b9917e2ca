// What found and lost entries mean for the main window, and the link moves
// that follow: checked on device lists and on simulated devices.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "DiscoveryFixture.h"
#include "app/DeviceRouting.h"
#include "devices/TransferShapes.h"
#include "platform/Trace.h"
#include "support/Watchdog.h"

namespace {

using namespace std::chrono_literals;
using app::FoundAction;
using app::LostAction;
using sim::SimKind;
using sim::SimPath;
using testing_support::Watchdog;

// Starts from the built-in table and marks the given entries present with a made-up path
// hid#pathN. The tests below rely on its layout of eleven entries, command then event entry: 0/1
// keyboard cable, 2/3 keyboard receiver, 4/5 mouse cable, 6/7 mouse receiver, 8/9 mouse pad, 10
// headset.
app::DeviceList ListWith(std::initializer_list<std::size_t> present) {
    app::DeviceList list = device::BuiltInInterfaceTable();
    for (std::size_t i : present) {
        list[i].present = 1;
        list[i].path = "hid#path" + std::to_string(i);
    }
    return list;
}

// A cable entry found beside its present receiver partner switches the link to the cable, and
// losing it switches back; the receiver entry does nothing while its cable partner is present. A
// lone entry is added or hidden, an event entry is added or closed as an event, and index 11, past
// the end, is ignored.
TEST(DeviceRouting, FoundAndLostEntriesMeanWhatTheirPartnerAllows) {
    struct Case {
        const char* name;
        std::initializer_list<std::size_t> present;
        std::size_t index;
        FoundAction found;
        LostAction lost;
    };
    const Case cases[] = {
        {"keyboard cable alone", {0}, 0, FoundAction::kAddCommand, LostAction::kHide},
        {"keyboard cable beside its receiver",
         {0, 2},
         0,
         FoundAction::kSwitchToCable,
         LostAction::kSwitchToReceiver},
        {"keyboard receiver beside its cable",
         {0, 2},
         2,
         FoundAction::kNothing,
         LostAction::kNothing},
        {"keyboard receiver alone", {2}, 2, FoundAction::kAddCommand, LostAction::kHide},
        {"mouse cable beside its receiver",
         {4, 6},
         4,
         FoundAction::kSwitchToCable,
         LostAction::kSwitchToReceiver},
        {"mouse receiver beside its cable", {4, 6}, 6, FoundAction::kNothing, LostAction::kNothing},
        {"event interface", {1, 3}, 3, FoundAction::kAddEvent, LostAction::kCloseEvent},
        {"mouse pad has no partner", {8}, 8, FoundAction::kAddCommand, LostAction::kHide},
        {"headset", {10}, 10, FoundAction::kAddCommand, LostAction::kHide},
        {"index outside the list", {0}, 11, FoundAction::kIgnore, LostAction::kIgnore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const app::DeviceList list = ListWith(c.present);
        EXPECT_EQ(app::DecideFound(list, c.index), c.found);
        EXPECT_EQ(app::DecideLost(list, c.index), c.lost);
    }
}

// Entry 2 serves entry 0 only while it is present, has a path and names 0 as its partner: clearing
// its path or setting partnerIndex to 4 each make ServedThroughOtherPath false.
TEST(DeviceRouting, APartnerWithoutPathOrPointingElsewhereDoesNotServeTheDevice) {
    app::DeviceList list = ListWith({0, 2});
    list[2].path.clear();
    EXPECT_FALSE(app::ServedThroughOtherPath(list, 0));
    list = ListWith({0, 2});
    list[2].partnerIndex = 4;
    EXPECT_FALSE(app::ServedThroughOtherPath(list, 0));
    list = ListWith({0, 2});
    EXPECT_TRUE(app::ServedThroughOtherPath(list, 0));
}

// CommandRowOf maps an event entry to the command entry before it, as 7 to 6, and keeps a command
// entry as it is. CableSideIdentityOf also maps a receiver entry to its cable counterpart, so 2
// and 3 give 0, and 6 and 7 give 4. Index 11 gives -1 for both. PageIdentityOf yields the same
// cable-side identity.
TEST(DeviceRouting, EveryEntryLeadsToItsCommandRowAndCableSidePage) {
    const app::DeviceList list = ListWith({});
    struct Case {
        std::size_t index;
        int commandRow;
        int cableSide;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 0}, {2, 2, 0}, {3, 2, 0}, {4, 4, 4},    {5, 4, 4},
                          {6, 6, 4}, {7, 6, 4}, {8, 8, 8}, {9, 8, 8}, {10, 10, 10}, {11, -1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(app::CommandRowOf(list, c.index), c.commandRow);
        EXPECT_EQ(app::CableSideIdentityOf(list, c.index), c.cableSide);
    }
    EXPECT_EQ(app::PageIdentityOf(list, 6), 4);
    EXPECT_EQ(app::PageIdentityOf(list, 8), 8);
}

// Each event entry is paired with its own device's page and with another's: event entries of a
// device on either path belong to the page with that device's cable-side identity, those of
// another device do not, and index 11 belongs to none.
TEST(DeviceRouting, EventInterfacesBelongToThePageOfTheirDeviceOnEitherPath) {
    const app::DeviceList list = ListWith({});
    struct Case {
        const char* name;
        std::size_t eventEntry;
        std::size_t pageEntry;  // the page's cable-side command identity
        bool owns;
    };
    const Case cases[] = {
        {"keyboard cable events, keyboard page", 1, 0, true},
        {"keyboard receiver events, keyboard page", 3, 0, true},
        {"mouse cable events, mouse page", 5, 4, true},
        {"mouse receiver events, mouse page", 7, 4, true},
        {"pad events, pad page", 9, 8, true},
        {"keyboard cable events, mouse page", 1, 4, false},
        {"keyboard receiver events, mouse page", 3, 4, false},
        {"mouse receiver events, keyboard page", 7, 0, false},
        {"pad events, keyboard page", 9, 0, false},
        {"outside the list", 11, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(app::PageOwnsEventEntry(list[c.pageEntry], list, c.eventEntry), c.owns);
    }
}

// Vendor, product and interface number must all match one row. Interface 0 of a supported device,
// another product, and -1, meaning no interface number is known, do not count. The check reads the
// list it is given, so a row appended at run time counts like a shipped one.
TEST(DeviceRouting, OnlyTheListsInterfacesCountAsSupported) {
    app::DeviceList list = ListWith({});
    EXPECT_TRUE(app::IsSupportedUsbInterface(list, 0x320F, 0x5055, 1));
    EXPECT_TRUE(app::IsSupportedUsbInterface(list, 0x0C76, 0x0000, 3));
    EXPECT_FALSE(app::IsSupportedUsbInterface(list, 0x320F, 0x5055, 0));
    EXPECT_FALSE(app::IsSupportedUsbInterface(list, 0x0C76, 0x1234, 3));
    EXPECT_FALSE(app::IsSupportedUsbInterface(list, 0x320F, 0x5055, -1));
    // A row the user added counts like a shipped one.
    list.push_back(list[10]);
    list.back().productId = 0x1234;
    EXPECT_TRUE(app::IsSupportedUsbInterface(list, 0x0C76, 0x1234, 3));
}

// Present entries carry real simulator paths here, so the app functions open simulated devices
// rather than made-up paths.
class LinkMoves : public discovery_test::SimulatorTest {
protected:
    // Entries 0 (cable) and 2 (receiver) of a keyboard plugged in both ways.
    void PlugKeyboardBothWays() {
        m_keyboard = m_sim->AddDevice(SimKind::kKeyboard);
        m_cable = m_sim->Plug(m_keyboard, SimPath::kCable);
        // One device model is plugged in twice, so both ports answer for the same keyboard.
        m_receiver = m_sim->Plug(m_keyboard, SimPath::kReceiver);
        m_list = ListWith({});
        Present(0, m_cable);
        Present(2, m_receiver);
    }
    void Present(std::size_t index, int port) {
        m_list[index].present = 1;
        // PathOf gives the port's collection with usage page 0xFF1C and usage 0x92, the one these
        // tests open for commands.
        m_list[index].path = m_sim->PathOf(port, 0xFF1C, 0x92);
    }
    // Fills a zeroed 34-byte buffer and returns only the result code; the bytes are not checked.
    static int ReadInfo(device::DeviceLink& link) {
        uint8_t info[34] = {};
        return link.ReadInfo(info);
    }

    std::shared_ptr<sim::FirmwareModel> m_keyboard;
    int m_cable = 0;
    int m_receiver = 0;
    app::DeviceList m_list;
};

// OpenCommandSlot leaves an open link alone, so every later move goes through SwitchLinkPath: to
// the cable while it is plugged, back to the receiver once the cable is gone, and to kFailed with
// a closed link when neither answers. Chunk size follows the path: kMaxChunk by cable, 24 by
// receiver.
TEST_F(LinkMoves, ReceiverFirstThenCableThenBackToTheReceiver) {
    Watchdog watchdog(30s, "link moves");
    PlugKeyboardBothWays();
    device::DeviceLink link;
    ASSERT_TRUE(app::OpenCommandSlot(link, m_list, 2));
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.IsWireless());
    EXPECT_EQ(link.WirelessInterface().Path(), m_list[2].path);
    EXPECT_EQ(ReadInfo(link), device::kResultSuccess);
    EXPECT_FALSE(app::OpenCommandSlot(link, m_list, 0)) << "an open link is left alone";

    EXPECT_EQ(app::SwitchLinkPath(link, m_list, 0), app::SwitchResult::kNowCable);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_FALSE(link.IsWireless());
    EXPECT_EQ(link.ChunkSize(), device::DeviceLink::kMaxChunk);
    EXPECT_EQ(link.WiredInterface().Path(), m_list[0].path);
    EXPECT_EQ(ReadInfo(link), device::kResultSuccess);

    m_sim->Unplug(m_cable);
    EXPECT_EQ(app::SwitchLinkPath(link, m_list, 0), app::SwitchResult::kNowReceiver);
    EXPECT_TRUE(link.IsWireless());
    EXPECT_EQ(link.ChunkSize(), 24);
    EXPECT_EQ(ReadInfo(link), device::kResultSuccess);

    // The receiver is gone too: the move fails and leaves the link closed.
    m_sim->Unplug(m_receiver);
    EXPECT_EQ(app::SwitchLinkPath(link, m_list, 0), app::SwitchResult::kFailed);
    EXPECT_FALSE(link.IsOpen());
}

// The main window closes a link or moves it to the other path while an
// exchange waits for an answer the device holds back: the move ends that wait
// instead of waiting for it.
TEST_F(LinkMoves, ClosingOrMovingALinkEndsAnExchangeThatWaits) {
    // Runs once closing the link and once moving it. The loop waits until the simulator holds a
    // reply, so the close or the move happens while Begin is blocked. Begin then returns failed,
    // and only the moved link stays open and answers on the cable.
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "receiver to cable" : "device gone");
        Watchdog watchdog(30s, "link move during an exchange");
        PlugKeyboardBothWays();
        device::DeviceLink link;
        // Far longer than the watchdog: only the move can end the wait.
        link.SetTimeouts(120000, 120000);
        ASSERT_TRUE(app::OpenCommandSlot(link, m_list, 2));
        m_sim->HoldReplies(m_receiver, true);
        // launch::async runs Begin on its own thread; pending.get() blocks until it returns.
        auto pending = std::async(std::launch::async, [&] { return link.Begin(); });
        while (m_sim->HeldReplies(m_receiver) == 0) {
            std::this_thread::sleep_for(1ms);
        }
        if (move) {
            EXPECT_EQ(app::SwitchLinkPath(link, m_list, 0), app::SwitchResult::kNowCable);
        } else {
            app::CloseLink(link);
        }
        EXPECT_EQ(pending.get(), device::kResultFailed);
        EXPECT_EQ(link.IsOpen(), move);
        if (move) {
            EXPECT_EQ(ReadInfo(link), device::kResultSuccess) << "the cable answers";
        }
        // Both ports are unplugged so the next round plugs a new keyboard without the previous
        // round's ports.
        m_sim->Unplug(m_cable);
        m_sim->Unplug(m_receiver);
    }
}

// The mouse pad, entry 8, is plugged by cable only: its link opens on the wired slot and keeps
// chunk size 24, not kMaxChunk. CloseLink closes the link and its wired interface, after which
// ReadInfo fails.
TEST_F(LinkMoves, CableOnlyKindsKeepTheWiredSlotAndTheirMode) {
    const int port = Plug(SimKind::kMousePad, SimPath::kCable);
    m_list = ListWith({});
    Present(8, port);
    device::DeviceLink link;
    ASSERT_TRUE(app::OpenCommandSlot(link, m_list, 8));
    EXPECT_FALSE(link.IsWireless());
    EXPECT_EQ(link.ChunkSize(), 24) << "the pad's link keeps its chunk size";
    EXPECT_EQ(ReadInfo(link), device::kResultSuccess);
    app::CloseLink(link);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.WiredInterface().IsOpen());
    EXPECT_EQ(ReadInfo(link), device::kResultFailed);
}

// QueryWirelessUntilConfirmed calls the pause callback with 50 ms between asks. Here the callback
// counts pauses and makes the device reachable after the chosen count. Expected numbers: reachable
// from the start gives no pause and no failure trace; reachable after 3 pauses gives 3 pauses and
// 3 failure traces; never reachable gives 26 pauses and 25 failure traces. In every case the trace
// must end with the same final line.
TEST_F(LinkMoves, TheReceiverIsAskedUntilItConfirmsAtMost26Times) {
    struct Case {
        const char* name;
        int reachableAfterPauses;  // -1: never
        bool confirmed;
        int pauses;
        int failureTraces;
    };
    const Case cases[] = {
        {"reaches its device", 0, true, 0, 0},
        {"confirms on the fourth try", 3, true, 3, 3},
        {"never confirms", -1, false, 26, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Watchdog watchdog(30s, c.name);
        const int port = Plug(SimKind::kMouse, SimPath::kReceiver);
        // reachableAfterPauses 0 starts the device reachable; -1 never equals the pause count, so
        // the device stays unreachable.
        m_sim->SetReachable(port, c.reachableAfterPauses == 0);
        m_list = ListWith({});
        Present(6, port);
        device::DeviceLink link;
        ASSERT_TRUE(app::OpenCommandSlot(link, m_list, 6));

        platform::ScopedTraceCapture trace;
        int pauses = 0;
        const bool confirmed = devices::QueryWirelessUntilConfirmed(link, [&](int ms) {
            EXPECT_EQ(ms, 50);
            if (++pauses == c.reachableAfterPauses) {
                m_sim->SetReachable(port, true);
            }
        });
        EXPECT_EQ(confirmed, c.confirmed);
        EXPECT_EQ(pauses, c.pauses);
        const auto lines = trace.Lines();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "获取2.4G模式失败"), c.failureTraces);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "获取2");
        m_sim->Unplug(port);
    }
}

// The device is lost once by the simulator after three writes, and once by the test 100 ms into a
// transfer with a 30 ms latency fault. Either way WriteParam returns a failure instead of hanging,
// the next Pass loses entries 0 and 1, DecideLost hides entry 0, and CloseLink leaves a link on
// which ReadInfo fails.
TEST_F(LinkMoves, ADeviceUnpluggedDuringATransferEndsItAndHidesWithoutHanging) {
    struct Case {
        const char* name;
        bool byWrites;  // unplugged after a few reports rather than by the clock
    };
    for (const Case& c : {Case{"unplugged after three reports", true},
                          Case{"unplugged while the device is slow", false}}) {
        SCOPED_TRACE(c.name);
        Watchdog watchdog(30s, c.name);
        auto keyboard = m_sim->AddDevice(SimKind::kKeyboard);
        keyboard->Faults().latencyMs = c.byWrites ? 0 : 30;
        const int port = m_sim->Plug(keyboard, SimPath::kCable);
        discovery_test::RecordingSink sink;
        app::DeviceDiscovery discovery(sink);
        // One Pass fills discovery.Devices(), so entry 0 carries the real path that
        // OpenCommandSlot opens.
        ASSERT_TRUE(discovery.Pass());
        ASSERT_EQ(discovery.Devices()[0].present, 1);
        device::DeviceLink link;
        ASSERT_TRUE(app::OpenCommandSlot(link, discovery.Devices(), 0));

        if (c.byWrites) {
            m_sim->UnplugAfterWrites(port, 3);
        }
        // Atomic because the writer thread stores it; it starts at success, so the check below
        // shows that WriteParam itself reported a failure.
        std::atomic<int> result{device::kResultSuccess};
        std::thread writer([&] {
            std::vector<uint8_t> block(512, 0x5A);
            result = link.WriteParam(block.data(), static_cast<uint32_t>(block.size()), 0);
        });
        if (!c.byWrites) {
            std::this_thread::sleep_for(100ms);
            m_sim->Unplug(port);
        }
        // join waits for WriteParam to return, so the result is final before it is checked and
        // before the next Pass.
        writer.join();
        EXPECT_NE(result.load(), device::kResultSuccess);

        ASSERT_TRUE(discovery.Pass());
        std::vector<std::size_t> lost = sink.Indexes(discovery_test::News::kLost);
        std::sort(lost.begin(), lost.end());
        EXPECT_EQ(lost, (std::vector<std::size_t>{0, 1}));
        EXPECT_EQ(app::DecideLost(discovery.Devices(), 0), LostAction::kHide);
        app::CloseLink(link);
        EXPECT_FALSE(link.IsOpen());
        EXPECT_EQ(ReadInfo(link), device::kResultFailed);
    }
}

}  // namespace
