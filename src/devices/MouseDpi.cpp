/*
 * Converts between slider units and DPI for the scale the mouse reports, with a coarser second
 * range above unit 48 for the two-range sensor, and reads a typed DPI from text.
 */
#include "devices/MouseDpi.h"

#include <algorithm>

namespace devices {
namespace {

constexpr int kTypedDpiCeiling = 1000000;

bool TwoRange(const DpiScale& scale) {
    return scale.sensor == kTwoRangeSensor;
}

}  // namespace

// Example on a two-range scale with step 50 and minimum 100: unit 50 gives 50 × 48 + 2 × 200 + 100
// = 2900.
std::optional<int> DpiOfUnits(const DpiScale& scale, int units) {
    if (!scale.Known()) {
        return std::nullopt;
    }
    const int u = std::clamp(units, 0, static_cast<int>(scale.sliderMax));
    if (TwoRange(scale) && u > kTwoRangeLowUnits) {
        return scale.step * kTwoRangeLowUnits + (u - kTwoRangeLowUnits) * kTwoRangeHighStep +
               scale.minimum;
    }
    return u * scale.step + scale.minimum;
}

// Integer division rounds down. On the same scale, 2999 DPI gives v = 2899, which is above 2400,
// so the unit is 48 + 499 / 200 = 50.
std::optional<int> UnitsOfDpi(const DpiScale& scale, int dpi) {
    if (!scale.Known()) {
        return std::nullopt;
    }
    const int v = std::max(dpi, static_cast<int>(scale.minimum)) - scale.minimum;
    int units = v / scale.step;
    if (TwoRange(scale)) {
        const int lowTop = scale.step * kTwoRangeLowUnits;
        if (v > lowTop) {
            units = kTwoRangeLowUnits + (v - lowTop) / kTwoRangeHighStep;
        }
    }
    return std::min(units, static_cast<int>(scale.sliderMax));
}

// Leading spaces are skipped and the first non-digit ends the number; capping after each digit
// keeps value × 10 within int.
int ParseTypedDpi(const std::string& text) {
    int value = 0;
    const std::size_t first = text.find_first_not_of(' ');
    for (char c : text.substr(first == std::string::npos ? text.size() : first)) {
        if (c < '0' || c > '9') {
            break;
        }
        value = std::min(value * 10 + (c - '0'), kTypedDpiCeiling);
    }
    return value;
}

}  // namespace devices
