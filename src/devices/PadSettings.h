// The mouse pad's settings: the lighting state block the pad keeps for each
// profile slot, 25 bytes apart in its parameter memory (byte 0 of slot 0 is
// the active slot; the 26 bytes read of a slot end with byte 0 of the next).
// Bytes 1-8 are the lighting (mode code, brightness, speed reversed,
// direction, multi-colour flag, red, green, blue); bytes 9-20 belong to the
// pad's firmware and go back to it as they were read. The headset keeps its
// lighting in the same shape.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "profile/ProfileRecords.h"

namespace devices {

constexpr int kPadBlockWritten = 21;
constexpr int kPadBlockRead = 26;
constexpr int kPadSlotStride = 25;
constexpr int kPadSlotCount = 16;
// The firmware's own bytes of the block: 9 to 20.
constexpr int kPadTailStart = 9;
constexpr int kPadTailBytes = kPadBlockWritten - kPadTailStart;

using PadBlock = std::array<uint8_t, kPadBlockWritten>;
using PadBlockRead = std::array<uint8_t, kPadBlockRead>;
using PadTail = std::array<uint8_t, kPadTailBytes>;

// The block to write as slot's: byte 0 is slot (slot 0's byte 0 is the
// active slot, so the slot written becomes the one the pad shows), the mode
// index as its device code (an index beyond modeCodes as itself), the speed
// reversed, and tail as bytes 9-20.
PadBlock EncodePadBlock(const profile::LightInfo& light, const PadTail& tail,
                        const std::vector<int>& modeCodes, uint8_t slot);

// The lighting and the firmware's bytes of a block the pad sent, into light
// (its other fields kept) and tail. A mode code the list lacks is taken as
// the mode index itself; brightness and speed are held to 0..4.
void DecodePadBlock(const PadBlockRead& block, const std::vector<int>& modeCodes,
                    profile::LightInfo& light, PadTail& tail);

}  // namespace devices
