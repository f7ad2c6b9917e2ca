// The device list: the shipped "DeviceList.txt", the built-in rows it falls
// back to, and the user's list that adds rows and changes product IDs line by
// line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device/DeviceList.h"
#include "device/DeviceListLine.h"
#include "platform/Trace.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using device::DeviceIdentity;
using device::InterfaceTable;
using testing_support::TempFolder;

// The list shipped with the sources; the first test checks it row for row against the built-in
// table.
const fs::path kShipped = fs::path(ZENTOR_SOURCE_DIR) / "DefaultData" / "DeviceList.txt";

// Every field, the ones identity equality leaves out too.
void ExpectSameRows(const InterfaceTable& got, const InterfaceTable& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const DeviceIdentity& a = got[i];
        const DeviceIdentity& b = want[i];
        // On a mismatch the row is printed in list-file form.
        EXPECT_TRUE(device::IdentityEquals(a, b)) << device::FormatRowLine(a);
        EXPECT_EQ(a.present, b.present);
        EXPECT_EQ(a.hasPartner, b.hasPartner);
        EXPECT_EQ(a.partnerIndex, b.partnerIndex);
        EXPECT_EQ(a.path, b.path);
    }
}

// True when any message contains text as a substring; false for an empty list.
bool Mentions(const std::vector<std::string>& messages, const std::string& text) {
    for (const std::string& message : messages) {
        if (message.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class DeviceListTest : public ::testing::Test {
protected:
    // The shipped list with a user list of these lines.
    device::DeviceListLoad WithUserList(const std::string& text) {
        // Each call writes user.txt afresh in the test's temporary folder and loads it after the
        // shipped list.
        return device::LoadDeviceList(kShipped, m_folder.Write("user.txt", text));
    }
    std::string UserAt(int line) const {
        // The prefix that every message about a user-list line starts with: the file's path, the
        // line number and a colon. The tests match it with rfind(prefix, 0) == 0, a starts-with
        // check.
        return (m_folder / "user.txt").string() + ":" + std::to_string(line) + ": ";
    }

    TempFolder m_folder;
};

TEST_F(DeviceListTest, TheShippedListIsTheBuiltInTableRowForRow) {
    // none.txt does not exist. A missing user list gives no message at all, unlike the unreadable
    // one in the last test, and builtIn stays false because the shipped file loaded.
    const device::DeviceListLoad load = device::LoadDeviceList(kShipped, m_folder / "none.txt");
    EXPECT_TRUE(load.messages.empty()) << load.messages.front();
    EXPECT_FALSE(load.builtIn);
    // shippedRows counts the rows taken from the shipped file: here all kSupportedInterfaceCount
    // of them.
    EXPECT_EQ(load.shippedRows, device::kSupportedInterfaceCount);
    ExpectSameRows(load.rows, device::BuiltInInterfaceTable());
}

// A shipped list that cannot be used as a whole gives way to the built-in
// rows, with a traced line that names the file (and the line at fault); the
// user's list still applies.
TEST_F(DeviceListTest, AMissingOrDamagedShippedListFallsBackToTheBuiltInRows) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* fault;
    };
    const Case cases[] = {
        {"missing", nullptr, "shipped.txt: cannot be read"},
        {"empty", "# nothing but a comment\n", "shipped.txt: holds 0 rows"},
        {"a bad field",
         "0x320F 0x5055 1 4 keyboard command 0xFF1C 0x92 -\n0x320F 5055 1 3 "
         "keyboard event 0x000C 0x01 -\n",
         "shipped.txt:2: product ID \"5055\""},
        {"a product line", "0x320F 0x5055 1 4 keyboard command 0xFF1C 0x92 -\nproduct mouse 0x1\n",
         "shipped.txt:2: product lines belong in the user's list"},
        {"a partner that does not name it back",
         "0x320F 0x5055 1 4 keyboard command 0xFF1C 0x92 1\n"
         "0x320F 0x0000 1 4 keyboard-receiver command 0xFF1C 0x92 -\n",
         "shipped.txt:1: partner row 1 does not name row 0"},
    };
    // The same user list applies in every case and sets the two mouse rows, 4 and 5, to 0x5056, as
    // the want table below shows.
    const fs::path user = m_folder.Write("user.txt", "product mouse 0x5056\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shipped = m_folder / "shipped.txt";
        // Clears the previous case's file so that the missing case really has none; removing an
        // absent file is not an error.
        fs::remove(shipped);
        if (c.text != nullptr) {
            m_folder.Write("shipped.txt", c.text);
        }
        platform::ScopedTraceCapture trace;
        const device::DeviceListLoad load = device::LoadDeviceList(shipped, user);
        EXPECT_TRUE(load.builtIn);
        // Exactly one message, the fallback's, since the user list loads without fault.
        ASSERT_EQ(load.messages.size(), 1u);
        EXPECT_NE(load.messages[0].find(c.fault), std::string::npos) << load.messages[0];
        // Each message is also written to the trace after a fixed prefix.
        EXPECT_TRUE(trace.Contains("设备列表：" + load.messages[0]));
        InterfaceTable want = device::BuiltInInterfaceTable();
        want[4].productId = want[5].productId = 0x5056;
        ExpectSameRows(load.rows, want);
    }
}

TEST_F(DeviceListTest, ProductLinesChangeTheShippedRowsTheyName) {
    struct Case {
        const char* name;
        const char* line;
        std::vector<std::size_t> rows;
        uint16_t productId;
    };
    // Three forms of product line. A kind alone changes both of its roles (rows 4 and 5), a kind
    // plus a role narrows it to one row (7), and a number names the row (8). Hex digits may be
    // lower case, so 0xabcd reads as 0xABCD.
    const Case cases[] = {
        {"a kind, both roles", "product mouse 0x5056", {4, 5}, 0x5056},
        {"a kind and role", "product mouse-receiver event 0x5056", {7}, 0x5056},
        {"a row number", "product 8 0x5056", {8}, 0x5056},
        {"the headset", "product headset 0xabcd", {10}, 0xABCD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A trailing comment after the fields is ignored.
        const device::DeviceListLoad load = WithUserList(std::string(c.line) + "  # mine\n");
        EXPECT_TRUE(load.messages.empty()) << load.messages.front();
        InterfaceTable want = device::BuiltInInterfaceTable();
        for (std::size_t row : c.rows) {
            want[row].productId = c.productId;
        }
        // The partners stay: a changed mouse still pairs with its receiver.
        ExpectSameRows(load.rows, want);
    }
}

TEST_F(DeviceListTest, AddedRowsFollowTheShippedOnesAndPairWithEachOther) {
    // CRLF endings, the comment line and the blank line add no rows. The three rows become 11, 12
    // and 13 after the 11 shipped rows, and partner numbers 12 and 11 refer to those absolute
    // positions.
    const device::DeviceListLoad load = WithUserList(
        "\xEF\xBB\xBF# a second mouse, by cable and through its receiver\r\n"
        "0x1234 0x0001 1 4 mouse command 0xFF1C 0x92 12\r\n"
        "0x1234 0x0002 0 4 mouse-receiver command 0xFF1C 0x92 11\r\n"
        "\r\n"
        "0x1234 0x0001 2 0 pad event 0x000C 0x01 -\r\n");
    EXPECT_TRUE(load.messages.empty()) << load.messages.front();
    ASSERT_EQ(load.rows.size(), 14u);
    // FormatRowLine gives back each row exactly as it was written, without the line ending.
    EXPECT_EQ(device::FormatRowLine(load.rows[11]),
              "0x1234 0x0001 1 4 mouse command 0xFF1C 0x92 12");
    EXPECT_EQ(device::FormatRowLine(load.rows[12]),
              "0x1234 0x0002 0 4 mouse-receiver command 0xFF1C 0x92 11");
    EXPECT_EQ(device::FormatRowLine(load.rows[13]), "0x1234 0x0001 2 0 pad event 0x000C 0x01 -");
    EXPECT_EQ(load.shippedRows, 11u);
}

// Each bad line is left out with a message naming the file and the line; the
// lines around it still count.
TEST_F(DeviceListTest, ABadLineIsLeftOutAndTheOthersStillLoad) {
    struct Case {
        const char* name;
        const char* line;
        const char* reason;
    };
    // The bad line would be row 12, after the pad row 11. Row 6 is already paired, so it does not
    // name 12. Row 4 would clash with row 0 once the mouse takes 0x5055. Row 11 is the user's pad,
    // not a shipped row.
    const Case cases[] = {
        {"unknown kind", "0x320F 0x6000 1 4 mose command 0xFF1C 0x92 -", "unknown kind \"mose\""},
        {"unknown role", "0x320F 0x6000 1 4 mouse cmd 0xFF1C 0x92 -", "unknown role \"cmd\""},
        {"decimal product ID", "0x320F 6000 1 4 mouse command 0xFF1C 0x92 -",
         "product ID \"6000\" is not a hexadecimal number"},
        {"product ID too large", "0x320F 0x16000 1 4 mouse command 0xFF1C 0x92 -",
         "product ID \"0x16000\""},
        {"interface too large", "0x320F 0x6000 256 4 mouse command 0xFF1C 0x92 -",
         "interface number \"256\""},
        {"too few fields", "0x320F 0x6000 1 4 mouse command 0xFF1C 0x92", "this line has 8"},
        {"partner out of the list", "0x320F 0x6000 1 4 mouse command 0xFF1C 0x92 40",
         "partner row 40 is not another row"},
        {"partner of another device", "0x320F 0x6000 1 4 mouse command 0xFF1C 0x92 2",
         "partner row 2 is not the command row of a mouse-receiver"},
        {"partner taken", "0x320F 0x6000 1 4 mouse command 0xFF1C 0x92 6",
         "partner row 6 does not name row 12"},
        {"a pad with a partner", "0x320F 0x6000 1 4 pad command 0xFF1C 0x92 9",
         "a pad has no other path"},
        {"the same interfaces as a shipped row", "0x320F 0x5055 1 4 mouse command 0xFF1C 0x92 -",
         "the row would take the same interfaces as row 0"},
        {"a product ID that makes rows alike", "product mouse 0x5055",
         "row 4 would take the same interfaces as row 0"},
        {"a row that is not shipped", "product 11 0x6000", "row 11 is not a shipped row"},
        {"a kind and role without rows", "product headset event 0x6000",
         "no shipped row is of this kind and role"},
        {"a row number with a role", "product 4 event 0x6000", "a row number takes no role"},
        {"a bad product line", "product mouse", "a product line is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const device::DeviceListLoad load =
            WithUserList("0x320F 0x7000 1 4 pad command 0xFF1C 0x92 -\n" + std::string(c.line) +
                         "\nproduct keyboard-receiver 0x7001\n");
        ASSERT_EQ(load.messages.size(), 1u);
        EXPECT_EQ(load.messages[0].rfind(UserAt(2), 0), 0u) << load.messages[0];
        EXPECT_NE(load.messages[0].find(c.reason), std::string::npos) << load.messages[0];
        EXPECT_NE(load.messages[0].find("; the line is left out"), std::string::npos);
        InterfaceTable want = device::BuiltInInterfaceTable();
        want[2].productId = want[3].productId = 0x7001;
        // The added pad row matches built-in row 8 except for its product ID.
        want.push_back(want[8]);
        want.back().productId = 0x7000;
        ExpectSameRows(load.rows, want);
    }
}

// A row left out takes its number along: the partners written after it still
// name the rows meant, and a row whose partner was left out goes too.
TEST_F(DeviceListTest, RowsLeftOutKeepThePartnersOfTheOthersRight) {
    const device::DeviceListLoad load = WithUserList(
        "0x1234 0x0001 1 4 keyboard command 0xFF1C 0x92 12\n"           // 11
        "0x1234 0x0002 1 4 keyboard-receiver command 0xFF1C 0x92 11\n"  // 12
        "0x1234 0x0003 1 4 mouse command 0xFF1C 0x92 14\n"              // 13
        "0x1234 0x0004 1 4 mouse-receiver command 0xFF1C 92 13\n"       // 14
        "0x1234 0x0005 1 4 mouse command 0xFF1C 0x92 16\n"              // 15
        "0x1234 0x0006 1 4 mouse-receiver command 0xFF1C 0x92 15\n");   // 16
    // Row 14's usage is not hexadecimal; row 13 is left out with it.
    ASSERT_EQ(load.messages.size(), 2u);
    EXPECT_EQ(load.messages[0].rfind(UserAt(4), 0), 0u) << load.messages[0];
    EXPECT_EQ(load.messages[1].rfind(UserAt(3), 0), 0u) << load.messages[1];
    EXPECT_NE(load.messages[1].find("partner row 14 was left out"), std::string::npos);
    // Four rows remain after the 11 shipped ones: 11 and 12 unchanged, then the rows written as 15
    // and 16 move to 13 and 14, with their partners renumbered to match.
    ASSERT_EQ(load.rows.size(), 15u);
    EXPECT_EQ(load.rows[11].productId, 0x0001);
    EXPECT_EQ(load.rows[11].partnerIndex, 12);
    EXPECT_EQ(load.rows[12].partnerIndex, 11);
    EXPECT_EQ(load.rows[13].productId, 0x0005);
    EXPECT_EQ(load.rows[13].partnerIndex, 14);
    EXPECT_EQ(load.rows[14].productId, 0x0006);
    EXPECT_EQ(load.rows[14].partnerIndex, 13);
}

TEST_F(DeviceListTest, AUserListThatCannotBeReadLeavesTheShippedRows) {
    // A folder named folder.txt exists but cannot be read as a file: one message, and the shipped
    // rows load as usual.
    fs::create_directories(m_folder / "folder.txt");
    const device::DeviceListLoad load = device::LoadDeviceList(kShipped, m_folder / "folder.txt");
    ASSERT_EQ(load.messages.size(), 1u);
    EXPECT_TRUE(Mentions(load.messages, "folder.txt: cannot be read"));
    ExpectSameRows(load.rows, device::BuiltInInterfaceTable());
}

}  // namespace
