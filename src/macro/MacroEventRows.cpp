// The event list of the macro editor: its rows, and moving, deleting and
// inserting events.
#include <algorithm>

#include "macro/MacroControlUI.h"
#include "uilib/EditUI.h"
#include "uilib/LabelUI.h"
#include "uilib/ListContainerElementUI.h"
#include "uilib/ListUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace macro {
namespace {

// Row and pause-edit sizes in pixels; the edit is centred by a top padding of (30 - 25) / 2 = 2.
constexpr int kRowHeight = 30;
constexpr int kDelayEditHeight = 25;
constexpr int kDelayEditWidth = 70;
constexpr int kNameWidth = 110;
constexpr int kStateWidth = 60;
constexpr uint32_t kDelayEditColor = 0xFF444444;

// How the labels of a row look by style name.
struct RowStyle {
    const char* name;
    uint32_t textColor;
};
constexpr RowStyle kStyles[] = {
    {"macro_label_keyboard_style", 0xFFE8E8E8}, {"macro_label_mouse_style", 0xFF18C8FF},
    {"macro_label_down_style", 0xFF5AD17A},     {"macro_label_up_style", 0xFFE0A050},
    {"macro_label_text_style", 0xFF9AA0A8},
};

// Stores the style name as user data; a name not in kStyles leaves the color unchanged.
void ApplyStyle(DuiLib::CLabelUI* label, const char* style) {
    label->SetUserData(style);
    for (const RowStyle& row : kStyles) {
        if (std::string(row.name) == style) {
            label->SetTextColor(row.textColor);
        }
    }
}

// For mouse-button rows, button must equal the event's code; for move rows, down must match the
// direction.
struct MouseName {
    int type;
    int button;  // 0: any
    bool down;
    const char* nameKey;
};
constexpr MouseName kMouseNames[] = {
    {kEventMouseButton, 0x01, false, "mouse_key_left"},
    {kEventMouseButton, 0x02, false, "mouse_key_right"},
    {kEventMouseButton, 0x04, false, "mouse_key_middle"},
    {kEventMouseButton, 0x10, false, "mouse_key_forward"},
    {kEventMouseButton, 0x08, false, "mouse_key_back"},
    {kEventMoveX, 0, true, "mouse_move_to_left_text"},
    {kEventMoveX, 0, false, "mouse_move_to_right_text"},
    {kEventMoveY, 0, true, "mouse_move_to_up_text"},
    {kEventMoveY, 0, false, "mouse_move_to_down_text"},
};

// The first matching row wins. No match gives an empty key, and ShowRow then shows the raw code:
// type 1 with button 0x20 shows "32".
std::string MouseNameKey(const MacroEvent& event) {
    for (const MouseName& row : kMouseNames) {
        if (row.type != event.type) {
            continue;
        }
        if (row.type == kEventMouseButton ? row.button == event.button : row.down == event.down) {
            return row.nameKey;
        }
    }
    return {};
}

// Kinds 9 and 10 are named by the key table; all others by kMouseNames.
bool IsKey(const MacroEvent& event) {
    return event.type == kEventKey || event.type == kEventModifier;
}

bool IsMove(const MacroEvent& event) {
    return event.type == kEventMoveX || event.type == kEventMoveY;
}

}  // namespace

// The children are, in order, name, state and pause edit; ShowRow and ReadTypedDelays find them at
// positions 0, 1 and 2.
DuiLib::CControlUI* CMacroControlUI::MakeRow(const MacroEvent& event) const {
    auto* row = new DuiLib::CListContainerElementUI();
    row->SetName("macro_action");
    row->SetFixedHeight(kRowHeight);
    row->SetContextMenuUsed(true);
    auto* name = new DuiLib::CLabelUI();
    name->SetFixedWidth(kNameWidth);
    auto* state = new DuiLib::CLabelUI();
    state->SetFixedWidth(kStateWidth);
    // Presses on the labels are the row's: they select and activate it.
    name->SetMouseEnabled(false);
    state->SetMouseEnabled(false);
    auto* delay = new DuiLib::CEditUI();
    delay->SetName("macro_delay");
    delay->SetFixedWidth(kDelayEditWidth);
    delay->SetFixedHeight(kDelayEditHeight);
    delay->SetPadding({0, (kRowHeight - kDelayEditHeight) / 2, 0, 0});
    delay->SetBkColor(kDelayEditColor);
    // Six digits can exceed 65535; DelayFromText holds the value when it is read back.
    delay->SetMaxChar(6);
    delay->SetNumberOnly(true);
    ApplyStyle(delay, "macro_label_text_style");
    row->Add(name);
    row->Add(state);
    row->Add(delay);
    ShowRow(row, event);
    return row;
}

void CMacroControlUI::ShowRow(DuiLib::CControlUI* row, const MacroEvent& event) const {
    auto* container = dynamic_cast<DuiLib::CContainerUI*>(row);
    // A row without its three children is left as it is.
    if (container == nullptr || container->GetCount() < 3) {
        return;
    }
    auto* name = static_cast<DuiLib::CLabelUI*>(container->GetItemAt(0));
    auto* state = static_cast<DuiLib::CLabelUI*>(container->GetItemAt(1));
    const DuiLib::CResourceManager& texts = DuiLib::CResourceManager::GetInstance();
    // Key events are named through the key table (none without one); all others through the mouse
    // table.
    const std::string nameKey =
        IsKey(event)
            ? (m_keys != nullptr ? m_keys->KeyName(event.type, event.button) : std::string())
            : MouseNameKey(event);
    ApplyStyle(name, IsKey(event) ? "macro_label_keyboard_style" : "macro_label_mouse_style");
    // An empty key shows the code number, so an unnamed key 200 shows "200".
    name->SetText(nameKey.empty() ? std::to_string(event.button) : texts.Translate(nameKey));
    // Moves show their distance, kinds 2 and 3 an empty state, and everything else press or
    // release.
    if (IsMove(event)) {
        ApplyStyle(state, "macro_label_text_style");
        state->SetText(std::to_string(event.button));
    } else if (event.type == 2 || event.type == 3) {
        ApplyStyle(state, "macro_label_text_style");
        state->SetText({});
    } else {
        ApplyStyle(state, event.down ? "macro_label_down_style" : "macro_label_up_style");
        state->SetText(texts.Translate(event.down ? "macro_state_down" : "macro_state_up"));
    }
    // Overwrites the pause edit with the stored delay, so callers read the typed pauses first.
    container->GetItemAt(2)->SetText(std::to_string(event.delay));
}

void CMacroControlUI::ShowRowsAgain() {
    DuiLib::CListUI* list = ActionList();
    if (list == nullptr) {
        return;
    }
    // Typed pauses are saved before the redraw, so they survive the language change.
    ReadTypedDelays();
    // Limited by both counts, so a list and vector out of step are never indexed past either end.
    const int count = std::min(list->GetCount(), static_cast<int>(m_events.size()));
    for (int i = 0; i < count; ++i) {
        ShowRow(list->GetItemAt(i), m_events[static_cast<size_t>(i)]);
    }
}

void CMacroControlUI::InsertRow(int index) {
    if (DuiLib::CListUI* list = ActionList()) {
        // The row is built from m_events[index], so the event must already be in the vector.
        list->AddAt(MakeRow(m_events[static_cast<size_t>(index)]), index);
    }
}

void CMacroControlUI::ReadTypedDelays() {
    DuiLib::CListUI* list = ActionList();
    if (list == nullptr) {
        return;
    }
    const int count = std::min(list->GetCount(), static_cast<int>(m_events.size()));
    for (int i = 0; i < count; ++i) {
        auto* row = dynamic_cast<DuiLib::CContainerUI*>(list->GetItemAt(i));
        if (row == nullptr || row->GetCount() < 3) {
            continue;
        }
        DuiLib::CControlUI* edit = row->GetItemAt(2);
        // An empty edit becomes 0 and "99999" becomes 65535, and the edit is rewritten to match.
        const uint32_t delay = DelayFromText(edit->GetText());
        m_events[static_cast<size_t>(i)].delay = delay;
        // An empty or too large pause shows what is kept.
        if (edit->GetText() != std::to_string(delay)) {
            edit->SetText(std::to_string(delay));
        }
    }
}

int CMacroControlUI::SelectedEvent() const {
    DuiLib::CListUI* list = ActionList();
    const int selected = list != nullptr ? list->GetCurSel() : -1;
    // A selection past the event count counts as none.
    return selected < static_cast<int>(m_events.size()) ? selected : -1;
}

void CMacroControlUI::SelectEvent(int index) {
    if (DuiLib::CListUI* list = ActionList()) {
        if (index < 0) {
            // A negative index clears the current selection.
            list->UnSelectItem(list->GetCurSel());
        } else {
            list->SelectItem(index, false, false);
        }
    }
}

void CMacroControlUI::ScrollTo(int index) {
    DuiLib::CListUI* list = ActionList();
    if (list != nullptr && index >= 0 && index < list->GetCount()) {
        list->EnsureVisible(index);
    }
}

void CMacroControlUI::MoveEvent(EventMove move) {
    const int from = SelectedEvent();
    const int last = static_cast<int>(m_events.size()) - 1;
    // No selection, top or up from the first row, or bottom or down from the last: nothing
    // changes.
    if (from < 0 || ((move == EventMove::kTop || move == EventMove::kUp) && from == 0) ||
        ((move == EventMove::kBottom || move == EventMove::kDown) && from == last)) {
        return;
    }
    // The moved row is rebuilt from m_events, so the typed pauses are read before rows are
    // removed.
    ReadTypedDelays();
    int to = 0;
    switch (move) {
        case EventMove::kTop:
            to = 0;
            break;
        case EventMove::kBottom:
            to = last;
            break;
        case EventMove::kUp:
            to = from - 1;
            break;
        case EventMove::kDown:
            to = from + 1;
            break;
    }
    // The event is copied before the erase; with 5 events, kBottom from row 1 gives to = 4, the
    // end of the shortened vector.
    const MacroEvent event = m_events[static_cast<size_t>(from)];
    m_events.erase(m_events.begin() + from);
    m_events.insert(m_events.begin() + to, event);
    if (DuiLib::CListUI* list = ActionList()) {
        // The list mirrors the vector: the row is removed, then rebuilt at to.
        list->RemoveAt(from);
    }
    InsertRow(to);
    SelectEvent(to);
    // Up from row 10 makes row 15 visible, down from 10 makes row 17 visible, top and bottom make
    // the new row visible; each is held at the last row.
    const int visible = move == EventMove::kUp     ? from + 5
                        : move == EventMove::kDown ? from + 7
                                                   : to;
    ScrollTo(std::min(visible, last));
}

void CMacroControlUI::DeleteEvent() {
    const int selected = SelectedEvent();
    if (selected < 0) {
        return;
    }
    ReadTypedDelays();
    // The event and its row are removed; no new selection is set here.
    m_events.erase(m_events.begin() + selected);
    if (DuiLib::CListUI* list = ActionList()) {
        list->RemoveAt(selected);
    }
}

void CMacroControlUI::DeleteAllEvents() {
    // Every row goes, so no typed pauses need reading.
    m_events.clear();
    if (DuiLib::CListUI* list = ActionList()) {
        list->RemoveAll();
    }
}

void CMacroControlUI::InsertEvent(const MacroEvent& event) {
    ReadTypedDelays();
    // No selection counts as row 0: with 3 events and none selected the event goes at 1; with row
    // 2 selected, at 3; with no events, at 0.
    const int selected = std::max(SelectedEvent(), 0);
    const int at = m_events.empty() ? 0 : selected + 1;
    m_events.insert(m_events.begin() + at, event);
    InsertRow(at);
    SelectEvent(at);
    ScrollTo(at);
}

void CMacroControlUI::InsertMouseButton(int button, bool down) {
    // An inserted mouse button takes the fixed pause as its delay.
    InsertEvent({down, kEventMouseButton, button, m_fixedDelay});
}

void CMacroControlUI::InsertMove(int type, bool down, const std::string& edit) {
    DuiLib::CControlUI* field = Child(edit);
    const std::string text = field != nullptr ? field->GetText() : std::string();
    long long typed = 0;
    for (char c : text) {
        // Reading stops at a non-digit or once the value exceeds 255, so long text cannot
        // overflow: "300" reads 300 and is clamped to 255, "12x" reads 12, and "" reads 0.
        if (c < '0' || c > '9' || typed > kMaxMoveDistance) {
            break;
        }
        typed = typed * 10 + (c - '0');
    }
    const int distance = ClampMoveDistance(typed);
    // The field is rewritten to show the distance that was kept.
    if (field != nullptr && text != std::to_string(distance)) {
        field->SetText(std::to_string(distance));
    }
    InsertEvent({down, type, distance, m_fixedDelay});
}

}  // namespace macro
