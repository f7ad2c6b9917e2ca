// Where recorded events go and which pauses they get: append, before and
// after the selected event, replacing its key; measured, fixed and zero
// pauses; repeats dropped; the 4000-event cap.
#include <gtest/gtest.h>

#include <vector>

#include "macro/MacroRecorder.h"

namespace {

using macro::MacroEvent;
using macro::MacroRecorder;
using macro::RecordTime;

// kA and kB differ only in button (4 and 5). Both start with delay 0, so any pause seen afterwards
// was set by the recorder.
constexpr MacroEvent kA{true, 10, 4, 0};
constexpr MacroEvent kB{true, 10, 5, 0};

// Up takes its argument by value and returns the same event as a release.
MacroEvent Up(MacroEvent e) {
    e.down = false;
    return e;
}

std::vector<uint32_t> Delays(const std::vector<MacroEvent>& events) {
    std::vector<uint32_t> delays;
    for (const MacroEvent& e : events) {
        delays.push_back(e.delay);
    }
    return delays;
}

// Events arrive at times 1100, 3100, 3130 and 203130. Under kMeasured each event's pause is the
// gap to the next one: 2000, 30, then 200000 held at 65535. The last event keeps 0. kFixed gives
// every event the fixed pause of 30.
TEST(MacroRecorderTest, AppendedEventsTakeTheirPausesByTheTimeRule) {
    struct Case {
        RecordTime time;
        std::vector<uint32_t> delays;
    };
    // Events at 100, 2100, 2130 and 70000 ms after the start at 1000.
    const std::vector<Case> cases = {
        {RecordTime::kMeasured, {2000, 30, 65535, 0}},
        {RecordTime::kFixed, {30, 30, 30, 30}},
        {RecordTime::kZero, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        MacroRecorder recorder;
        recorder.Start(c.time, 30, 1000);
        std::vector<MacroEvent> events;
        uint32_t now = 1100;
        for (uint32_t step : {0u, 2000u, 30u, 200000u}) {
            now += step;
            // Mode 4 appends: the returned row and the new selection are both the last index of
            // events.
            const macro::RecordedPlace place = recorder.Place(4, events, -1, kA, now);
            EXPECT_EQ(place.row, static_cast<int>(events.size()) - 1);
            EXPECT_EQ(place.selected, place.row);
        }
        // The first event of a recording into an empty macro pauses 0 until
        // the next sets its pause.
        std::vector<uint32_t> expected = c.delays;
        EXPECT_EQ(Delays(events), expected) << static_cast<int>(c.time);
    }
}

// The first recording sets kB's pause to 800 - 500 = 300 and leaves its release at 0. A new Start
// does not measure from that release to kA at 9000, so the release stays 0, and the events from
// before both recordings keep 77 and 88.
TEST(MacroRecorderTest, ALaterRecordingLeavesTheEarlierEventsAlone) {
    MacroRecorder recorder;
    std::vector<MacroEvent> events = {{true, 10, 4, 77}, {false, 10, 4, 88}};
    recorder.Start(RecordTime::kMeasured, 50, 0);
    recorder.Place(4, events, -1, kB, 500);
    recorder.Place(4, events, -1, Up(kB), 800);
    recorder.Start(RecordTime::kMeasured, 50, 5000);
    recorder.Place(4, events, -1, kA, 9000);
    EXPECT_EQ(Delays(events), (std::vector<uint32_t>{77, 88, 300, 0, 0}));
}

// Mode 8 inserts before the selection, and the selection moves down with the old event. Mode 16
// inserts after it and selects the new one. Mode 32 replaces the selected event. A selection of -1
// or past the end, or mode 2, changes nothing and returns -1.
TEST(MacroRecorderTest, BeforeAfterAndReplaceFollowTheSelection) {
    const std::vector<MacroEvent> start = {
        {true, 10, 4, 10}, {false, 10, 4, 20}, {true, 10, 6, 30}};
    struct Case {
        int mode;
        int selected;
        int row;
        int selectedAfter;
        std::vector<int> buttons;
    };
    const std::vector<Case> cases = {
        {8, 1, 1, 2, {4, 5, 4, 6}},  {8, 0, 0, 1, {5, 4, 4, 6}},  {16, 1, 2, 2, {4, 4, 5, 6}},
        {16, 2, 3, 3, {4, 4, 6, 5}}, {32, 1, 1, 1, {4, 5, 6}},    {8, -1, -1, -1, {4, 4, 6}},
        {16, 3, -1, -1, {4, 4, 6}},  {32, -1, -1, -1, {4, 4, 6}}, {2, 0, -1, -1, {4, 4, 6}},
    };
    for (const Case& c : cases) {
        MacroRecorder recorder;
        recorder.Start(RecordTime::kFixed, 40, 0);
        std::vector<MacroEvent> events = start;
        const macro::RecordedPlace place = recorder.Place(c.mode, events, c.selected, kB, 10);
        EXPECT_EQ(place.row, c.row) << c.mode << "/" << c.selected;
        EXPECT_EQ(place.selected, c.selectedAfter) << c.mode << "/" << c.selected;
        std::vector<int> buttons;
        for (const MacroEvent& e : events) {
            buttons.push_back(e.button);
        }
        EXPECT_EQ(buttons, c.buttons) << c.mode << "/" << c.selected;
        if (c.mode == 32 && c.row >= 0) {
            // The replaced event keeps its release and its pause.
            EXPECT_EQ(events[1], (MacroEvent{false, 10, 5, 20}));
        } else if (c.row > 0) {
            // An event inserted at any row but 0 takes the fixed pause of 40, while one inserted
            // at row 0 takes 0.
            EXPECT_EQ(events[static_cast<size_t>(c.row)].delay, 40u);
        } else if (c.row == 0) {
            EXPECT_EQ(events[0].delay, 0u);
        }
    }
}

TEST(MacroRecorderTest, AFullMacroTakesNoMoreEvents) {
    MacroRecorder recorder;
    recorder.Start(RecordTime::kZero, 0, 0);
    // Starting one short of the cap, a single append fills the macro to kMaxEventsPerMacro.
    std::vector<MacroEvent> events(macro::kMaxEventsPerMacro - 1, kA);
    EXPECT_EQ(recorder.Place(4, events, -1, kB, 1).row, macro::kMaxEventsPerMacro - 1);
    for (int mode : {4, 8, 16}) {
        // When the macro is full, append, before and after all return row -1 and add nothing, but
        // replace (mode 32) still works on row 5 because it adds no event.
        EXPECT_EQ(recorder.Place(mode, events, 5, kB, 2).row, -1) << mode;
    }
    EXPECT_EQ(events.size(), static_cast<size_t>(macro::kMaxEventsPerMacro));
    EXPECT_EQ(recorder.Place(32, events, 5, kB, 2).row, 5);
}

TEST(MacroRecorderTest, RepeatsAreDroppedButADifferentButtonIsNot) {
    MacroRecorder recorder;
    recorder.Start(RecordTime::kZero, 0, 0);
    // AcceptKey takes down, scan code and the extended flag. A second press of the same key
    // without a release is dropped as a repeat, while the same scan code with the extended flag
    // counts as a different key.
    EXPECT_TRUE(recorder.AcceptKey(true, 0x1E, false));
    EXPECT_FALSE(recorder.AcceptKey(true, 0x1E, false));  // auto-repeat
    EXPECT_TRUE(recorder.AcceptKey(true, 0x1D, true));    // right Ctrl, not left
    EXPECT_TRUE(recorder.AcceptKey(false, 0x1E, false));
    EXPECT_TRUE(recorder.AcceptKey(true, 0x1E, false));

    // Message numbers follow Windows mouse messages. For 0x20B and 0x20C the X button number sits
    // in the high word of the data: 1 maps to button 0x08 and 2 to 0x10.
    const auto back = macro::MouseButtonEvent(0x20B, 1u << 16);
    const auto forward = macro::MouseButtonEvent(0x20B, 2u << 16);
    ASSERT_TRUE(back && forward);
    EXPECT_EQ(back->button, 0x08);
    EXPECT_EQ(forward->button, 0x10);
    EXPECT_TRUE(recorder.AcceptMouse(0x20B, *back));
    EXPECT_TRUE(recorder.AcceptMouse(0x20B, *forward));
    // Back and forward are separate buttons, so both are accepted once; a second forward press in
    // a row is dropped.
    EXPECT_FALSE(recorder.AcceptMouse(0x20B, *forward));
    const auto leftUp = macro::MouseButtonEvent(0x202, 0);
    ASSERT_TRUE(leftUp);
    EXPECT_TRUE(recorder.AcceptMouse(0x202, *leftUp));
    // Repeats are dropped for releases too: a second left-button release in a row is refused.
    EXPECT_FALSE(recorder.AcceptMouse(0x202, *leftUp));

    struct Case {
        uint32_t message;
        uint32_t data;
        bool known;
        int button;
        bool down;
    };
    // Known messages give a button event. An X message whose high word is 3, the wheel message
    // 0x20A and the move message 0x200 give no value.
    for (const Case& c : std::vector<Case>{{0x201, 0, true, 1, true},
                                           {0x205, 0, true, 2, false},
                                           {0x207, 0, true, 4, true},
                                           {0x20C, 2u << 16, true, 0x10, false},
                                           {0x20C, 3u << 16, false, 0, false},
                                           {0x20A, 0, false, 0, false},
                                           {0x200, 0, false, 0, false}}) {
        const auto event = macro::MouseButtonEvent(c.message, c.data);
        ASSERT_EQ(event.has_value(), c.known) << c.message;
        if (event) {
            EXPECT_EQ(event->button, c.button) << c.message;
            EXPECT_EQ(event->down, c.down) << c.message;
            // Every button event made from a mouse message has type 1.
            EXPECT_EQ(event->type, 1);
        }
    }
}

}  // namespace
