/*
 * Reads the four recoil pattern files from the user folder, turns each event into four bytes and
 * passes the per-gun lists to BuildMacroImage. Files are read through the user-file reader with
 * kRecoilPatternKind, whose check accepts only an object whose Events is an array of at most
 * kRecoilPatternEvents entries. The image is then written over the device link. Over the receiver,
 * the link is asked again before each step whether the mouse is present.
 */
#include "devices/MouseRecoil.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "devices/KeyboardMacros.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"

namespace devices {
namespace {

constexpr uint8_t kPressBit = 0x80;
constexpr int64_t kLargestDelay = 65535;
constexpr int64_t kLargestButton = 255;

// Letter case is ignored; any other Action, or none, leaves the press bit clear.
bool IsDown(const Json::Value& event) {
    std::string action = profile::StringOf(profile::MemberOf(event, "Action"));
    std::transform(action.begin(), action.end(), action.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return action == "down";
}

// A pause kept as a number or as its decimal text.
int64_t DelayOf(const Json::Value& value) {
    if (!value.isString()) {
        return profile::IntegerOf(value);
    }
    int64_t delay = 0;
    for (char c : value.asString()) {
        if (c < '0' || c > '9') {
            break;
        }
        delay = std::min(delay * 10 + (c - '0'), kLargestDelay + 1);
    }
    return delay;
}

bool IsPatternFile(const Json::Value& root) {
    const Json::Value& events = profile::MemberOf(root, "Events");
    return root.isObject() && events.isArray() &&
           events.size() <= static_cast<Json::ArrayIndex>(kRecoilPatternEvents);
}

// The list is cleared first, so a failed read leaves it empty. Each event becomes delay low byte,
// delay high byte, type and button: delay 300, type 1, "down" and button 2 give 0x2C, 0x01, 0x81,
// 0x02.
bool ReadPattern(const std::filesystem::path& path, std::vector<MacroEventBytes>& events) {
    events.clear();
    const profile::UserFileRead pattern = profile::ReadUserFile(path, kRecoilPatternKind);
    if (pattern.state != profile::UserFileState::kRead) {
        return false;
    }
    const Json::Value& list = profile::MemberOf(pattern.value, "Events");
    for (const Json::Value& event : list) {
        const auto delay = static_cast<uint16_t>(
            std::clamp<int64_t>(DelayOf(profile::MemberOf(event, "Delay")), 0, kLargestDelay));
        // Only the low seven bits of Type are kept, which frees bit 7 for the press flag.
        auto type =
            static_cast<uint8_t>(profile::IntegerOf(profile::MemberOf(event, "Type")) & 0x7F);
        if (IsDown(event)) {
            type |= kPressBit;
        }
        const auto button = static_cast<uint8_t>(std::clamp<int64_t>(
            profile::IntegerOf(profile::MemberOf(event, "Button")), 0, kLargestButton));
        events.push_back(
            {static_cast<uint8_t>(delay & 0xFF), static_cast<uint8_t>(delay >> 8), type, button});
    }
    return true;
}

}  // namespace

const profile::UserFileKind kRecoilPatternKind = {"recoil pattern", 256 * 1024, IsPatternFile};

std::filesystem::path RecoilPatternPath(const std::filesystem::path& folder, int gun) {
    return folder / ("ShootData_" + std::to_string(gun) + ".Shoot");
}

// All four files must read. The first failure returns false with the image still empty, because it
// was cleared before any read.
bool BuildRecoilImage(const std::filesystem::path& folder, std::vector<uint8_t>& image) {
    image.clear();
    std::vector<std::vector<MacroEventBytes>> guns(kRecoilGuns);
    for (int gun = 0; gun < kRecoilGuns; ++gun) {
        if (!ReadPattern(RecoilPatternPath(folder, gun), guns[static_cast<size_t>(gun)])) {
            return false;
        }
    }
    image = BuildMacroImage(guns);
    return true;
}

int WriteRecoilImage(device::DeviceLink& link, const std::vector<uint8_t>& image) {
    // A closed link or an empty image fails before any traffic.
    if (!link.IsOpen() || image.empty()) {
        return device::kResultFailed;
    }
    // Cable links answer true without asking.
    auto present = [&link] { return link.QueryWireless(); };
    if (!present()) {
        return device::kResultFailed;
    }
    std::array<uint8_t, device::DeviceLink::kInfoSize> info{};
    link.ReadInfo(info.data());
    if (!present()) {
        return device::kResultFailed;
    }
    // When Begin fails, its own code is returned unchanged instead of kResultFailed.
    const int begun = link.Begin();
    if (begun != device::kResultSuccess) {
        return begun;
    }
    if (!present()) {
        return device::kResultFailed;
    }
    const int result = link.WriteShoot(image.data(), static_cast<uint32_t>(image.size()));
    // End is sent only while the mouse still answers, and the write's result is returned whatever
    // happens to End.
    if (present()) {
        link.End();
    }
    return result;
}

}  // namespace devices
