// Which generator runs a lighting mode, per device kind: the keyboard's modes
// 1 to 30, the mouse's 0 to 9 and the mouse pad's and headset's 0 to 8, each
// with its frame tick table, the seed a new mode starts from and how its
// frame behaves once nothing more happens. Modes without an entry run the
// user's effect sequence.
#pragma once

#include <array>
#include <cstdint>

#include "devices/LightState.h"

namespace devices {

using LightGenerator = void (*)(LightState&);

// How a mode's frame goes on changing: always (a wave), not at all until its
// settings or its input change (a static colour), at the blink toggles only,
// or while the keys its input lit are fading.
enum class ModeMotion : uint8_t { kAnimated, kStatic, kBlinking, kReactive };

struct LightMode {
    // Null: the effect sequence player runs on every pass.
    LightGenerator run = nullptr;
    const std::array<uint8_t, 5>* ticks = nullptr;
    // What a new mode starts from after the reset; null: the colour indexes
    // are seeded.
    LightGenerator seed = nullptr;
    ModeMotion motion = ModeMotion::kAnimated;
};

// A device's kind as its record may give it (by receiver: 9 keyboard, 6
// mouse) to the page kind whose modes it has; anything else not a mouse or a
// keyboard runs the pad's table.
constexpr int kKeyboardByReceiver = 9;
constexpr int kMouseByReceiver = 6;
int LightKindOf(int kind);

LightMode FindLightMode(int kind, int mode);

// Worker passes per tick of the pass counter: the keyboard and the mouse
// count a tick every second pass (a pass lasts 1 ms), the mouse pad and the
// headset every pass.
int PassesPerTick(int kind);

// The keyboard's modes the host renders and streams to the keyboard.
constexpr int kKeyboardAudioMode = 29;
constexpr int kKeyboardAudioGroupMode = 30;
constexpr int kKeyboardCustomColourMode = 20;
inline bool IsHostRenderedMode(int kind, int mode) {
    return kind == kDeviceKeyboard &&
           (mode == kKeyboardAudioMode || mode == kKeyboardAudioGroupMode);
}

}  // namespace devices
