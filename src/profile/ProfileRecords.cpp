/*
 * Converts the lighting and audio-lighting records to and from the packed words the pages pass.
 * Each 32-bit word holds four record bytes, with the first byte at the lowest position. That makes
 * ToWords and FromWords exact inverses, field by field. colorTypeFlags travels as it is, outside
 * the words.
 */
#include "profile/ProfileRecords.h"

namespace profile {
namespace {

// Little-endian order: Pack(1, 2, 3, 4) gives 0x04030201.
uint32_t Pack(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
    return static_cast<uint32_t>(b0) | static_cast<uint32_t>(b1) << 8 |
           static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b3) << 24;
}

// Index 0 is the lowest byte, so Byte(0x04030201, 2) is 3; the cast drops the higher bytes.
uint8_t Byte(uint32_t word, int index) {
    return static_cast<uint8_t>(word >> (8 * index));
}

}  // namespace

LightWords ToWords(const LightInfo& info) {
    LightWords words;
    words.w1 = Pack(info.selectItem, info.light, info.speed, info.fx);
    words.w2 = Pack(info.multiColor, info.red, info.green, info.blue);
    words.w3 = Pack(info.reserved8, info.reserved9, info.reserved10, info.zzccLedMode);
    // Both operands are promoted to int before the shift, so oldLedmode is not shifted out. The
    // result is at most 0xFFFF and fits the 16-bit word.
    words.w4 = static_cast<uint16_t>(info.customGroup | info.oldLedmode << 8);
    return words;
}

LightInfo FromWords(const LightWords& words) {
    LightInfo info;
    info.selectItem = Byte(words.w1, 0);
    info.light = Byte(words.w1, 1);
    info.speed = Byte(words.w1, 2);
    info.fx = Byte(words.w1, 3);
    info.multiColor = Byte(words.w2, 0);
    info.red = Byte(words.w2, 1);
    info.green = Byte(words.w2, 2);
    info.blue = Byte(words.w2, 3);
    info.reserved8 = Byte(words.w3, 0);
    info.reserved9 = Byte(words.w3, 1);
    info.reserved10 = Byte(words.w3, 2);
    info.zzccLedMode = Byte(words.w3, 3);
    info.customGroup = Byte(words.w4, 0);
    info.oldLedmode = Byte(words.w4, 1);
    return info;
}

AudioLightWords ToWords(const AudioLightInfo& info) {
    AudioLightWords words;
    words.w1 = Pack(info.audioMode, info.bkColorR, info.bkColorG, info.bkColorB);
    words.w2 = Pack(info.fgColorR, info.fgColorG, info.fgColorB, info.sevenColorFlags);
    words.colourType = info.colorTypeFlags;
    return words;
}

AudioLightInfo FromWords(const AudioLightWords& words) {
    AudioLightInfo info;
    info.audioMode = Byte(words.w1, 0);
    info.bkColorR = Byte(words.w1, 1);
    info.bkColorG = Byte(words.w1, 2);
    info.bkColorB = Byte(words.w1, 3);
    info.fgColorR = Byte(words.w2, 0);
    info.fgColorG = Byte(words.w2, 1);
    info.fgColorB = Byte(words.w2, 2);
    info.sevenColorFlags = Byte(words.w2, 3);
    info.colorTypeFlags = words.colourType;
    return info;
}

}  // namespace profile
