// Recording into the macro editor: the captured keys and mouse buttons
// become events of the event list while a recording runs.
#include "macro/MacroControlUI.h"
#include "uilib/ListUI.h"
#include "uilib/PaintManagerUI.h"

namespace macro {
namespace {

// The list scrolls to the selection this many milliseconds after an event is placed; DoEvent kills
// the timer on its first tick.
constexpr unsigned kScrollDelayMs = 50;
// The left button's press and release messages as the hook passes them in message.
constexpr uint32_t kLeftDown = 0x201;
constexpr uint32_t kLeftUp = 0x202;

}  // namespace

void CMacroControlUI::BeginRecording(RecordTime time, int hookMode, uint32_t now) {
    // Only fixed-time recording reads the fixed pause edit; the typed pauses of existing rows are
    // always stored before the list changes.
    if (time == RecordTime::kFixed) {
        ReadFixedDelay();
    }
    ReadTypedDelays();
    m_recorder.Start(time, m_fixedDelay, now);
    m_hookMode = hookMode;
    m_recording = true;
    // Disables the lists and edits and swaps the start button for the stop button until
    // EndRecording.
    SetEditingEnabled(false);
}

void CMacroControlUI::EndRecording() {
    // Kills a pending scroll so it cannot fire after the recording has ended.
    if (m_pManager != nullptr) {
        m_pManager->KillTimer(this, kScrollTimer);
    }
    m_recording = false;
    m_hookMode = 0;
    SetEditingEnabled(true);
}

bool CMacroControlUI::Place(MacroEvent event, uint32_t now) {
    // The recorder chooses where the event goes from the hook mode and the selection; a negative
    // row means it was refused.
    const RecordedPlace place = m_recorder.Place(m_hookMode, m_events, SelectedEvent(), event, now);
    if (place.row < 0) {
        return false;
    }
    DuiLib::CListUI* list = ActionList();
    if (list != nullptr) {
        // Fewer rows than events means the recorder inserted an event, so a row is added;
        // otherwise it changed the event at place.row, and that row is redrawn.
        if (list->GetCount() < static_cast<int>(m_events.size())) {
            InsertRow(place.row);
        } else {
            ShowRow(list->GetItemAt(place.row), m_events[static_cast<size_t>(place.row)]);
        }
        // A second changed row, named by pauseRow, is redrawn too.
        if (place.pauseRow >= 0) {
            ShowRow(list->GetItemAt(place.pauseRow), m_events[static_cast<size_t>(place.pauseRow)]);
        }
    }
    SelectEvent(place.selected);
    if (m_pManager != nullptr) {
        m_pManager->SetTimer(this, kScrollTimer, kScrollDelayMs);
    }
    return true;
}

bool CMacroControlUI::RecordKey(bool press, uint32_t scanCode, bool extended, uint32_t now) {
    // The recorder filters first; then the key table must know the scan code, or nothing is
    // placed.
    if (!m_recording || !m_recorder.AcceptKey(press, scanCode, extended)) {
        return false;
    }
    MacroEvent event;
    event.down = press;
    if (m_keys == nullptr || !m_keys->KeyOfScanCode(scanCode, extended, event.type, event.button)) {
        return false;
    }
    return Place(event, now);
}

bool CMacroControlUI::RecordMouse(uint32_t message, uint32_t mouseData, bool onStopButton,
                                  uint32_t now) {
    if (!m_recording) {
        return false;
    }
    // An empty result means the message is not one the editor records.
    const std::optional<MacroEvent> event = MouseButtonEvent(message, mouseData);
    if (!event || !m_recorder.AcceptMouse(message, *event)) {
        return false;
    }
    // Pressing stop is not part of the macro.
    if ((message == kLeftDown || message == kLeftUp) && onStopButton) {
        return false;
    }
    return Place(*event, now);
}

}  // namespace macro
