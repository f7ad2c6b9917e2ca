/*
 * Builds the controller that the lighting server offers for a device session, and turns a client's
 * input back into the device's terms. DescribeDevice picks the kind's row and puts Direct first,
 * then each visible device mode. It records in ownModes which device mode each controller mode
 * stands for. Keyboards get a 6 by 23 matrix zone and named LEDs from the keyboard tables; other
 * devices get one strip zone. SdkModeOf, FrameOfColours and LightingOfMode depend on that ownModes
 * order and on the LED order set here, and the session's frame is read only under its FrameLock.
 */
#include "app/SdkControllers.h"

#include <algorithm>

#include "devices/DeviceTypes.h"
#include "devices/KeyboardPositions.h"
#include "devices/KeyboardSession.h"
#include "lighting/KeyCodeTables.h"
#include "lighting/LightSections.h"
#include "profile/DefaultKeyCodes.h"

namespace app {
namespace {

// Top of the speed and brightness scales offered to clients; LightingOfMode cuts larger client
// values down to it.
constexpr uint32_t kLevelMax = 4;
// The keyboard's matrix: its six rows of keys over the picture's 23 columns.
constexpr uint32_t kMatrixRows = 6;
constexpr uint32_t kMatrixColumns = 23;

// One device kind's controller type, controller name and zone name.
struct KindRow {
    int kind;
    int32_t type;
    const char* name;
    const char* zone;
};
const KindRow kKinds[] = {
    {devices::kDeviceKeyboard, sdk::kTypeKeyboard, "Zentor Keyboard", "Keyboard"},
    {devices::kDeviceMouse, sdk::kTypeMouse, "Zentor Mouse", "Mouse"},
    {devices::kDeviceMousePad, sdk::kTypeMousemat, "Zentor Mouse Pad", "Mouse Pad"},
    {devices::kDeviceHeadset, sdk::kTypeHeadset, "Zentor Headset", "Headset"},
};

const KindRow& RowOf(int kind) {
    for (const KindRow& row : kKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    // Any kind not in kKinds gets kKinds[2], the mouse pad row.
    return kKinds[2];
}

// A key with no English text is shown as the key itself.
std::string English(const EnglishTexts& english, const std::string& key) {
    auto it = english.find(key);
    return it == english.end() ? key : it->second;
}

uint32_t ColourOf(devices::LedColor c) {
    return sdk::Rgb(c.R, c.G, c.B);
}

// Takes the red, green and blue bytes of a protocol colour; the fourth field is always 255 here.
devices::LedColor LedOf(uint32_t c) {
    return {sdk::Red(c), sdk::Green(c), sdk::Blue(c), 255};
}

// Controller mode 0, in which clients colour each LED themselves.
sdk::Mode DirectMode() {
    sdk::Mode mode;
    mode.name = "Direct";
    mode.value = kSdkDirectMode;
    mode.flags = sdk::kModeHasPerLedColour;
    mode.colourMode = sdk::kColourPerLed;
    return mode;
}

// Offers device mode index with only the settings its light sections have, each seeded from the
// current lighting; value carries the device's mode index, and speed and brightness run from 0
// (speedMin stays 0) to kLevelMax.
sdk::Mode OwnMode(int kind, int index, const std::string& name, const profile::LightInfo& light) {
    const lighting::LightSections sections = lighting::SectionsFor(kind, index);
    sdk::Mode mode;
    mode.name = name;
    mode.value = index;
    if (sections.speed) {
        mode.flags |= sdk::kModeHasSpeed;
        mode.speedMax = kLevelMax;
        mode.speed = light.speed;
    }
    if (sections.brightness) {
        mode.flags |= sdk::kModeHasBrightness;
        mode.brightnessMax = kLevelMax;
        mode.brightness = light.light;
    }
    if (sections.direction) {
        mode.flags |= sdk::kModeHasDirectionLR;
        // Any nonzero fx is shown as direction 1.
        mode.direction = light.fx != 0 ? 1 : 0;
    }
    if (sections.colour) {
        mode.flags |= sdk::kModeHasModeColour;
        mode.coloursMin = 1;
        mode.coloursMax = 1;
        mode.colours = {sdk::Rgb(light.red, light.green, light.blue)};
        mode.colourMode = sdk::kColourModeSpecific;
    }
    if (sections.seven) {
        mode.flags |= sdk::kModeHasRandomColour;
        // A mode with the seven-colour section but no single colour can only show random; one with
        // both shows random only while multiColor is set, else it keeps the specific colour set
        // above.
        if (light.multiColor != 0 || !sections.colour) {
            mode.colourMode = sdk::kColourRandom;
        }
    }
    return mode;
}

// The keyboard's LEDs are the LEDs of its frame as it streams them: LED k
// named after the first key position it lights.
void DescribeKeyboard(const devices::KeyboardTables& tables, const EnglishTexts& english,
                      sdk::Controller& c) {
    // Every LED first gets a generic name, "Key: LED 1" for LED 0, so LEDs that no key position
    // names keep it.
    const int n = tables.KeyCount();
    c.leds.assign(static_cast<std::size_t>(n), {});
    for (int k = 0; k < n; ++k) {
        c.leds[static_cast<std::size_t>(k)] = {"Key: LED " + std::to_string(k + 1),
                                               static_cast<uint32_t>(k)};
    }
    // Walks positions from last to first so that, when several positions share an LED, the lowest
    // position's name is written last and stays.
    for (int p = devices::kKeyPositions - 1; p >= 0; --p) {
        const uint8_t led = tables.ledMap[static_cast<std::size_t>(p)];
        const int row = lighting::FindKeyByCode(profile::KeyboardDefaultCode(p));
        // Positions without an LED, LEDs past the key count and codes missing from the key table
        // keep the generic name.
        if (led != devices::kNoKey && led < n && row >= 0) {
            c.leds[led].name =
                "Key: " +
                English(english,
                        lighting::KeyboardKeyTable()[static_cast<std::size_t>(row)].nameKey);
        }
    }
    sdk::Zone zone;
    zone.name = "Keyboard";
    zone.type = sdk::kZoneMatrix;
    zone.ledCount = static_cast<uint32_t>(n);
    zone.matrixHeight = kMatrixRows;
    zone.matrixWidth = kMatrixColumns;
    // Cells start as kNoLed, so gaps in the picture have no LED.
    zone.matrix.assign(kMatrixRows * kMatrixColumns, sdk::kNoLed);
    for (uint32_t column = 0; column < kMatrixColumns; ++column) {
        for (uint32_t row = 0; row < kMatrixRows; ++row) {
            // kColumnLists gives, for each column, the key position in each row; cell (row,
            // column) sits at row * 23 + column, so row 2, column 5 is cell 51.
            const uint8_t position = devices::kColumnLists[column][row];
            if (position < devices::kKeyPositions && tables.ledMap[position] < n) {
                zone.matrix[row * kMatrixColumns + column] = tables.ledMap[position];
            }
        }
    }
    c.zones = {zone};
}

// LEDs are numbered in stream order; one LED makes a single zone, more make a linear one.
void DescribeStrip(int count, const char* zoneName, sdk::Controller& c) {
    for (int i = 0; i < count; ++i) {
        c.leds.push_back({"LED " + std::to_string(i + 1), static_cast<uint32_t>(i)});
    }
    sdk::Zone zone;
    zone.name = zoneName;
    zone.type = count == 1 ? sdk::kZoneSingle : sdk::kZoneLinear;
    zone.ledCount = static_cast<uint32_t>(count);
    c.zones = {zone};
}

// The colours the device shows now, LED by LED: the keyboard's LED k as the
// first key position it lights shows it.
std::vector<uint32_t> ColoursOfFrame(devices::DeviceSession& session, std::size_t ledCount) {
    // LEDs the frame does not reach stay 0 (black).
    std::vector<uint32_t> colours(ledCount, 0);
    // For a keyboard the frame is indexed by key position and ledMap turns a position into its
    // LED; other devices stream LED by LED.
    auto* keyboard = dynamic_cast<devices::KeyboardSession*>(&session);
    const devices::KeyboardTables tables =
        keyboard != nullptr ? keyboard->Tables() : devices::KeyboardTables{};
    auto lock = session.FrameLock();
    const std::vector<devices::LedColor>& frame = session.LEDs();
    // Walks backward so that an LED lit by several positions takes the colour of the lowest one.
    for (std::size_t i = frame.size(); i-- > 0;) {
        const std::size_t led = keyboard == nullptr        ? i
                                : i < tables.ledMap.size() ? tables.ledMap[i]
                                                           : devices::kNoKey;
        if (led < ledCount) {
            colours[led] = ColourOf(frame[i]);
        }
    }
    return colours;
}

}  // namespace

// Fills the controller in the order clients see it: identity strings, Direct, visible own modes,
// zone and LEDs, then the current colours and active mode. For example, lightModeVisible {true,
// false, true} gives ownModes {0, 2} and the controller modes Direct, mode 0 and mode 2.
SdkDevice DescribeDevice(devices::DeviceSession& session, const EnglishTexts& english) {
    const KindRow& row = RowOf(session.Kind());
    SdkDevice device;
    sdk::Controller& c = device.controller;
    c.type = row.type;
    c.name = row.name;
    c.vendor = "Zentor";
    c.description = "Driven by the Zentor Keyboard program";
    c.version = "";
    c.serial = "";
    c.location = session.IsWireless() ? "receiver" : "cable";
    const profile::LightInfo light = session.Lighting();
    const devices::SessionNames names = session.Names();
    c.modes.push_back(DirectMode());
    // Modes without a visibility entry count as hidden.
    for (std::size_t i = 0; i < names.lightModes.size(); ++i) {
        if (i < names.lightModeVisible.size() && names.lightModeVisible[i]) {
            device.ownModes.push_back(static_cast<int>(i));
            c.modes.push_back(OwnMode(session.Kind(), static_cast<int>(i),
                                      English(english, names.lightModes[i]), light));
        }
    }
    if (auto* keyboard = dynamic_cast<devices::KeyboardSession*>(&session)) {
        DescribeKeyboard(keyboard->Tables(), english, c);
    } else {
        DescribeStrip(session.LedCount(), row.zone, c);
    }
    // Must come after the LED description, since the colours are sized to c.leds.
    c.colours = ColoursOfFrame(session, c.leds.size());
    // A device mode that is hidden shows as Direct.
    c.activeMode = SdkModeOf(device, light.selectItem);
    return device;
}

// Example: with ownModes {0, 2}, device mode 2 sits at position 1 and so is controller mode 2;
// device mode 1 is not listed and gives Direct (0).
int SdkModeOf(const SdkDevice& device, int ownMode) {
    auto it = std::find(device.ownModes.begin(), device.ownModes.end(), ownMode);
    return it == device.ownModes.end() ? kSdkDirectMode
                                       : static_cast<int>(it - device.ownModes.begin()) + 1;
}

// Copies the current frame under the lock and works on the copy, so LEDs the client leaves out
// keep what the device shows now.
std::vector<devices::LedColor> FrameOfColours(devices::DeviceSession& session,
                                              const std::vector<uint32_t>& colours) {
    std::vector<devices::LedColor> frame;
    {
        auto lock = session.FrameLock();
        frame = session.LEDs();
    }
    if (auto* keyboard = dynamic_cast<devices::KeyboardSession*>(&session)) {
        // Every key position lit by LED k takes its colour.
        const devices::KeyboardTables tables = keyboard->Tables();
        // Positions whose LED index is past the client's colours turn black.
        for (std::size_t p = 0; p < frame.size() && p < tables.ledMap.size(); ++p) {
            const uint8_t led = tables.ledMap[p];
            frame[p] = led < colours.size() ? LedOf(colours[led]) : devices::LedColor{0, 0, 0, 255};
        }
        return frame;
    }
    // Client colours beyond the frame are ignored; frame LEDs past the client's colours keep their
    // colour.
    for (std::size_t i = 0; i < frame.size() && i < colours.size(); ++i) {
        frame[i] = LedOf(colours[i]);
    }
    return frame;
}

profile::LightInfo LightingOfMode(const SdkDevice& device, int k, const sdk::Mode& mode,
                                  uint32_t version, profile::LightInfo base) {
    // Direct (0) and indices past the own modes leave the lighting as it is.
    if (k < 1 || k > static_cast<int>(device.ownModes.size())) {
        return base;
    }
    // Which settings apply comes from the mode as offered, not from the client's flags, so a
    // client cannot set a setting the mode lacks.
    const sdk::Mode& offered = device.controller.modes[static_cast<std::size_t>(k)];
    base.selectItem = static_cast<uint8_t>(device.ownModes[static_cast<std::size_t>(k - 1)]);
    if ((offered.flags & sdk::kModeHasSpeed) != 0) {
        // Example: a client speed of 9 is stored as 4.
        base.speed = static_cast<uint8_t>(std::min(mode.speed, kLevelMax));
    }
    // Mode blocks before protocol 3 carry no brightness, so there it is left alone.
    if ((offered.flags & sdk::kModeHasBrightness) != 0 && version >= 3) {
        base.light = static_cast<uint8_t>(std::min(mode.brightness, kLevelMax));
    }
    if ((offered.flags & sdk::kModeHasDirectionLR) != 0) {
        base.fx = mode.direction != 0 ? 1 : 0;
    }
    if ((offered.flags & sdk::kModeHasRandomColour) != 0) {
        base.multiColor = mode.colourMode == sdk::kColourRandom ? 1 : 0;
    }
    // Only the first colour is used; an empty list keeps the old colour.
    if ((offered.flags & sdk::kModeHasModeColour) != 0 && !mode.colours.empty()) {
        base.red = sdk::Red(mode.colours[0]);
        base.green = sdk::Green(mode.colours[0]);
        base.blue = sdk::Blue(mode.colours[0]);
    }
    return base;
}

}  // namespace app
