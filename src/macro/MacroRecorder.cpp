/*
 * Turns captured mouse messages into macro events, drops repeated keys and buttons, and puts each
 * kept event into a macro's event list according to the hook mode. Start resets the state a
 * recording keeps. AcceptKey and AcceptMouse filter repeats before Place inserts or replaces a
 * row. Only Place reads the clock, through Pause, and it also sets the pause of the row just
 * before the new one.
 */
#include "macro/MacroRecorder.h"

#include <algorithm>

namespace macro {
namespace {

// Hook modes as Place compares them; Place drops the event for any other value.
constexpr int kAppend = 4;
constexpr int kBefore = 8;
constexpr int kAfter = 16;
constexpr int kReplace = 32;
// Upper bound for every measured pause and for the fixed delay, so a long gap between two events
// is held at this value.
constexpr uint32_t kMaxPause = 65535;

}  // namespace

std::optional<MacroEvent> MouseButtonEvent(uint32_t message, uint32_t mouseData) {
    MacroEvent event;
    event.type = kEventMouseButton;
    switch (message) {
        case 0x201:
        case 0x202:
            event.button = 0x01;
            break;
        case 0x204:
        case 0x205:
            event.button = 0x02;
            break;
        case 0x207:
        case 0x208:
            event.button = 0x04;
            break;
        case 0x20B:
        case 0x20C: {
            // The two X-button messages are told apart by the high word of mouseData: 1 gives
            // button 0x08, 2 gives 0x10, and any other value drops the message.
            const uint32_t x = mouseData >> 16;
            if (x != 1 && x != 2) {
                return std::nullopt;
            }
            event.button = x == 2 ? 0x10 : 0x08;
            break;
        }
        default:
            return std::nullopt;
    }
    // The first message of each case pair counts as a press; its partner is a release of the same
    // button.
    event.down = message == 0x201 || message == 0x204 || message == 0x207 || message == 0x20B;
    return event;
}

void MacroRecorder::Start(RecordTime time, uint32_t fixedDelay, uint32_t now) {
    m_time = time;
    // A fixed delay above the bound is cut down to it, so 70000 becomes 65535.
    m_fixedDelay = std::min(fixedDelay, kMaxPause);
    m_lastTick = now;
    m_recorded = false;
    m_lastKey.reset();
    m_lastMouse.reset();
}

bool MacroRecorder::AcceptKey(bool press, uint32_t scanCode, bool extended) {
    const std::pair<uint32_t, bool> key{scanCode, extended};
    if (press) {
        // A press is dropped only when it matches the scan code and extended flag of the last kept
        // press. A press of another key replaces it, so after holding A and tapping B, a repeated
        // A passes again.
        if (m_lastKey == key) {
            return false;
        }
        m_lastKey = key;
    } else if (m_lastKey == key) {
        // Only the release of the remembered key clears it; other releases pass without changing
        // it.
        m_lastKey.reset();
    }
    return true;
}

bool MacroRecorder::AcceptMouse(uint32_t message, const MacroEvent& event) {
    const std::pair<uint32_t, int> mouse{message, event.button};
    // The message and the button are compared together, so a press followed by its release both
    // pass, but two identical messages in a row do not. Only Start clears this.
    if (m_lastMouse == mouse) {
        return false;
    }
    m_lastMouse = mouse;
    return true;
}

uint32_t MacroRecorder::Pause(uint32_t now) {
    if (m_time == RecordTime::kFixed) {
        return m_fixedDelay;
    }
    if (m_time == RecordTime::kZero) {
        return 0;
    }
    // The subtraction is unsigned, so a tick counter that wraps around still gives the elapsed
    // ticks.
    const uint32_t pause = now - m_lastTick;
    m_lastTick = now;
    return std::min(pause, kMaxPause);
}

uint32_t MacroRecorder::NewRowDelay() const {
    return m_time == RecordTime::kFixed ? m_fixedDelay : 0;
}

RecordedPlace MacroRecorder::Place(int hookMode, std::vector<MacroEvent>& events, int selected,
                                   MacroEvent event, uint32_t now) {
    const int count = static_cast<int>(events.size());
    const bool hasSelection = selected >= 0 && selected < count;
    RecordedPlace place;
    // Replace changes only the type and button of the selected row and keeps its delay. With no
    // valid selection nothing changes and row stays -1.
    if (hookMode == kReplace) {
        if (hasSelection) {
            MacroEvent& row = events[static_cast<size_t>(selected)];
            row.type = event.type;
            row.button = event.button;
            place.row = place.selected = selected;
        }
        return place;
    }
    // The event is dropped when the list is full, when a before or after mode has no valid
    // selection, or when the mode is unknown.
    if (count >= kMaxEventsPerMacro || (hookMode != kAppend && !hasSelection) ||
        (hookMode != kAppend && hookMode != kBefore && hookMode != kAfter)) {
        return place;
    }
    int at = count;
    int before = count - 1;
    // With 5 rows and row 2 selected: Before inserts at 2, puts the pause on row 1 and moves the
    // selection to 3, which is the old row. After inserts at 3, puts the pause on row 2 and
    // selects the new row. Append inserts at 5 and puts the pause on row 4.
    if (hookMode == kBefore) {
        at = selected;
        before = selected - 1;
        place.selected = selected + 1;
    } else if (hookMode == kAfter) {
        at = selected + 1;
        before = selected;
        place.selected = at;
    } else {
        place.selected = at;
    }
    // A row inserted at the top has no row before it, so its delay is 0. Otherwise its delay is
    // the fixed delay (or 0) until the next event overwrites it with a pause.
    event.delay = before < 0 ? 0 : NewRowDelay();
    // The clock moves on at every event, the first of a recording too, so
    // each pause is the time between two events.
    const uint32_t pause = Pause(now);
    // The first event of a recording sets no earlier row's pause, because that pause would count
    // from Start rather than from an event.
    if (m_recorded && before >= 0) {
        events[static_cast<size_t>(before)].delay = pause;
        place.pauseRow = before;
    }
    events.insert(events.begin() + at, event);
    place.row = at;
    m_recorded = true;
    return place;
}

}  // namespace macro
