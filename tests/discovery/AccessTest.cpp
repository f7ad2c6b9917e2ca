// Devices that are there but may not be opened: hidraw nodes read from a fake
// sysfs, the notice discovery gives once, and the watch of the node folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>

#include "DiscoveryFixture.h"
#include "platform/Paths.h"
#include "platform/hid/HidAccess.h"
#include "platform/hid/HidListWatch.h"
#include "platform/hid/UeventMonitor.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using discovery_test::News;
using testing_support::TempFolder;

// A sysfs tree as the kernel lays it out: class/hidraw/hidrawN/device links to
// the HID device, whose parent is the USB interface.
class FakeSysfs {
public:
    // Both folders exist before any AddNode, so Folders can point at them even when a test adds no
    // node.
    FakeSysfs() {
        fs::create_directories(Hidraw());
        fs::create_directories(Dev());
    }
    fs::path Hidraw() const { return m_root.Path() / "class" / "hidraw"; }
    fs::path Dev() const { return m_root.Path() / "dev"; }

    // AddNode builds node n the way the reader expects to find it: a USB interface folder holding
    // an hid.n child with a uevent file, a class/hidraw/hidrawN folder whose device entry links to
    // that child, and an empty dev/hidrawN file. With interfaceNumber null no bInterfaceNumber
    // file is written, as for a node whose parent is no USB interface. hidId goes into HID_ID
    // verbatim, so a malformed value can be passed in. Example: AddNode(0,
    // "0003:0000320F:00005055", "01") gives dev/hidraw0 whose interface folder holds "01".
    void AddNode(int n, const char* hidId, const char* interfaceNumber) {
        const fs::path usbInterface =
            m_root.Path() / "devices" / ("1-" + std::to_string(n) + ":1.x");
        const fs::path hid = usbInterface / ("hid." + std::to_string(n));
        fs::create_directories(hid);
        if (interfaceNumber != nullptr) {
            std::ofstream(usbInterface / "bInterfaceNumber") << interfaceNumber << "\n";
        }
        std::ofstream(hid / "uevent")
            << "DRIVER=hid-generic\nHID_ID=" << hidId << "\nHID_NAME=Test\n";
        const fs::path node = Hidraw() / ("hidraw" + std::to_string(n));
        fs::create_directories(node);
        // device is a link to the hid folder, and bInterfaceNumber sits in that folder's parent,
        // so the interface number is reached only through the link's target.
        fs::create_directory_symlink(hid, node / "device");
        // The dev file stays empty; only its name, and in the real-open test its permissions,
        // matter.
        std::ofstream(Dev() / ("hidraw" + std::to_string(n))) << "";
    }

    // Returns folders whose tryOpen stands in for opening the node: it takes the file name of the
    // node path (hidraw0 from .../dev/hidraw0), looks it up in errors and returns the errno stored
    // there, or 0 when the name is absent. errors is captured by value, so the lambda keeps its
    // own map after this call returns.
    platform::HidAccessFolders Folders(std::map<std::string, int> errors) const {
        platform::HidAccessFolders folders;
        folders.sysClassHidraw = Hidraw().string();
        folders.dev = Dev().string();
        folders.tryOpen = [errors](const std::string& node) {
            auto it = errors.find(fs::path(node).filename().string());
            return it == errors.end() ? 0 : it->second;
        };
        return folders;
    }

private:
    // The temporary folder is the root of every path above and holds the whole tree.
    TempFolder m_root;
};

// tryOpen gives hidraw0 EACCES, hidraw1 0, hidraw2 ENOENT, and hidraw3 0 because it is not in the
// map. hidraw3's HID_ID cannot be parsed, so three nodes come back, in node number order. HID_ID
// 0003:0000320F:00005055 yields vendor 0x320F and product 0x5055; bInterfaceNumber "01" yields 1,
// and a missing file yields -1. Only EACCES counts as denied.
TEST(HidAccess, NodesCarryTheirUsbIdentityAndWhetherThisUserMayOpenThem) {
    FakeSysfs sysfs;
    sysfs.AddNode(0, "0003:0000320F:00005055", "01");
    sysfs.AddNode(1, "0003:00000C76:00000000", "03");
    sysfs.AddNode(2, "0005:0000046D:0000B023", nullptr);  // Bluetooth: no USB interface
    sysfs.AddNode(3, "garbage", "00");
    const auto nodes = platform::ListHidrawNodes(
        sysfs.Folders({{"hidraw0", EACCES}, {"hidraw1", 0}, {"hidraw2", ENOENT}}));
    ASSERT_EQ(nodes.size(), 3u) << "a node without an identity is left out";
    EXPECT_EQ(nodes[0].node, (sysfs.Dev() / "hidraw0").string());
    EXPECT_EQ(nodes[0].vendorId, 0x320F);
    EXPECT_EQ(nodes[0].productId, 0x5055);
    EXPECT_EQ(nodes[0].interfaceNumber, 1);
    EXPECT_TRUE(nodes[0].Denied());
    EXPECT_EQ(nodes[1].vendorId, 0x0C76);
    EXPECT_EQ(nodes[1].interfaceNumber, 3);
    EXPECT_FALSE(nodes[1].Denied());
    EXPECT_EQ(nodes[2].interfaceNumber, -1);
    EXPECT_FALSE(nodes[2].Denied()) << "a missing file is not a missing right";
}

// With no tryOpen, ListHidrawNodes must open the dev file itself for the denial to show. Root
// passes file permission checks, so the test is skipped there.
TEST(HidAccess, TheRealOpenReportsAFileWithoutRights) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root opens every file";
    }
    FakeSysfs sysfs;
    sysfs.AddNode(0, "0003:0000320F:00005055", "01");
    // perms::none clears every mode bit of the empty dev file, so the current user may neither
    // read nor write it.
    fs::permissions(sysfs.Dev() / "hidraw0", fs::perms::none);
    // tryOpen is left unset here, unlike in Folders(), so the real open is what reports the
    // denial.
    platform::HidAccessFolders folders;
    folders.sysClassHidraw = sysfs.Hidraw().string();
    folders.dev = sysfs.Dev().string();
    const auto nodes = platform::ListHidrawNodes(folders);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_TRUE(nodes[0].Denied());
}

class AccessNotice : public discovery_test::SimulatorTest {};

// All three nodes are denied, but only hidraw4 matches a supported row: hidraw5 is interface 0 of
// the same device and hidraw6 has another vendor. Refusing the simulated keyboard's 0xFF1C/0x92
// path makes its probe fail, which is what makes discovery look at the denied nodes. Three passes
// still give one kAccess news, and the text names hidraw4, its ids as lower-case hex
// vendor:product, and the install command.
TEST_F(AccessNotice, ASupportedDeviceThatCannotBeOpenedIsToldOnceWithTheFix) {
    FakeSysfs sysfs;
    sysfs.AddNode(4, "0003:0000320F:00005055", "01");  // the keyboard's command interface
    sysfs.AddNode(5, "0003:0000320F:00005055", "00");  // its boot keyboard: not ours
    sysfs.AddNode(6, "0003:0000046D:0000C52B", "01");  // someone else's receiver
    const int port = Plug(sim::SimKind::kKeyboard, sim::SimPath::kCable);
    m_backend->Refuse(m_sim->PathOf(port, 0xFF1C, 0x92), true);

    discovery_test::RecordingSink sink;
    app::DeviceDiscovery discovery(sink);
    discovery.SetAccessFolders(
        sysfs.Folders({{"hidraw4", EACCES}, {"hidraw5", EACCES}, {"hidraw6", EACCES}}));
    // Repeated passes check that the notice is not raised again while the same node stays denied.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(discovery.Pass());
    }
    EXPECT_EQ(sink.Indexes(News::kAccess).size(), 1u);
    std::string text;
    ASSERT_TRUE(discovery.TakeAccessNotice(text));
    EXPECT_NE(text.find((sysfs.Dev() / "hidraw4").string()), std::string::npos) << text;
    EXPECT_EQ(text.find("hidraw5"), std::string::npos) << text;
    EXPECT_EQ(text.find("hidraw6"), std::string::npos) << text;
    EXPECT_NE(text.find("320f:5055"), std::string::npos) << text;
    EXPECT_NE(text.find(app::UdevRuleInstallCommand()), std::string::npos) << text;
    // TakeAccessNotice hands the text over once; a second call returns false.
    EXPECT_FALSE(discovery.TakeAccessNotice(text)) << "told once";
    // A pass after the text was taken raises no second kAccess news.
    ASSERT_TRUE(discovery.Pass());
    EXPECT_EQ(sink.Indexes(News::kAccess).size(), 1u);
}

// EBUSY is not EACCES, so the supported node does not count as denied, and the failed probe alone
// gives neither a notice text nor kAccess news.
TEST_F(AccessNotice, NothingIsToldWhenTheUnopenableNodeIsNotASupportedDevice) {
    FakeSysfs sysfs;
    sysfs.AddNode(0, "0003:0000320F:00005055", "01");
    const int port = Plug(sim::SimKind::kKeyboard, sim::SimPath::kCable);
    m_backend->Refuse(m_sim->PathOf(port, 0xFF1C, 0x92), true);
    discovery_test::RecordingSink sink;
    app::DeviceDiscovery discovery(sink);
    // The node opens: the probe failed for another reason.
    discovery.SetAccessFolders(sysfs.Folders({{"hidraw0", EBUSY}}));
    ASSERT_TRUE(discovery.Pass());
    std::string text;
    EXPECT_FALSE(discovery.TakeAccessNotice(text));
    EXPECT_TRUE(sink.Indexes(News::kAccess).empty());
}

// The expected command depends on where the test program sits. When the program folder lies inside
// the source tree, the command must be the path of scripts/install-udev-rule and that file must
// exist. Otherwise the command must spell out the rule itself: both vendor ids, the uaccess tag,
// the rules file, and the udevadm reload and trigger steps.
TEST(AccessNoticeText, TheInstallCommandIsTheSourceTreesScriptOrTheRuleByHand) {
    const std::string command = app::UdevRuleInstallCommand();
    const fs::path source = fs::path(ZENTOR_SOURCE_DIR).lexically_normal();
    const fs::path program = platform::ProgramFolder().lexically_normal();
    // lexically_relative gives an empty path when none can be formed. Example: source /src and
    // program /src/build/x/bin give build/x/bin, first part build; program /opt/app gives
    // ../opt/app, first part "..".
    const auto relative = program.lexically_relative(source);
    if (!relative.empty() && *relative.begin() != "..") {
        // Built inside the source tree (build/<dir>/bin): the script is there.
        EXPECT_EQ(fs::path(command), source / "scripts" / "install-udev-rule");
        EXPECT_TRUE(fs::exists(command));
        return;
    }
    for (const char* part : {"ATTRS{idVendor}==\"320f\"", "ATTRS{idVendor}==\"0c76\"",
                             "TAG+=\"uaccess\"", "/etc/udev/rules.d/70-zentor-keyboard.rules",
                             "udevadm control --reload-rules", "udevadm trigger"}) {
        EXPECT_NE(command.find(part), std::string::npos) << part << " in " << command;
    }
}

// Changed is true on the first call, then true only when the folder's entries differ from the
// previous call. A missing folder stays "no change" until it appears. Replacing hidraw0 by a link
// with another target is a change even though the name is the same.
TEST(HidrawFolderWatch, ChangesWhenANodeComesGoesOrIsReplaced) {
    TempFolder root;
    const fs::path folder = root.Path() / "hidraw";
    platform::HidrawFolderWatch watch(folder.string());
    EXPECT_TRUE(watch.Changed()) << "the first look";
    EXPECT_FALSE(watch.Changed()) << "no folder yet, still none";
    fs::create_directories(folder);
    fs::create_directory_symlink(root.Path() / "hid.0001", folder / "hidraw0");
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());
    // Unplugged and plugged back between two looks: same name, new instance.
    fs::remove(folder / "hidraw0");
    fs::create_directory_symlink(root.Path() / "hid.0002", folder / "hidraw0");
    EXPECT_TRUE(watch.Changed());
    fs::remove(folder / "hidraw0");
    EXPECT_TRUE(watch.Changed());
    EXPECT_FALSE(watch.Changed());
}

// Which of the kernel's device events tell of a hidraw node that came or went.
TEST(UeventMonitor, OnlyAHidrawNodeAddedOrRemovedIsAChange) {
    using namespace std::string_literals;
    // Each case is a raw uevent message: a header, a NUL, then NUL-separated KEY=value fields. The
    // s suffix keeps the embedded NULs in the std::string, which a plain char pointer literal
    // would end at the first one. Only add and remove with a field exactly SUBSYSTEM=hidraw count;
    // a change action, another subsystem, SUBSYSTEM=hidraw2, a message starting with libudev, a
    // header with no NUL or nothing after it, and an empty message do not.
    const struct {
        std::string message;
        bool change;
    } cases[] = {
        {"add@/devices/pci0000:00/usb1/1-1/1-1:1.0/0003:320F:5055.0001/hidraw/hidraw3\0"
         "ACTION=add\0DEVPATH=/devices/.../hidraw3\0SUBSYSTEM=hidraw\0MAJOR=240\0"s,
         true},
        {"remove@/devices/.../hidraw/hidraw3\0ACTION=remove\0SUBSYSTEM=hidraw\0SEQNUM=7"s, true},
        {"add@/devices/.../input/input9\0ACTION=add\0SUBSYSTEM=input\0"s, false},
        {"change@/devices/.../hidraw/hidraw3\0ACTION=change\0SUBSYSTEM=hidraw\0"s, false},
        {"bind@/devices/.../0003:320F:5055.0001\0ACTION=bind\0SUBSYSTEM=hid\0"s, false},
        // A field that only begins like the subsystem, and udev's own copies.
        {"add@/devices/x\0ACTION=add\0SUBSYSTEM=hidraw2\0"s, false},
        {"libudev\0\xfe\xed\xca\xfeSUBSYSTEM=hidraw@x\0"s, false},
        // Cut short: no header end, or nothing after it.
        {"add@/devices/.../hidraw/hidraw3"s, false},
        {"add@/devices/.../hidraw/hidraw3\0"s, false},
        {""s, false},
    };
    // The size is passed with the data because the message holds NULs; the failure text shows only
    // the header, up to its first NUL.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::UeventMonitor::IsHidrawEvent(c.message.data(), c.message.size()),
                  c.change)
            << c.message.substr(0, c.message.find('\0'));
    }
}

}  // namespace
