// The mouse's DPI scale: slider units to the DPI shown and typed DPI back to
// units, for the sensors the page tells apart, at the limits, and without a
// scale (the tables were not read).
#include <gtest/gtest.h>

#include "devices/MouseDpi.h"

namespace {

using devices::DpiOfUnits;
using devices::DpiScale;
using devices::UnitsOfDpi;

struct ScaleCase {
    const char* name;
    DpiScale scale;
    int units;
    int dpi;
};

// A plain sensor, a plain sensor with a minimum, and the two-range sensor
// (past unit 48 every unit adds 200).
constexpr DpiScale kPlain{3389, 50, 520, 50};
constexpr DpiScale kPlainNoMinimum{3395, 100, 260, 0};
constexpr DpiScale kTwoRange{13093, 100, 150, 100};

TEST(MouseDpiTest, UnitsShowTheirDpiAndTheDpiComesBackAsTheSameUnit) {
    const ScaleCase cases[] = {
        {"plain, unit 0 is the minimum", kPlain, 0, 50},
        {"plain, unit 7", kPlain, 7, 400},
        {"plain, the largest unit", kPlain, 520, 26050},
        {"plain without minimum, unit 1", kPlainNoMinimum, 1, 100},
        {"plain without minimum, the largest unit", kPlainNoMinimum, 260, 26000},
        {"two ranges, unit 0", kTwoRange, 0, 100},
        {"two ranges, last unit of the low range", kTwoRange, 48, 4900},
        {"two ranges, first unit of the high range", kTwoRange, 49, 5100},
        {"two ranges, the largest unit", kTwoRange, 150, 4900 + 102 * 200},
        {"another sensor code with step 100 has one range", {13094, 100, 150, 100}, 49, 5000},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DpiOfUnits(c.scale, c.units), c.dpi);
        EXPECT_EQ(UnitsOfDpi(c.scale, c.dpi), c.units);
    }
}

TEST(MouseDpiTest, TypedValuesSnapDownWithinTheSensorsRange) {
    const ScaleCase cases[] = {
        {"below the minimum takes unit 0", kPlain, 0, 10},
        {"between two units takes the lower", kPlain, 7, 449},
        {"beyond the largest unit takes it", kPlain, 520, 90000},
        {"nothing typed takes unit 0", kPlainNoMinimum, 0, 0},
        {"two ranges, 5000 between 4900 and 5100 takes 48", kTwoRange, 48, 5000},
        {"two ranges, 5099 takes 48", kTwoRange, 48, 5099},
        {"two ranges, 5100 takes 49", kTwoRange, 49, 5100},
        {"two ranges, 5299 takes 49", kTwoRange, 49, 5299},
        {"two ranges, beyond the sensor takes its largest unit", kTwoRange, 150, 60000},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnitsOfDpi(c.scale, c.dpi), c.units);
    }
}

// Whatever is typed, a larger value never gives a smaller unit, and the unit
// taken never shows more than was typed (above the minimum).
TEST(MouseDpiTest, TypedValuesGiveUnitsInTheOrderOfTheValues) {
    for (const DpiScale& scale : {kPlain, kPlainNoMinimum, kTwoRange}) {
        SCOPED_TRACE(scale.sensor);
        int previous = 0;
        for (int dpi = 0; dpi <= 40000; dpi += 10) {
            const int units = *UnitsOfDpi(scale, dpi);
            EXPECT_GE(units, previous) << dpi;
            EXPECT_LE(units, scale.sliderMax) << dpi;
            if (dpi >= scale.minimum) {
                EXPECT_LE(*DpiOfUnits(scale, units), dpi) << dpi;
            }
            previous = units;
        }
    }
}

TEST(MouseDpiTest, WithoutAStepNothingIsConverted) {
    const DpiScale unread{13093, 0, 150, 100};
    EXPECT_FALSE(DpiOfUnits(unread, 10).has_value());
    EXPECT_FALSE(UnitsOfDpi(unread, 800).has_value());
    EXPECT_FALSE(DpiOfUnits(DpiScale{}, 0).has_value());
}

TEST(MouseDpiTest, UnitsOutsideTheSliderShowTheNearestEnd) {
    EXPECT_EQ(DpiOfUnits(kPlain, -3), 50);
    EXPECT_EQ(DpiOfUnits(kPlain, 9999), 26050);
}

TEST(MouseDpiTest, TypedTextIsReadAsItsLeadingDigits) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"1600", 1600},
        {"  800", 800},
        {"1200dpi", 1200},
        {"-400", 0},
        {"99999999999999999999", 1000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(devices::ParseTypedDpi(c.text), c.value) << '"' << c.text << '"';
    }
}

}  // namespace
