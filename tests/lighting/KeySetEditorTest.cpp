// The key assignment editor on its shipped layout: every category shows its
// code in its panel and reads the same code back (the few codes the panels
// cannot hold come back as the editor turns them), a code no row matches
// leaves its list without a selection and keeps the code, a macro number the
// list does not reach names no macro, and a captured key fills the key field.
#include <string>
#include <vector>

#include "KeySetEditorFixture.h"
#include "platform/InputCapture.h"
#include "platform/LinuxKeyCodes.h"
#include "uilib/OptionUI.h"

namespace {

using lightingtest::KeySetEditorTest;
using profile::AssignmentCode;

// This is keyboard usage 0x04 with no modifier, which is key A, as in row 8 of the key table.
constexpr AssignmentCode kKeyA = {0x20, 0x00, 0x04};

// kind is passed to SetEditorKind. code is shown with defaultCode, and readBack is what ReadCode
// must return.
struct RoundTrip {
    const char* name;
    int kind;
    AssignmentCode code;
    AssignmentCode defaultCode;
    int category;  // the panel shown; -1 hidden
    AssignmentCode readBack;
};

// Four macros in the list.
const RoundTrip kRoundTrips[] = {
    {"the default code shows as the default", 1, kKeyA, kKeyA, 0, kKeyA},
    {"mouse key: middle button", 2, {0x10, 0x04, 0}, kKeyA, 1, {0x10, 0x04, 0}},
    {"mouse key: forward", 1, {0x10, 0x10, 0}, kKeyA, 1, {0x10, 0x10, 0}},
    {"swing right, 5 times", 2, {0x11, 0x23, 0x85}, kKeyA, 2, {0x11, 0x23, 0x85}},
    {"swing left", 2, {0x11, 0xF0, 0x7F}, kKeyA, 2, {0x11, 0xF0, 0x7F}},
    {"wheel down 5 times", 2, {0x12, 0x35, 0xFB}, kKeyA, 3, {0x12, 0x35, 0xFB}},
    {"wheel up 9 times", 2, {0x12, 0x11, 0x09}, kKeyA, 3, {0x12, 0x11, 0x09}},
    {"DPI loop", 2, {0x13, 3, 0}, kKeyA, 4, {0x13, 3, 0}},
    {"rapid fire", 2, {0x14, 200, 15}, kKeyA, 5, {0x14, 200, 15}},
    {"keyboard key B", 1, {0x20, 0, 0x05}, kKeyA, 6, {0x20, 0, 0x05}},
    {"Ctrl with B", 1, {0x20, 0x01, 0x05}, kKeyA, 6, {0x20, 0x01, 0x05}},
    {"left Windows with Tab", 1, {0x20, 0x08, 0x2B}, kKeyA, 6, {0x20, 0x08, 0x2B}},
    {"right Ctrl becomes left Ctrl", 1, {0x20, 0x10, 0x04}, kKeyA, 6, {0x20, 0x01, 0x04}},
    {"right Alt becomes left Alt", 1, {0x20, 0x40, 0x29}, kKeyA, 6, {0x20, 0x04, 0x29}},
    {"two modifiers lose both", 1, {0x20, 0x03, 0x04}, kKeyA, 6, {0x20, 0x00, 0x04}},
    {"left Shift alone", 1, {0x20, 0x02, 0x00}, kKeyA, 6, {0x20, 0x02, 0x00}},
    {"a key switched off", 1, {0x20, 0, 0}, kKeyA, 6, {0x20, 0, 0}},
    {"a usage no row names is kept", 1, {0x20, 0x01, 0xE7}, kKeyA, 6, {0x20, 0x01, 0xE7}},
    {"shortcut Ctrl+C shows as a keyboard key",
     1,
     {0x20, 0x01, 0x06},
     kKeyA,
     6,
     {0x20, 0x01, 0x06}},
    {"media: play", 1, {0x30, 0xCD, 0}, kKeyA, 7, {0x30, 0xCD, 0}},
    {"media: calculator", 1, {0x30, 0x92, 0x01}, kKeyA, 7, {0x30, 0x92, 0x01}},
    {"a consumer usage no row has is kept", 1, {0x30, 0x99, 0x01}, kKeyA, 7, {0x30, 0x99, 0x01}},
    {"system: sleep", 1, {0x40, 0x02, 0}, kKeyA, 8, {0x40, 0x02, 0}},
    {"macro 2 while held", 1, {0x70, 2, 1}, kKeyA, 9, {0x70, 2, 1}},
    {"macro 3 ten times", 1, {0x71, 3, 10}, kKeyA, 9, {0x71, 3, 10}},
    {"macro 6 of 4 is kept", 1, {0x70, 6, 1}, kKeyA, 9, {0x70, 6, 1}},
    {"macro 4 of 4 is kept", 1, {0x70, 4, 1}, kKeyA, 9, {0x70, 4, 1}},
    {"gun key 3", 2, {0x72, 2, 0}, kKeyA, 10, {0x72, 2, 0}},
    {"a shortcut code", 1, {0xB0, 0x01, 0x06}, kKeyA, 11, {0xB0, 0x01, 0x06}},
    {"several modifiers above 128", 1, {0x20, 0x81, 0x04}, kKeyA, 11, {0x20, 0x81, 0x04}},
    {"the Fn key's code, not its own", 1, {0xA0, 0x01, 0}, kKeyA, -1, kKeyA},
    {"the Fn key's own code", 1, {0xA0, 0x01, 0}, {0xA0, 0x01, 0}, 0, {0xA0, 0x01, 0}},
};

// For each row, setting the entry must select the expected panel. Reading must then return
// readBack, keep the default code, and leave readBack as the entry's current code.
TEST_F(KeySetEditorTest, EveryCategoryShowsItsCodeAndReadsItBack) {
    m_editor->SetMacroList({"Reload", "Build", "Jump", "Crouch"});
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        m_editor->SetEditorKind(c.kind);
        m_editor->SetKeyEntry({64, c.code, 64, c.defaultCode});
        EXPECT_EQ(m_editor->ShownCategory(), c.category);
        // A hidden category (-1) has no tab to check.
        if (c.category >= 0) {
            auto* tabs = Find<DuiLib::CContainerUI>("function_switch_tablayout");
            EXPECT_TRUE(tabs->GetItemAt(c.category)->IsVisible());
        }
        const profile::KeyEntry read = m_editor->ReadCode();
        EXPECT_EQ(read.code, c.readBack);
        EXPECT_EQ(read.defaultCode, c.defaultCode);
        EXPECT_EQ(m_editor->Entry().code, c.readBack) << "the read code is the current code";
    }
}

TEST_F(KeySetEditorTest, ThePanelsShowTheFieldsOfTheCode) {
    m_editor->SetEditorKind(2);
    // In wheel code 0x35, 0xFB, the high nibble 3 is the delay and the low nibble 5 the speed.
    // 0xFB as a signed byte is -5, which shows as count 5 with combo row 1.
    m_editor->SetKeyEntry({0, {0x12, 0x35, 0xFB}, 0, kKeyA});
    EXPECT_EQ(Text("keyset_mousewheel_delay_edit"), "3");
    EXPECT_EQ(Text("keyset_mousewheel_speed_edit"), "5");
    EXPECT_EQ(Text("keyset_mousewheel_num_edit"), "5");
    EXPECT_EQ(Selected("keyset_mousewheel_combo"), 1);

    // Right Ctrl (0x10) shows as modifier option 1, the option shared with left Ctrl.
    m_editor->SetKeyEntry({0, {0x20, 0x10, 0x04}, 0, kKeyA});
    EXPECT_EQ(m_editor->GetModifier(), 1);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "A");
    // A usage no row names shows as its number, not as the key shown before.
    m_editor->SetKeyEntry({0, {0x20, 0x01, 0xE7}, 0, kKeyA});
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "0xE7");

    m_editor->SetMacroList({"Reload", "Build"});
    // Macro 1 is "Build", so combo row 1 is selected. Type 0x71 puts the over combo on row 4 and
    // shows the cycle field with 25.
    m_editor->SetKeyEntry({0, {0x71, 1, 25}, 0, kKeyA});
    EXPECT_EQ(Selected("keyset_macro_combo"), 1);
    EXPECT_EQ(Selected("keyset_macro_over_combo"), 4);
    EXPECT_TRUE(Find("keyset_macro_cycle_layout")->IsVisible());
    EXPECT_EQ(Text("keyset_macro_cycle_edit"), "25");
    // Type 0x70 hides the cycle field again.
    m_editor->SetKeyEntry({0, {0x70, 0, 2}, 0, kKeyA});
    EXPECT_FALSE(Find("keyset_macro_cycle_layout")->IsVisible());
}

// Numbers are read as their leading digits and cut to their fields.
TEST_F(KeySetEditorTest, NumbersAreCutToTheirFields) {
    m_editor->SetEditorKind(2);
    // In the swing code the delay is the high nibble and the speed the low one. Delay "17" keeps
    // 17 & 0xF = 1, and speed "3x" reads its leading 3, giving 0x13. The empty count reads as 0.
    m_editor->SetKeyEntry({0, {0x11, 0x11, 0x01}, 0, kKeyA});
    SetText("keyset_mouseswing_delay_edit", "17");
    SetText("keyset_mouseswing_speed_edit", "3x");
    SetText("keyset_mouseswing_num_edit", "");
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x11, 0x13, 0x00}));
    m_editor->SetKeyEntry({0, {0x14, 1, 1}, 0, kKeyA});
    SetText("keyset_mousefire_interval_edit", "300");
    SetText("keyset_mousefire_num_edit", "2");
    // An interval of 300 does not fit its byte, so it keeps 300 & 0xFF = 44.
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x14, 300 & 0xFF, 2}));
}

// A key shown after a key whose row was found must not keep that row: the
// next apply would store the other key's assignment.
TEST_F(KeySetEditorTest, ACodeNoRowMatchesClearsTheSelectionOfTheKeyBefore) {
    m_editor->SetMacroList({"Reload", "Build", "Jump", "Crouch"});
    // Macro 2 selects row 2, so the next step starts from a selection it must clear.
    m_editor->SetKeyEntry({0, {0x70, 2, 0}, 0, kKeyA});
    ASSERT_EQ(Selected("keyset_macro_combo"), 2);
    // Macro index 4 lies past the four-entry list. Neither combo may keep row 2, and the code is
    // read back unchanged.
    m_editor->SetKeyEntry({1, {0x70, 4, 1}, 1, kKeyA});
    EXPECT_EQ(Selected("keyset_macro_combo"), -1);
    EXPECT_EQ(Selected("keyset_macro_over_combo"), -1);
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x70, 4, 1}));

    m_editor->SetKeyEntry({0, {0x30, 0xCD, 0}, 0, kKeyA});
    ASSERT_EQ(Selected("keyset_media_combo"), 1);
    // Consumer usage 0x99, 0x01 has no media row, so the media combo loses row 1 and the code is
    // kept.
    m_editor->SetKeyEntry({1, {0x30, 0x99, 0x01}, 1, kKeyA});
    EXPECT_EQ(Selected("keyset_media_combo"), -1);
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x30, 0x99, 0x01}));
}

TEST_F(KeySetEditorTest, AKeyboardOffersNeitherDpiNorGunKeys) {
    // Each combo item's user data holds its category number as text. stoi throws if it is not
    // numeric.
    auto* functions = Find<DuiLib::CComboUI>("keyset_function_combo");
    auto shown = [&] {
        std::vector<int> categories;
        for (int i = 0; i < functions->GetCount(); ++i) {
            if (functions->GetItemAt(i)->IsVisible()) {
                categories.push_back(std::stoi(functions->GetItemAt(i)->GetUserData()));
            }
        }
        return categories;
    };
    m_editor->SetEditorKind(1);
    // A keyboard (kind 1) hides categories 4 (DPI) and 10 (gun key); kind 2 shows all twelve.
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 8, 9, 11}));
    m_editor->SetEditorKind(2);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// The keyboard panel chosen anew has no key until one is pressed; a list
// panel without a row keeps the key's code.
TEST_F(KeySetEditorTest, ChoosingACategoryShowsItsPanelEmpty) {
    m_editor->SetKeyEntry({0, {0x30, 0xCD, 0}, 0, kKeyA});
    // The combo is set and then its handler is called directly.
    Find<DuiLib::CComboUI>("keyset_function_combo")->SelectItem(6, false, false);
    m_editor->OnCategoryChosen();
    EXPECT_EQ(m_editor->GetModifier(), -1);
    // The new keyboard panel has no modifier (-1) and reads back as a switched-off key, 0x20 with
    // zero params.
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x20, 0, 0}));
    EXPECT_TRUE(Find<DuiLib::CContainerUI>("function_switch_tablayout")->GetItemAt(6)->IsVisible());

    m_editor->SetKeyEntry({0, {0x20, 0x01, 0x05}, 0, kKeyA});
    // Category 8, the system list, has no row for Ctrl+B, so reading keeps that code.
    Find<DuiLib::CComboUI>("keyset_function_combo")->SelectItem(8, false, false);
    m_editor->OnCategoryChosen();
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x20, 0x01, 0x05}));
}

// Keys as the input capture reports them from their Linux key codes.
class KeyCapture {
public:
    // Only a reference is held, so the editor must outlive the KeyCapture.
    explicit KeyCapture(lighting::CKeySetControlUI& editor) : m_editor(editor) {}
    bool Press(uint16_t linuxCode) {
        platform::KeyHookRecord record;
        // If the Linux code gives no record, the && stops the editor from being called and Press
        // returns false.
        return platform::KeyRecordOfLinuxKey(linuxCode, false, 0, record) &&
               m_editor.OnKeyCaptured(record.scanCode, record.flags);
    }

private:
    lighting::CKeySetControlUI& m_editor;
};

TEST_F(KeySetEditorTest, ACapturedKeyFillsTheKeyField) {
    KeyCapture keys(*m_editor);
    m_editor->SetKeyEntry({0, {0x20, 0, 0x05}, 0, kKeyA});
    // A modifier alone selects option 1 and clears the key text. The code becomes 0x20, 0x01 with
    // no usage.
    ASSERT_TRUE(keys.Press(97));  // right Ctrl
    EXPECT_EQ(m_editor->GetModifier(), 1);
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "");
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x20, 0x01, 0x00}));
    // The next key keeps the modifier chosen before and adds usage 0x04.
    ASSERT_TRUE(keys.Press(30));  // A
    EXPECT_EQ(Text("keyset_keyboard_text_edit"), "A");
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x20, 0x01, 0x04}));

    struct Case {
        uint16_t linuxCode;
        const char* text;
        uint8_t usage;
    };
    // Each press replaces only the key, so every case reads back with the Ctrl bit 0x01 still set.
    const Case cases[] = {
        {119, "Pause", 0x48},         {69, "Num Lock", 0x53},   {96, "Num Enter", 0x58},
        {28, "Enter", 0x28},          {1, "Esc", 0x29},         {15, "Tab", 0x2B},
        {86, "\\ (102nd key)", 0x64}, {122, "Han/Yeong", 0x90}, {82, "Num 0", 0x62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(keys.Press(c.linuxCode));
        EXPECT_EQ(Text("keyset_keyboard_text_edit"), c.text);
        EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x20, 0x01, c.usage}));
    }
    // Without a modifier chosen the key goes alone.
    m_editor->SelectModifier(-1);
    ASSERT_TRUE(keys.Press(48));  // B
    // Pressing B with no modifier chosen sets the modifier to option 0, and the code's modifier
    // byte stays 0.
    EXPECT_EQ(m_editor->GetModifier(), 0);
    EXPECT_EQ(m_editor->ReadCode().code, (AssignmentCode{0x20, 0x00, 0x05}));
}

}  // namespace
