// What a recording does with each captured key or mouse button: which event
// it is, whether it is a repeat to drop, where it goes in the macro's event
// list by the recording's kind (append, before or after the selected event,
// or in place of its key) and which pause the event before it gets.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "macro/MacroEvent.h"

namespace macro {

// How the pauses of a recording are taken.
enum class RecordTime { kMeasured = 1, kFixed = 2, kZero = 3 };

// The event of a mouse button message (0x201..0x20C; the X buttons by the
// high word of the mouse data: 1 back, 2 forward); none for anything else.
std::optional<MacroEvent> MouseButtonEvent(uint32_t message, uint32_t mouseData);

// The place of a recorded event in the list.
struct RecordedPlace {
    int row = -1;       // the row inserted or replaced; -1 when dropped
    int pauseRow = -1;  // the row whose pause was set, or -1
    int selected = -1;  // the row selected afterwards
};

class MacroRecorder {
public:
    // A recording starts: its time rule, the fixed pause, and the tick now.
    // Earlier recordings leave nothing behind, so the first event of this
    // one does not set the pause of an event recorded before.
    void Start(RecordTime time, uint32_t fixedDelay, uint32_t now);
    bool Recorded() const { return m_recorded; }
    RecordTime Time() const { return m_time; }

    // Auto-repeat: a press of the key pressed last is dropped until its
    // release.
    bool AcceptKey(bool press, uint32_t scanCode, bool extended);
    // The same mouse message for the same button twice in a row is dropped.
    bool AcceptMouse(uint32_t message, const MacroEvent& event);

    // Puts `event` into `events` for hook mode 4 (append), 8 (before the
    // selected row), 16 (after it) or 32 (its key replaced); at most
    // kMaxEvents rows.
    RecordedPlace Place(int hookMode, std::vector<MacroEvent>& events, int selected,
                        MacroEvent event, uint32_t now);

private:
    uint32_t Pause(uint32_t now);
    uint32_t NewRowDelay() const;

    RecordTime m_time = RecordTime::kMeasured;
    uint32_t m_fixedDelay = 50;
    uint32_t m_lastTick = 0;
    bool m_recorded = false;
    std::optional<std::pair<uint32_t, bool>> m_lastKey;
    std::optional<std::pair<uint32_t, int>> m_lastMouse;
};

}  // namespace macro
