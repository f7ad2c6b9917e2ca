/*
 * Packs and unpacks the mouse's per-slot settings block and the pointer settings' three profile
 * words. EncodeMouseBlock lays the lighting, the report rate, the current stage, up to five 9-byte
 * stage records, the flag, the screen size and the correction into a zeroed 66-byte array.
 * DecodeMouseBlock takes back only the lighting, the report rate and the current stage. In both
 * directions mode indexes and device codes are matched through modeCodes, and 16-bit values are
 * little-endian.
 */
#include "devices/MouseSettings.h"

#include <algorithm>

#include "devices/KeyboardSettings.h"

namespace devices {
namespace {

// Block offsets.
enum : int {
    kByteMode = 1,
    kByteReportRate = 11,
    kByteStage = 12,
    kByteStages = 14,
    kByteFlag = 59,
    kByteScreenWidth = 60,
    kByteScreenHeight = 62,
    kByteCorrectMinSq = 64,
    kByteCorrectPixThresh = 65,
};

// Low byte first: 800 (0x0320) becomes 0x20, 0x03.
void Put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// A mode of 10 or more falls back to index 0, so mode 12 writes modeCodes[0]; an index past the
// end of the list is written as the index itself.
uint8_t ModeCode(int mode, const std::vector<int>& modeCodes) {
    const int index = mode < kMouseModeCount ? mode : 0;
    if (index < static_cast<int>(modeCodes.size())) {
        return static_cast<uint8_t>(modeCodes[static_cast<std::size_t>(index)]);
    }
    return static_cast<uint8_t>(index);
}

}  // namespace

// Each 32-bit word carries two values, the low half first: a = 0x000A01F4 gives doubleClickTime
// 500 and mouseSpeed 10. ToWords packs them back the same way.
MouseSystem MouseSystem::FromWords(const profile::SystemWords& words) {
    MouseSystem s;
    s.doubleClickTime = static_cast<uint16_t>(words.a);
    s.mouseSpeed = static_cast<uint16_t>(words.a >> 16);
    s.pointerPrecision = static_cast<uint16_t>(words.b);
    s.scrollPage = static_cast<uint16_t>(words.b >> 16);
    s.wheelLines = static_cast<uint16_t>(words.c);
    s.reportRate = static_cast<uint16_t>(words.c >> 16);
    return s;
}

profile::SystemWords MouseSystem::ToWords() const {
    return {static_cast<uint32_t>(doubleClickTime) | static_cast<uint32_t>(mouseSpeed) << 16,
            static_cast<uint32_t>(pointerPrecision) | static_cast<uint32_t>(scrollPage) << 16,
            static_cast<uint32_t>(wheelLines) | static_cast<uint32_t>(reportRate) << 16};
}

// For example, 7 becomes 4 and -1 becomes 0.
int StageIndex(int value) {
    return std::clamp(value, 0, kDpiStageCount - 1);
}

void TakeCorrection(const std::vector<profile::CorrectEntry>& corrections,
                    MouseBlockContent& content) {
    // Cleared first, so a list with no selected entry, or an empty list, leaves both bytes zero.
    content.correctMinSq = 0;
    content.correctPixThresh = 0;
    for (const profile::CorrectEntry& entry : corrections) {
        if (entry.correctSelect != 0) {
            content.correctMinSq = entry.correctMinSq;
            content.correctPixThresh = entry.correctPixThresh;
            return;
        }
    }
}

MouseBlock EncodeMouseBlock(const MouseBlockContent& content, const std::vector<int>& modeCodes,
                            uint8_t value, uint8_t flag) {
    MouseBlock block{};
    const profile::LightInfo& light = content.light;
    block[0] = value;
    block[kByteMode] = ModeCode(light.selectItem, modeCodes);
    PutLightBytes(light, block.data());
    block[kByteReportRate] =
        static_cast<uint8_t>(OptionIndex(content.reportRate, kReportRateOptions));
    block[kByteStage] = static_cast<uint8_t>(StageIndex(content.currentStage));
    // Stages past the fifth are dropped. Missing ones stay zero because block was
    // value-initialised.
    const int stages = std::min<int>(static_cast<int>(content.stages.size()), kDpiStageCount);
    for (int i = 0; i < stages; ++i) {
        const profile::DpiStage& stage = content.stages[static_cast<std::size_t>(i)];
        // Stage i starts at 14 + 9i, so stage 4 fills bytes 50 to 58 and ends just before the flag
        // at 59.
        uint8_t* at = block.data() + kByteStages + i * kDpiStageBytes;
        at[0] = stage.stageActive;
        at[1] = stage.stageXY;
        Put16(at + 2, stage.stageDPIX);
        Put16(at + 4, stage.stageDPIY);
        at[6] = stage.stageColorR;
        at[7] = stage.stageColorG;
        at[8] = stage.stageColorB;
    }
    block[kByteFlag] = flag;
    Put16(block.data() + kByteScreenWidth, content.screenWidth);
    Put16(block.data() + kByteScreenHeight, content.screenHeight);
    block[kByteCorrectMinSq] = content.correctMinSq;
    block[kByteCorrectPixThresh] = content.correctPixThresh;
    return block;
}

void DecodeMouseBlock(const MouseBlockRead& block, const std::vector<int>& modeCodes,
                      MouseBlockContent& content) {
    profile::LightInfo& light = content.light;
    const uint8_t code = block[kByteMode];
    // A code found in the list gives its position. Otherwise a code below 10 is taken as the index
    // itself, and any other code leaves selectItem unchanged.
    auto it = std::find(modeCodes.begin(), modeCodes.end(), code);
    if (it != modeCodes.end()) {
        light.selectItem = static_cast<uint8_t>(it - modeCodes.begin());
    } else if (code < kMouseModeCount) {
        light.selectItem = code;
    }
    TakeLightBytes(block.data(), light);
    // A stored rate of 5 or more names no option and keeps the rate content already had.
    if (block[kByteReportRate] < kReportRateOptions) {
        content.reportRate = block[kByteReportRate];
    }
    content.currentStage = StageIndex(block[kByteStage]);
}

}  // namespace devices
