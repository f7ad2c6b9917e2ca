// The mouse's recoil patterns on their way to the mouse: the four guns'
// pattern files ("ShootData_<k>.Shoot" in the page's user folder) packed into
// one macro image of four records, one per gun, and written with the recoil
// command (0x17) in 56-byte pieces from offset 0, framed by the device
// information, Begin and End. Over the receiver every step first asks whether
// the mouse is there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "device/DeviceLink.h"
#include "profile/UserFile.h"

namespace devices {

constexpr int kRecoilGuns = 4;
// A pattern holds 30 bullets of six events.
constexpr int kRecoilPatternEvents = 180;

// A pattern file as a user file (profile/UserFile.h): an object whose
// "Events" is an array of at most kRecoilPatternEvents events, at most 256 KB.
extern const profile::UserFileKind kRecoilPatternKind;

// folder + "ShootData_" + gun + ".Shoot".
std::filesystem::path RecoilPatternPath(const std::filesystem::path& folder, int gun);

// The image of the four pattern files: each event as its delay (0..65535),
// its type with bit 7 for "down" (in any letter case) and its button or
// distance (0..255). False, and no image, when a file cannot be read or has
// no event list (one that is no pattern is set aside and told): a gun is
// never sent empty in place of its pattern.
bool BuildRecoilImage(const std::filesystem::path& folder, std::vector<uint8_t>& image);

// Writes the image: device information, Begin, the recoil command, End. Over
// the receiver each step is taken only while the mouse answers that it is
// there; an absent mouse gets nothing more and the result is 0. Returns the
// recoil command's result (kResult*), or the first failure before it.
int WriteRecoilImage(device::DeviceLink& link, const std::vector<uint8_t>& image);

}  // namespace devices
