/*
 * Turns a key's AssignmentCode into the controls of one category panel and back. ShowCode picks
 * the category from the code, fills that panel and selects the matching function item and tab
 * page; ReadCode builds a code from whichever category the function list names and stores it in
 * m_entry.code. FindControls must run first, because every other method works on the control
 * pointers it caches and skips any that are null. A function item's category is its user data, and
 * the same number is the tab page index. The keyboard panel's text field only displays a name,
 * while the key's usage byte lives in m_entry.code.
 */
#include "lighting/KeySetControlUI.h"

#include <cctype>
#include <cstdio>

#include "platform/InputCapture.h"
#include "uilib/ComboUI.h"
#include "uilib/EditUI.h"
#include "uilib/ListLabelElementUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/TabLayoutUI.h"

namespace lighting {
namespace {

// The options are named key_ComBox_check_0 to key_ComBox_check_4; option 0 means no modifier, and
// 1 to 4 each become one modifier bit in ReadKeyboardCode.
constexpr int kModifierOptions = 5;
constexpr int kMacroItemHeight = 30;
constexpr char kModifierOption[] = "key_ComBox_check_";
// Set in a swing or wheel code's second parameter when the motion runs the other way; the low
// seven bits carry the count.
constexpr uint8_t kDirectionBit = 0x80;

// The leading decimal digits of an edit's text; 0 when there are none.
int ReadNumber(const DuiLib::CEditUI* edit) {
    if (edit == nullptr) {
        return 0;
    }
    const std::string text = edit->GetText();
    int value = 0;
    // At most nine digits are taken, so the largest result is 999999999 and the int cannot
    // overflow; "12ms" gives 12, while "-3" and "" give 0.
    for (std::size_t i = 0;
         i < text.size() && i < 9 && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void SetNumber(DuiLib::CEditUI* edit, int value) {
    if (edit != nullptr) {
        edit->SetText(std::to_string(value));
    }
}

// Selects an item without notifying; an index no item has leaves the combo
// without a selection rather than with the one it had.
void SelectQuiet(DuiLib::CComboUI* combo, int index) {
    if (combo == nullptr) {
        return;
    }
    // A failed SelectItem is handled like a bad index, so the combo never keeps the selection it
    // had before.
    if (index < 0 || index >= combo->GetCount() || !combo->SelectItem(index, false, false)) {
        combo->SelectItem(-1, false, false);
    }
}

int Selection(const DuiLib::CComboUI* combo) {
    // -1 both when the combo is missing and when nothing is chosen; callers treat the two alike.
    return combo != nullptr ? combo->GetCurSel() : -1;
}

int CategoryOf(const DuiLib::CControlUI* item) {
    // No item, or no user data, gives kCategoryNone; user data that is not a number parses as 0,
    // the default category.
    if (item == nullptr || item->GetUserData().empty()) {
        return kCategoryNone;
    }
    return std::atoi(item->GetUserData().c_str());
}

}  // namespace

void* CKeySetControlUI::GetInterface(const std::string& name) {
    if (name == "KeySetControl") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

DuiLib::CControlUI* CKeySetControlUI::Child(const std::string& name) const {
    // Searches only beneath this control, so editors built from the same layout on several pages
    // each find their own controls; null before a paint manager is set.
    return m_pManager != nullptr
               ? m_pManager->FindSubControlByName(const_cast<CKeySetControlUI*>(this), name)
               : nullptr;
}

// Must run after the layout is built and attached: a member stays null when its name is not found
// or the control is of another class, and every method checks for that.
void CKeySetControlUI::FindControls() {
    auto combo = [this](const char* name) { return dynamic_cast<DuiLib::CComboUI*>(Child(name)); };
    auto edit = [this](const char* name) { return dynamic_cast<DuiLib::CEditUI*>(Child(name)); };
    m_layout = Child("keyset_layout");
    m_function = combo("keyset_function_combo");
    m_tabs = dynamic_cast<DuiLib::CTabLayoutUI*>(Child("function_switch_tablayout"));
    // The order matters: EnableButtons skips index 0, so only the three controls after this one
    // follow it.
    m_buttons[0] = Child("key_butt_keydefalut");
    m_buttons[1] = Child("key_butt_keysave");
    m_buttons[2] = Child("key_butt_keycancel");
    m_buttons[3] = Child("key_butt_prosave");
    m_mouseKey = combo("keyset_mousekey_combo");
    m_swingDirection = combo("keyset_mouseswing_combo");
    m_swing[0] = edit("keyset_mouseswing_num_edit");
    m_swing[1] = edit("keyset_mouseswing_delay_edit");
    m_swing[2] = edit("keyset_mouseswing_speed_edit");
    m_wheelDirection = combo("keyset_mousewheel_combo");
    m_wheel[0] = edit("keyset_mousewheel_num_edit");
    m_wheel[1] = edit("keyset_mousewheel_delay_edit");
    m_wheel[2] = edit("keyset_mousewheel_speed_edit");
    m_dpi = combo("keyset_mousedpi_combo");
    m_fireInterval = edit("keyset_mousefire_interval_edit");
    m_fireCount = edit("keyset_mousefire_num_edit");
    m_keyText = edit("keyset_keyboard_text_edit");
    m_media = combo("keyset_media_combo");
    m_system = combo("keyset_system_combo");
    m_macro = combo("keyset_macro_combo");
    m_macroRepeat = combo("keyset_macro_over_combo");
    m_macroCountLayout = Child("keyset_macro_cycle_layout");
    m_macroCount = edit("keyset_macro_cycle_edit");
    m_gunKey = combo("keyset_gunkey_combo");
    m_shortcut = combo("keyset_combokey_combo");
}

void CKeySetControlUI::SetEditorKind(int kind) {
    m_kind = kind;
    if (m_function == nullptr) {
        return;
    }
    // A keyboard has neither DPI stages nor guns.
    for (int i = 0; i < m_function->GetCount(); ++i) {
        DuiLib::CControlUI* item = m_function->GetItemAt(i);
        const int category = CategoryOf(item);
        if (category == kCategoryDpi || category == kCategoryGunKey) {
            // Any kind other than 1 makes these items visible again, so the list recovers when the
            // kind changes back; m_kind is stored even when the function list is missing.
            item->SetVisible(kind != 1);
        }
    }
}

void CKeySetControlUI::SetMacroList(const std::vector<std::string>& names) {
    if (m_macro == nullptr) {
        return;
    }
    // The list is rebuilt in order, so item i is macro number i, the index that ShowMacroCode and
    // ReadMacroCode use as the code's first parameter.
    m_macro->RemoveAll();
    for (const std::string& name : names) {
        AddMacroName(name);
    }
    // Leaves no macro chosen until ShowCode selects the entry's own one.
    SelectQuiet(m_macro, -1);
}

void CKeySetControlUI::AddMacroName(const std::string& name) {
    if (m_macro == nullptr) {
        return;
    }
    auto* item = new DuiLib::CListLabelElementUI();
    item->SetFixedHeight(kMacroItemHeight);
    item->SetText(name);
    m_macro->Add(item);
}

void CKeySetControlUI::RemoveMacroName(int index) {
    // Later items move up one place, so their item index, which is their macro number, drops by
    // one.
    if (m_macro != nullptr && index >= 0) {
        m_macro->RemoveAt(index);
    }
}

void CKeySetControlUI::RenameMacro(int index, const std::string& name) {
    // An empty name or a negative index is ignored, and the old text stays.
    if (m_macro == nullptr || index < 0 || name.empty()) {
        return;
    }
    if (DuiLib::CControlUI* item = m_macro->GetItemAt(index)) {
        item->SetText(name);
    }
}

void CKeySetControlUI::SetKeyEntry(const profile::KeyEntry& entry) {
    // The entry is copied whole, so its default code stays at hand for ShowCode and ReadCode until
    // the next entry replaces it.
    m_entry = entry;
    ShowCode(m_entry.code);
}

void CKeySetControlUI::EnableButtons(bool enabled) {
    // Starts at 1, so the button at index 0 keeps its own enabled state.
    for (int i = 1; i < 4; ++i) {
        if (m_buttons[i] != nullptr) {
            m_buttons[i]->SetEnabled(enabled);
        }
    }
}

void CKeySetControlUI::SelectModifier(int n) {
    // Any n outside 0 to 4, such as -1, leaves every option off.
    for (int i = 0; i < kModifierOptions; ++i) {
        if (auto* option =
                dynamic_cast<DuiLib::COptionUI*>(Child(kModifierOption + std::to_string(i)))) {
            option->Selected(i == n, false);
        }
    }
}

int CKeySetControlUI::GetModifier() const {
    // The first selected option found wins; -1 when none is selected.
    for (int i = 0; i < kModifierOptions; ++i) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(Child(kModifierOption + std::to_string(i)));
        if (option != nullptr && option->IsSelected()) {
            return i;
        }
    }
    return -1;
}

void CKeySetControlUI::SetKeyText(const char* nameKey) {
    if (m_keyText != nullptr) {
        // A null or empty key clears the field; any other key is shown as translated by the
        // resource manager.
        const bool empty = nameKey == nullptr || *nameKey == '\0';
        m_keyText->SetText(empty ? std::string()
                                 : DuiLib::CResourceManager::GetInstance().Translate(nameKey));
    }
}

int CKeySetControlUI::ShownCategory() const {
    // A hidden panel reports kCategoryNone even though the function list may still hold an item.
    if (m_layout == nullptr || !m_layout->IsVisible() || m_function == nullptr) {
        return kCategoryNone;
    }
    return CategoryOf(m_function->GetItemAt(m_function->GetCurSel()));
}

void CKeySetControlUI::ShowCode(const AssignmentCode& code) {
    // A code equal to the entry's default shows as the default category whatever its type: with a
    // default of {0x20, 0, 4}, that code opens the default item rather than the keyboard panel. A
    // literal type 0 does the same.
    const uint8_t type = code == m_entry.defaultCode ? 0 : code.type;
    int category = kCategoryNone;
    switch (type) {
        case 0:
            category = kCategoryDefault;
            break;
        case kTypeMouseKey:
            category = kCategoryMouseKey;
            SelectQuiet(m_mouseKey, FindRow(MouseKeyRows(), code));
            break;
        case kTypeSwing:
        case kTypeWheel:
            category = type == kTypeSwing ? kCategorySwing : kCategoryWheel;
            ShowMotion(code, type == kTypeWheel);
            break;
        case kTypeDpi:
            category = kCategoryDpi;
            SelectQuiet(m_dpi, FindRow(DpiRows(), code));
            break;
        case kTypeFire:
            category = kCategoryFire;
            SetNumber(m_fireInterval, code.param1);
            SetNumber(m_fireCount, code.param2);
            break;
        case kTypeKeyboard:
            category = ShowKeyboardCode(code);
            break;
        case kTypeMedia:
            category = kCategoryMedia;
            SelectQuiet(m_media, FindRow(MediaRows(), code));
            break;
        case kTypeSystem:
            category = kCategorySystem;
            SelectQuiet(m_system, FindRow(SystemRows(), code));
            break;
        case kTypeMacro:
        case kTypeMacroCount:
            category = kCategoryMacro;
            ShowMacroCode(code);
            break;
        case kTypeGunKey:
            category = kCategoryGunKey;
            // The code's first parameter is the item index itself; an index past the list leaves
            // the list without a selection.
            SelectQuiet(m_gunKey, code.param1);
            break;
        case kTypeShortcut:
            category = kCategoryShortcut;
            // Type 0xB0 opens the shortcut panel with no row chosen; shortcut rows are matched
            // only from keyboard codes, in ShowKeyboardCode.
            SelectQuiet(m_shortcut, -1);
            break;
        // Any other type, 0xA0 and 0xD0 among them, keeps kCategoryNone, so ShowCategory hides the
        // panel.
        default:
            break;
    }
    ShowCategory(category);
}

// Swing and wheel: the delay in the high and the speed in the low nibble of
// the first parameter; the count and the direction in the second. A wheel
// turned the other way counts down from 128.
void CKeySetControlUI::ShowMotion(const AssignmentCode& code, bool wheel) {
    // Worked example: a wheel code whose second parameter is 0x85 is reversed, its low bits are 5,
    // and the count shown is 128 - 5 = 123; a swing code with 0x85 shows 5, reversed. A first
    // parameter of 0x25 shows delay 2 and speed 5.
    DuiLib::CEditUI* const* edits = wheel ? m_wheel : m_swing;
    const bool reverse = (code.param2 & kDirectionBit) != 0;
    int number = code.param2 & 0x7F;
    if (wheel) {
        number = reverse ? 128 - number : code.param2;
    }
    SetNumber(edits[0], number);
    SetNumber(edits[1], code.param1 >> 4);
    SetNumber(edits[2], code.param1 & 0x0F);
    // Direction item 0 is the forward way and item 1 the reverse one, as ReadMotion reads them.
    SelectQuiet(wheel ? m_wheelDirection : m_swingDirection, reverse ? 1 : 0);
}

int CKeySetControlUI::ShowKeyboardCode(const AssignmentCode& code) {
    // A first parameter above 128 is looked up among the shortcut rows and shown in the shortcut
    // panel instead of the keyboard one.
    if (code.param1 > 128) {
        SelectQuiet(m_shortcut, FindRow(ShortcutRows(), code));
        return kCategoryShortcut;
    }
    if (code.param1 == 0) {
        const int row = FindKeyByUsage(code.param2);
        if (row < 0) {
            SelectModifier(-1);
            SetKeyText(nullptr);
            // A plain usage that the table does not know is dropped from the stored code, so the
            // next ReadCode gives {0x20, 0, 0}.
            m_entry.code = {kTypeKeyboard, 0, 0};
            return kCategoryKeyboard;
        }
        // Option 0 is the no-modifier option.
        SelectModifier(0);
        SetKeyText(KeyboardKeyTable()[row].nameKey);
        return kCategoryKeyboard;
    }
    // One modifier shows as its option (the left and right keys share one);
    // several cannot be shown and leave none.
    const int modifier = FindModifierRow(code.param1);
    SelectModifier(modifier < 0 ? 0 : ModifierOptionOfRow(modifier));
    // A second parameter of 0 is a modifier on its own and leaves the key field empty.
    const int row = code.param2 != 0 ? FindKeyByUsage(code.param2) : -1;
    if (row >= 0) {
        SetKeyText(KeyboardKeyTable()[row].nameKey);
    } else if (code.param2 == 0) {
        SetKeyText(nullptr);
    } else if (m_keyText != nullptr) {
        // A key the tables do not name keeps its usage, shown as a number.
        char text[8];
        // Usage 0xE8, for example, shows as "0xE8". The text is only displayed; ReadKeyboardCode
        // takes the usage from the stored m_entry.code, not from this field.
        std::snprintf(text, sizeof text, "0x%02X", code.param2);
        m_keyText->SetText(text);
    }
    return kCategoryKeyboard;
}

void CKeySetControlUI::ShowMacroCode(const AssignmentCode& code) {
    const int count = m_macro != nullptr ? m_macro->GetCount() : 0;
    // A macro number the list does not reach (the count itself included)
    // names no macro.
    const bool known = code.param1 < count;
    SelectQuiet(m_macro, known ? code.param1 : -1);
    // Only a known macro of type 0x71 uses the count: with three macros, {0x71, 1, 5} shows macro
    // 1, the count item and 5. For type 0x70, the second parameter is the repeat item's index
    // itself.
    const bool counted = known && code.type == kTypeMacroCount;
    if (!known) {
        SelectQuiet(m_macroRepeat, -1);
    } else if (counted) {
        SetNumber(m_macroCount, code.param2);
        SelectQuiet(m_macroRepeat, kMacroRepeatCountItem);
    } else {
        SelectQuiet(m_macroRepeat, code.param2);
    }
    if (m_macroCountLayout != nullptr) {
        m_macroCountLayout->SetVisible(counted);
    }
}

void CKeySetControlUI::ShowCategory(int category) {
    int item = -1;
    // The first item whose user data equals the category is taken; kCategoryNone matches no item
    // and gives -1.
    for (int i = 0; m_function != nullptr && i < m_function->GetCount(); ++i) {
        if (category != kCategoryNone && CategoryOf(m_function->GetItemAt(i)) == category) {
            item = i;
            break;
        }
    }
    if (m_layout != nullptr) {
        m_layout->SetVisible(item >= 0);
    }
    // Without a panel the function list names nothing either, so that the
    // panel is not read as that function's.
    SelectQuiet(m_function, item);
    if (item < 0) {
        return;
    }
    if (m_tabs != nullptr) {
        // The tab page index is the category number itself.
        m_tabs->SelectItem(category, false);
    }
}

profile::KeyEntry CKeySetControlUI::ReadCode() {
    const int category = m_function != nullptr
                             ? CategoryOf(m_function->GetItemAt(m_function->GetCurSel()))
                             : kCategoryNone;
    // The default category, no selection and unknown categories all give the entry's default code.
    AssignmentCode code = m_entry.defaultCode;
    switch (category) {
        case kCategoryMouseKey:
            code = ReadRow(m_mouseKey, MouseKeyRows());
            break;
        case kCategorySwing:
            code = ReadMotion(false);
            break;
        case kCategoryWheel:
            code = ReadMotion(true);
            break;
        case kCategoryDpi:
            code = ReadRow(m_dpi, DpiRows());
            break;
        case kCategoryFire:
            code = {kTypeFire, static_cast<uint8_t>(ReadNumber(m_fireInterval)),
                    static_cast<uint8_t>(ReadNumber(m_fireCount))};
            break;
        case kCategoryKeyboard:
            code = ReadKeyboardCode();
            break;
        case kCategoryMedia:
            code = ReadRow(m_media, MediaRows());
            break;
        case kCategorySystem:
            code = ReadRow(m_system, SystemRows());
            break;
        case kCategoryMacro:
            code = ReadMacroCode();
            break;
        case kCategoryGunKey:
            // The gun key item's index becomes the code's first parameter; no selection keeps the
            // current code.
            code = Selection(m_gunKey) < 0
                       ? m_entry.code
                       : AssignmentCode{kTypeGunKey, static_cast<uint8_t>(Selection(m_gunKey)), 0};
            break;
        case kCategoryShortcut:
            code = ReadRow(m_shortcut, ShortcutRows());
            break;
        default:
            break;
    }
    // ReadCode stores as well as returns, so m_entry.code holds the last code read; OnKeyCaptured
    // relies on this.
    m_entry.code = code;
    return m_entry;
}

// A list without a selection keeps the code the key has.
AssignmentCode CKeySetControlUI::ReadRow(DuiLib::CComboUI* combo,
                                         std::span<const NamedCode> rows) const {
    const int row = Selection(combo);
    // An index past the table, which a list with more items than rows could give, also keeps the
    // current code.
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return m_entry.code;
    }
    return rows[static_cast<std::size_t>(row)].code;
}

AssignmentCode CKeySetControlUI::ReadMotion(bool wheel) const {
    DuiLib::CEditUI* const* edits = wheel ? m_wheel : m_swing;
    // Values are cut to their bit widths: a delay of 17 becomes 1, and a count of 130 becomes 2.
    const int number = ReadNumber(edits[0]);
    const int delay = ReadNumber(edits[1]) & 0x0F;
    const int speed = ReadNumber(edits[2]) & 0x0F;
    // No direction chosen counts as the first.
    const bool reverse = Selection(wheel ? m_wheelDirection : m_swingDirection) == 1;
    int param2 = number & 0x7F;
    if (reverse) {
        // A reversed wheel stores 128 minus the count, with the direction bit set: a count of 5
        // gives 123 | 0x80 = 0xFB, which ShowMotion turns back into 5. A reversed swing only sets
        // the bit, so 5 gives 0x85.
        param2 = wheel ? (128 - (number & 0x7F)) | kDirectionBit : param2 | kDirectionBit;
    }
    return {wheel ? kTypeWheel : kTypeSwing, static_cast<uint8_t>(delay << 4 | speed),
            static_cast<uint8_t>(param2)};
}

AssignmentCode CKeySetControlUI::ReadKeyboardCode() const {
    // Starts from the stored code so that the key's usage byte, which the text field cannot hold,
    // is kept.
    AssignmentCode code = m_entry.code;
    code.type = kTypeKeyboard;
    const int modifier = GetModifier();
    // Options 1 to 4 become the bits 0x01, 0x02, 0x04 and 0x08; options 0 and -1 give no modifier
    // bits.
    code.param1 = modifier >= 1 && modifier <= 4 ? static_cast<uint8_t>(1 << (modifier - 1)) : 0;
    // An empty key field means no key, so the usage is cleared.
    if (m_keyText == nullptr || m_keyText->GetText().empty()) {
        code.param2 = 0;
    }
    return code;
}

AssignmentCode CKeySetControlUI::ReadMacroCode() const {
    const int count = m_macro != nullptr ? m_macro->GetCount() : 0;
    int macro = Selection(m_macro);
    // A selection past the list's items counts as none, which keeps the current code.
    if (macro >= count) {
        macro = -1;
    }
    if (macro < 0) {
        return m_entry.code;
    }
    const int repeat = Selection(m_macroRepeat);
    // The count item gives a type 0x71 code carrying the count field's number; any other repeat
    // item is stored as its own index, and no selection is stored as 0.
    if (repeat == kMacroRepeatCountItem) {
        return {kTypeMacroCount, static_cast<uint8_t>(macro),
                static_cast<uint8_t>(ReadNumber(m_macroCount))};
    }
    return {kTypeMacro, static_cast<uint8_t>(macro), static_cast<uint8_t>(repeat < 0 ? 0 : repeat)};
}

void CKeySetControlUI::OnCategoryChosen() {
    const int category = m_function != nullptr
                             ? CategoryOf(m_function->GetItemAt(m_function->GetCurSel()))
                             : kCategoryNone;
    // kCategoryNone skips the tab change and leaves the last page shown.
    if (m_tabs != nullptr && category >= 0) {
        m_tabs->SelectItem(category, false);
    }
    // Choosing the keyboard empties the key field and every modifier option, so a ReadCode right
    // after gives {0x20, 0, 0} until a key is captured.
    if (category == kCategoryKeyboard) {
        SetKeyText(nullptr);
        SelectModifier(-1);
    }
}

void CKeySetControlUI::OnRepeatChosen() {
    if (m_macroCountLayout != nullptr) {
        m_macroCountLayout->SetVisible(Selection(m_macroRepeat) == kMacroRepeatCountItem);
    }
}

bool CKeySetControlUI::OnKeyCaptured(uint32_t scanCode, uint32_t flags) {
    // The extended flag tells apart keys that share a scan code. A scan code with no row, or a row
    // that is not a keyboard key, is refused with false.
    const int row = FindKeyByScanCode(scanCode, (flags & platform::kKeyFlagExtended) != 0);
    if (row < 0 || KeyboardKeyTable()[row].code.type != kTypeKeyboard) {
        return false;
    }
    const AssignmentCode& key = KeyboardKeyTable()[row].code;
    // A modifier key on its own selects its option and becomes a modifier-only code, with the
    // row's first parameter as its bit; any key chosen before is dropped.
    if (row < kModifierRows) {
        SelectModifier(ModifierOptionOfRow(row));
        ReadCode();
        SetKeyText(nullptr);
        m_entry.code = {kTypeKeyboard, key.param1, 0};
        return true;
    }
    uint8_t modifier = 0;
    // With no modifier option chosen, the key counts as plain and option 0 is set; otherwise
    // ReadCode turns the chosen option into the modifier bits.
    if (GetModifier() < 0) {
        SelectModifier(0);
    } else {
        modifier = ReadCode().code.param1;
    }
    SetKeyText(KeyboardKeyTable()[row].nameKey);
    // The usage comes from the row's code, so the captured key is stored even though the field
    // only shows its translated name.
    m_entry.code = {kTypeKeyboard, modifier, key.param2};
    return true;
}

}  // namespace lighting
