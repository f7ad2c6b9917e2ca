// The keyboard picture's position lists that the keyboard's lighting effects
// walk, each a list of key positions with 170 (or 255) for no key: the path
// over the tenkeyless block, the snake order, the diagonal bands, the column
// lists with their start phases, the sparkles' picks into the path, the
// falling pattern and the scripted effect's steps and pairs.
#pragma once

#include <array>
#include <cstdint>

namespace devices {

constexpr int kPathLength = 87;
constexpr int kSnakeLength = 170;

extern const std::array<uint8_t, kPathLength> kPath;
extern const std::array<uint8_t, kSnakeLength> kSnakeOrder;
extern const std::array<std::array<uint8_t, 12>, 12> kDiagonalBands;
extern const std::array<std::array<uint8_t, 7>, 23> kColumnLists;
extern const std::array<std::array<uint8_t, 7>, 23> kColumnStartPhases;
extern const std::array<uint8_t, 104> kRandomPicks;
extern const std::array<std::array<uint8_t, 12>, 13> kFallingRows;
extern const std::array<std::array<uint8_t, 6>, 20> kScriptSteps;
extern const std::array<std::array<uint8_t, 2>, 16> kScriptPairs;

// A position found in the path comes back unchanged, any other as 170.
uint8_t OnPath(int position);

}  // namespace devices
