// zentor-probe --list and the device list: collections that look like a
// Zentor device but fit no row are marked with the lines that add them, and
// those lines, once in the user's list, make them fit.
#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DeviceListAdvice.h"
#include "DeviceProbe.h"
#include "device/DeviceList.h"
#include "platform/hid/HidBackend.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

const fs::path kShipped = fs::path(ZENTOR_SOURCE_DIR) / "DefaultData" / "DeviceList.txt";

class ProbeDeviceListTest : public ::testing::Test {
protected:
    void TearDown() override { platform::InstallHidBackend(nullptr); }

    fs::path UserList() const { return m_data.Path() / "Zentor Keyboard" / "DeviceList.txt"; }
    void AddToUserList(const std::string& line) {
        fs::create_directories(UserList().parent_path());
        std::ofstream(UserList(), std::ios::app) << line << "\n";
    }
    // The JSON list of zentor-probe --list --simulate kinds; its stderr in err.
    Json::Value List(const std::string& kinds, std::string& err) {
        std::ostringstream out, errors;
        EXPECT_EQ(RunDeviceProbe({"--list", "--simulate", kinds}, out, errors), 0);
        err = errors.str();
        Json::Value list;
        std::istringstream in(out.str());
        EXPECT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &list, nullptr));
        return list;
    }
    static const Json::Value* Item(const Json::Value& list, const std::string& pathPart) {
        for (const Json::Value& item : list) {
            if (item["Path"].asString().find(pathPart) != std::string::npos) {
                return &item;
            }
        }
        return nullptr;
    }

    TempFolder m_data;
    ScopedEnv m_dataHome{"XDG_DATA_HOME", m_data.Path().string()};
};

// With the keyboard's rows moved to another product ID, the simulated
// keyboard on 0x5055 is a device the list lacks: its command and event
// collections are marked, and the keyboard's line brings them back.
TEST_F(ProbeDeviceListTest, ACollectionNoRowFitsIsListedWithTheLineThatAddsIt) {
    AddToUserList("product keyboard 0x6000");
    std::string err;
    Json::Value list = List("keyboard", err);
    const std::vector<std::string> kinds = {"keyboard", "keyboard-receiver", "mouse",
                                            "mouse-receiver", "pad"};
    std::string keyboardLine;
    for (const char* collection : {"mi_01&col04", "mi_01&col03"}) {
        SCOPED_TRACE(collection);
        const Json::Value* item = Item(list, std::string("pid_5055&") + collection);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE((*item)["TableRows"].empty());
        const Json::Value& advice = (*item)["AddToDeviceList"];
        ASSERT_EQ(advice.size(), kinds.size());
        for (Json::ArrayIndex i = 0; i < advice.size(); ++i) {
            EXPECT_EQ(advice[i]["Kind"].asString(), kinds[i]);
            EXPECT_EQ(advice[i]["Line"].asString(), "product " + kinds[i] + " 0x5055");
        }
        keyboardLine = advice[0]["Line"].asString();
    }
    // The keyboard's other interfaces have nothing a row could match.
    for (const Json::Value& item : list) {
        const std::string path = item["Path"].asString();
        if (path.find("mi_01&col04") == std::string::npos &&
            path.find("mi_01&col03") == std::string::npos) {
            EXPECT_FALSE(item.isMember("AddToDeviceList")) << path;
        }
    }
    EXPECT_NE(err.find("(USB ID 320f:5055, interface 1) look like a Zentor device that the "
                       "device list lacks"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("to \"" + UserList().string() + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("    product keyboard 0x5055           # a keyboard on its cable\n"),
              std::string::npos)
        << err;

    AddToUserList(keyboardLine);
    list = List("keyboard", err);
    const Json::Value* command = Item(list, "pid_5055&mi_01&col04");
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->isMember("AddToDeviceList"));
    ASSERT_EQ((*command)["TableRows"].size(), 1u);
    EXPECT_EQ((*command)["TableRows"][0]["Row"].asInt(), 0);
    EXPECT_EQ(err.find("look like"), std::string::npos) << err;
}

TEST_F(ProbeDeviceListTest, TheListsMessagesGoToStderr) {
    AddToUserList("product toaster 0x6000");
    std::string err;
    List("keyboard", err);
    EXPECT_NE(err.find("zentor-probe: " + UserList().string() + ":1: unknown kind \"toaster\""),
              std::string::npos)
        << err;
}

platform::HidDeviceEntry Entry(uint16_t vid, uint16_t pid, int mi, int col, uint16_t page,
                               uint16_t usage) {
    char path[96];
    std::snprintf(path, sizeof path, "hid#vid_%04x&pid_%04x&mi_%02x&col%02x#test", vid, pid, mi,
                  col);
    platform::HidDeviceEntry entry;
    entry.path = path;
    entry.vendorId = vid;
    entry.productId = pid;
    entry.interfaceNumber = mi;
    entry.collectionNumber = col;
    entry.usagePage = page;
    entry.usage = usage;
    return entry;
}

// Which collections are marked, and with which lines; each first line, added
// to the user's list, makes its collection fit a row.
TEST_F(ProbeDeviceListTest, LinesForCollectionsThatLookLikeOurs) {
    const std::vector<platform::HidDeviceEntry> entries = {
        Entry(0x1234, 0x0001, 2, 2, 0xFF1C, 0x92),  // another vendor's command collection
        Entry(0x1234, 0x0001, 2, 1, 0x000C, 0x01),  // and its consumer collection
        Entry(0x1234, 0x0002, 0, 0, 0x000C, 0x01),  // a consumer collection alone
        Entry(0x320F, 0x5056, 0, 0, 0x0001, 0x06),  // our vendor's boot keyboard
        Entry(0x0C76, 0x1111, 3, 0, 0x000C, 0x01),  // a headset on a new product ID
        Entry(0x320F, 0x0000, 1, 4, 0xFF1C, 0x92),  // a row fits it
    };
    struct Case {
        std::size_t entry;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0,
         {"0x1234 0x0001 2 2 keyboard command 0xFF1C 0x92 -",
          "0x1234 0x0001 2 2 keyboard-receiver command 0xFF1C 0x92 -",
          "0x1234 0x0001 2 2 mouse command 0xFF1C 0x92 -",
          "0x1234 0x0001 2 2 mouse-receiver command 0xFF1C 0x92 -",
          "0x1234 0x0001 2 2 pad command 0xFF1C 0x92 -"}},
        {1,
         {"0x1234 0x0001 2 1 keyboard event 0x000C 0x01 -",
          "0x1234 0x0001 2 1 keyboard-receiver event 0x000C 0x01 -",
          "0x1234 0x0001 2 1 mouse event 0x000C 0x01 -",
          "0x1234 0x0001 2 1 mouse-receiver event 0x000C 0x01 -",
          "0x1234 0x0001 2 1 pad event 0x000C 0x01 -"}},
        {2, {}},
        {3, {}},
        {4, {"product headset 0x1111"}},
        {5, {}},
    };
    const device::DeviceListLoad shipped = device::LoadDeviceList(kShipped, UserList());
    for (const Case& c : cases) {
        SCOPED_TRACE(entries[c.entry].path);
        std::vector<std::string> lines;
        for (const DeviceListAdvice& advice : AdviceFor(entries, c.entry, shipped)) {
            lines.push_back(advice.line);
        }
        EXPECT_EQ(lines, c.lines);
        if (lines.empty()) {
            continue;
        }
        const TempFolder folder;
        const device::DeviceListLoad added =
            device::LoadDeviceList(kShipped, folder.Write("user.txt", lines[0] + "\n"));
        EXPECT_TRUE(added.messages.empty()) << added.messages.front();
        EXPECT_TRUE(AdviceFor(entries, c.entry, added).empty());
    }
}

}  // namespace
