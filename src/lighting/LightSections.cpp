/*
 * Maps a device kind and a mode position to the editor sections that mode uses. Each mode picks
 * one row of seven enable flags, either a named row shared by several modes or an inline one.
 * FromRow copies that row into a LightSections whose other fields keep their defaults. A few
 * keyboard modes then change colourLayout, speedShown, subModeShown, customShown, audioShown or
 * colourTab. Only keyboard results carry direction texts, so mouse and pad results keep them null.
 * SectionsFor is the one entry point: kind 1 goes to the keyboard table, 2 to the mouse table and
 * any other kind to the pad table.
 */
#include "lighting/LightSections.h"

namespace lighting {
namespace {

// The seven enable flags of a row, in the order of the struct.
struct Row {
    // The named rows and the inline rows in Keyboard are brace-initialised by position, so
    // reordering these members would silently reassign the flags of every row.
    bool seven, colour, palette, brightness, speed, direction, same;
};

constexpr Row kFull{true, true, true, true, true, true, false};
constexpr Row kFullSame{true, true, true, true, true, true, true};
constexpr Row kNoColourSame{false, false, false, true, true, false, true};
constexpr Row kColourNoDirSame{true, true, true, true, true, false, true};
constexpr Row kColourNoDir{true, true, true, true, true, false, false};
constexpr Row kPlainColourSame{false, true, true, true, false, false, true};
constexpr Row kNoColour{false, false, false, true, true, false, false};
constexpr Row kOffSame{false, false, false, false, false, false, true};
// kOff is what any mode a table does not list gets: all seven sections disabled, while effect and
// colourLayout stay true from the defaults.
constexpr Row kOff{false, false, false, false, false, false, false};

// Copies only the seven flags; effect, colourLayout, speedShown and the other fields keep the
// defaults of LightSections.
LightSections FromRow(const Row& r) {
    LightSections s;
    s.seven = r.seven;
    s.colour = r.colour;
    s.palette = r.palette;
    s.brightness = r.brightness;
    s.speed = r.speed;
    s.direction = r.direction;
    s.sameMode = r.same;
    return s;
}

void Directions(LightSections& s, const char* left, const char* right) {
    s.leftText = left;
    s.rightText = right;
}

// Cases that end in return set their own direction texts; cases that break, default included, get
// the right-to-left and left-to-right texts below. For example, mode 12 enables brightness, speed
// and direction and labels the options down-to-up and up-to-down.
LightSections Keyboard(int mode) {
    LightSections s;
    switch (mode) {
        case 1:
        case 2:
            s = FromRow(kFull);
            break;
        case 3:
        case 24:
            s = FromRow(kFull);
            Directions(s, "light_set_clockwise_text", "light_set_anticlockwise_text");
            return s;
        case 4:
            s = FromRow(kNoColourSame);
            s.colourLayout = false;
            break;
        case 5:
        case 23:
            s = FromRow(kColourNoDirSame);
            break;
        case 6:
            s = FromRow({true, true, true, true, false, false, true});
            break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 13:
        case 14:
        case 15:
        case 22:
        case 25:
            s = FromRow(kColourNoDir);
            break;
        case 11:
        case 26:
            s = FromRow(kNoColour);
            s.colourLayout = false;
            break;
        case 12:
            s = FromRow({false, false, false, true, true, true, false});
            Directions(s, "light_set_down_to_up_text", "light_set_up_to_down_text");
            return s;
        case 16:
            s = FromRow({true, true, true, true, false, false, false});
            break;
        case 17:
            s = FromRow(kNoColour);
            // Speed stays enabled from kNoColour but is hidden, and the sub-mode selector is shown
            // instead.
            s.speedShown = false;
            s.subModeShown = true;
            s.colourLayout = false;
            break;
        case 18:
            s = FromRow({false, false, false, true, false, true, false});
            s.colourLayout = false;
            Directions(s, "light_set_outside_to_inside_text", "light_set_inside_to_outside_text");
            return s;
        case 20:
            s = FromRow({false, true, true, true, false, false, false});
            s.customShown = true;
            s.speedShown = false;
            break;
        case 21:
            s = FromRow(kFull);
            Directions(s, "light_set_up_to_down_text", "light_set_down_to_up_text");
            return s;
        case 27:
            s = FromRow(kNoColour);
            break;
        case 28:
            s = FromRow(kOffSame);
            break;
        case 29:
            s = FromRow({true, true, true, true, false, true, false});
            s.speedShown = false;
            // The audio section is shown and the colour tab switches to the audio colour controls.
            s.audioShown = true;
            s.colourTab = 1;
            break;
        case 30:
            s = FromRow({false, false, false, true, false, false, false});
            s.colourLayout = false;
            break;
        // Unlisted keyboard modes, such as 0 and 19, get every section disabled.
        default:
            s = FromRow(kOff);
            break;
    }
    Directions(s, "light_set_right_to_left_text", "light_set_left_to_right_text");
    return s;
}

LightSections Mouse(int mode) {
    switch (mode) {
        case 0:
        case 5:
            return FromRow(kFull);
        case 1:
            return FromRow(kNoColourSame);
        case 2:
        case 4:
        case 6:
            return FromRow(kColourNoDirSame);
        case 3:
            // For example, mode 3 enables colour, palette, brightness and same-mode, and leaves
            // speed off.
            return FromRow(kPlainColourSame);
        case 7:
        case 8:
            return FromRow(kNoColour);
        case 9:
            return FromRow(kOffSame);
        default:
            return FromRow(kOff);
    }
}

// The mouse pad and the headset.
LightSections Pad(int mode) {
    // Modes 5, 6 and 7 are not listed and fall to kOff; mode 8 offers only same-mode.
    switch (mode) {
        case 0:
            return FromRow(kFull);
        case 1:
            return FromRow(kNoColourSame);
        case 2:
        case 4:
            return FromRow(kColourNoDirSame);
        case 3:
            return FromRow(kPlainColourSame);
        case 8:
            return FromRow(kOffSame);
        default:
            return FromRow(kOff);
    }
}

}  // namespace

// Any kind other than 1 or 2, including 0 or a negative value, uses the pad table.
LightSections SectionsFor(int kind, int mode) {
    switch (kind) {
        case 1:
            return Keyboard(mode);
        case 2:
            return Mouse(mode);
        default:
            return Pad(mode);
    }
}

}  // namespace lighting
