// The mouse's settings: the pointer settings the page keeps beside the
// lighting (the five Windows-style values and the report rate), and the
// settings block the mouse holds for each profile slot, 128 bytes apart:
// lighting, report rate, the current DPI stage, the five DPI stages, the
// screen size and the sensor correction. The page writes 66 bytes of it and
// reads 71.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "profile/ProfileRecords.h"

namespace devices {

constexpr int kMouseBlockWritten = 66;
constexpr int kMouseBlockRead = 71;
constexpr int kMouseSlotStride = 128;
constexpr int kDpiStageCount = 5;
constexpr int kDpiStageBytes = 9;
// Options of the report rate (125, 250, 500, 1000, 2000 Hz).
constexpr int kReportRateOptions = 5;
// The mouse renders modes 0..9 itself; a larger mode index gets mode 0's code.
constexpr int kMouseModeCount = 10;

using MouseBlock = std::array<uint8_t, kMouseBlockWritten>;
using MouseBlockRead = std::array<uint8_t, kMouseBlockRead>;

// The profile's "SystemStages" and "ReportStages" of a mouse.
struct MouseSystem {
    uint16_t doubleClickTime = 0;
    uint16_t mouseSpeed = 0;
    uint16_t pointerPrecision = 0;
    uint16_t scrollPage = 0;
    uint16_t wheelLines = 0;
    uint16_t reportRate = 0;

    static MouseSystem FromWords(const profile::SystemWords& words);
    profile::SystemWords ToWords() const;
    bool operator==(const MouseSystem&) const = default;
};

// The current DPI stage as the page keeps it: 0..4.
int StageIndex(int value);

// What the block is made of besides the lighting.
struct MouseBlockContent {
    profile::LightInfo light;
    int reportRate = 0;
    int currentStage = 0;
    // Up to five stages; the missing ones are written as zeros.
    std::vector<profile::DpiStage> stages;
    uint16_t screenWidth = 0;
    uint16_t screenHeight = 0;
    uint8_t correctMinSq = 0;
    uint8_t correctPixThresh = 0;
};

// The first correction the profile selects, as its two block bytes (minimum
// square, pixel threshold); zeros when none is selected.
void TakeCorrection(const std::vector<profile::CorrectEntry>& corrections,
                    MouseBlockContent& content);

// The block to write: byte 0 is value and byte 59 is flag, as handed to the
// write. modeCodes are the device codes of the mode indexes. The report rate
// and the current stage are held to their ranges.
MouseBlock EncodeMouseBlock(const MouseBlockContent& content, const std::vector<int>& modeCodes,
                            uint8_t value, uint8_t flag);

// Reads the lighting, the report rate and the current stage from a block the
// mouse sent into content. A mode code that names no mode keeps the current
// mode, a report rate beyond the options the current rate; brightness and
// speed are held to 0..4, the stage to 0..4.
void DecodeMouseBlock(const MouseBlockRead& block, const std::vector<int>& modeCodes,
                      MouseBlockContent& content);

}  // namespace devices
