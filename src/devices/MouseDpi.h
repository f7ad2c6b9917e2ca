// The mouse's DPI scale: how a stage's slider unit becomes the DPI shown on
// the page, and how a DPI the user types becomes a slider unit. The scale
// comes from the mouse's device information (sensor code, DPI per unit, the
// largest unit and the DPI of unit 0). One sensor has a two-range scale: past
// unit 48 every unit adds 200 DPI.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace devices {

struct DpiScale {
    uint16_t sensor = 0;
    uint8_t step = 0;  // DPI per slider unit; 0 while the mouse has not told it
    uint16_t sliderMax = 0;
    uint16_t minimum = 0;

    // Without a step nothing can be converted (the tables were not read).
    bool Known() const { return step != 0; }
};

// The sensor with the two-range scale, the last unit of its low range and
// the DPI each unit above adds.
constexpr uint16_t kTwoRangeSensor = 13093;
constexpr int kTwoRangeLowUnits = 48;
constexpr int kTwoRangeHighStep = 200;

// The DPI a slider unit stands for; the unit is held within 0..sliderMax.
// Nothing without a step.
std::optional<int> DpiOfUnits(const DpiScale& scale, int units);

// The slider unit of a typed DPI: the largest unit whose DPI is not above
// it, so a value shown comes back as the same unit and a larger value never
// gives a smaller unit. Values below the minimum take unit 0, values beyond
// the largest unit take the largest. Nothing without a step.
std::optional<int> UnitsOfDpi(const DpiScale& scale, int dpi);

// A typed DPI: the leading decimal digits of text (empty or no digits: 0),
// held at a value no sensor reaches so that long input cannot overflow.
int ParseTypedDpi(const std::string& text);

}  // namespace devices
