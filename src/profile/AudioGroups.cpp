/*
 * Maps an AudioGroups record to and from the "AudioLightInfo" object of a device record, one key
 * per field. Reading forces the group index and levels into range, so any file yields usable
 * values, while writing stores every key back.
 */
#include "profile/AudioGroups.h"

#include <algorithm>

#include "profile/JsonAccess.h"

namespace profile {
namespace {

constexpr char kInfo[] = "AudioLightInfo";

std::string Key(const char* stem, int index) {
    // Key("nStyleR", 0) gives "nStyleR0".
    return stem + std::to_string(index);
}

uint8_t Level(const Json::Value& info, const std::string& key) {
    // Clamped as int64_t before narrowing, so 300 reads as 9 and -5 as 0 instead of wrapping in
    // the uint8_t.
    return static_cast<uint8_t>(
        std::clamp<int64_t>(IntegerOf(MemberOf(info, key.c_str())), 0, kAudioLevelTop));
}

}  // namespace

AudioGroups ReadAudioGroups(const Json::Value& device) {
    const Json::Value& info = MemberOf(device, kInfo);
    AudioGroups groups;
    const int64_t selected = IntegerOf(MemberOf(info, "nAudioStyle"));
    groups.selected =
        static_cast<uint8_t>(selected >= 0 && selected < kAudioGroupCount ? selected : 0);
    for (int k = 0; k < kAudioGroupCount; ++k) {
        auto& level = groups.levels[static_cast<std::size_t>(k)];
        level.r = Level(info, Key("nStyleR", k));
        level.g = Level(info, Key("nStyleG", k));
        level.b = Level(info, Key("nStyleB", k));
        // Levels are keyed 0..3 but names 1..4, so group 0 takes its name from "nStyleName1".
        groups.names[static_cast<std::size_t>(k)] =
            StringOf(MemberOf(info, Key("nStyleName", k + 1).c_str()));
    }
    return groups;
}

void WriteAudioGroups(const AudioGroups& groups, Json::Value& device) {
    Json::Value& info = ObjectMember(device, kInfo);
    info["nAudioStyle"] = groups.selected;
    for (int k = 0; k < kAudioGroupCount; ++k) {
        const auto& level = groups.levels[static_cast<std::size_t>(k)];
        info[Key("nStyleR", k)] = level.r;
        info[Key("nStyleG", k)] = level.g;
        info[Key("nStyleB", k)] = level.b;
        // Names are keyed from 1, matching the read, so a file written here reads back the same.
        info[Key("nStyleName", k + 1)] = groups.names[static_cast<std::size_t>(k)];
    }
}

}  // namespace profile
