/*
 * Adds the keyboard's own sections to the base document: system settings packed as two 16-bit
 * values per word, per-key custom colour groups under "CustomLightMode"."LightColorInfo", and the
 * selected group index. Each reader caches what it decodes. Each writer updates the cache and
 * edits the document through WritableDocument, leaving the disk write to Save.
 */
#include "profile/CKeyboardProfiledata.h"

#include "profile/JsonAccess.h"
#include "profile/JsonMembers.h"

namespace profile {
namespace {

// Larger groups or counts than any keyboard has would only make a write
// create huge arrays of nulls.
constexpr int kMaxGroups = 256;
constexpr int kMaxColors = 512;

// Each row maps a key to one half of a word, shift 0 for the low half and 16 for the high. For
// example, Repeat 30 with RepeatDelay 500 gives a = 30 + (500 << 16) = 32768030.
const HalfWordMember kSystemMembers[] = {
    {"Repeat", &SystemWords::a, 0},   {"RepeatDelay", &SystemWords::a, 16},
    {"Key6Flag", &SystemWords::b, 0}, {"PollingRate", &SystemWords::b, 16},
    {"WFlag", &SystemWords::c, 0},    {"WinFlag", &SystemWords::c, 16},
};

const JsonMember<CustomColor, uint8_t> kColorMembers[] = {
    {"Red", &CustomColor::red},
    {"Green", &CustomColor::green},
    {"Blue", &CustomColor::blue},
    {"Alpha", &CustomColor::alpha},
};

Json::Value ZeroColor() {
    Json::Value color(Json::objectValue);
    WriteMembers(color, kColorMembers, CustomColor{});
    return color;
}

}  // namespace

SystemWords CKeyboardProfiledata::SystemStagesOf(const Json::Value& document) {
    const Json::Value& stages = MemberOf(document, "SystemStages");
    SystemWords words;
    if (stages.isObject()) {
        ReadHalves(stages, kSystemMembers, words);
    }
    return words;
}

SystemWords CKeyboardProfiledata::ReadSystemStages() {
    m_system = SystemStagesOf(m_profileDocument);
    return m_system;
}

void CKeyboardProfiledata::WriteSystemStages(uint32_t a, uint32_t b, uint32_t c) {
    m_system = {a, b, c};
    WriteHalves(ObjectMember(WritableDocument(), "SystemStages"), kSystemMembers, m_system);
}

// Reading also edits the document. A non-array group becomes an array, and each non-object colour
// up to count is filled with ZeroColor while its returned entry stays value-initialised. An
// out-of-range group or count returns an empty list and clears the cache without touching the
// document.
std::vector<CustomColor> CKeyboardProfiledata::ReadCustomColors(int group, int count) {
    std::vector<CustomColor> list;
    if (group < 0 || group >= kMaxGroups || count <= 0 || count > kMaxColors) {
        m_customColors = list;
        return list;
    }
    Json::Value& groups =
        ObjectMember(ObjectMember(WritableDocument(), "CustomLightMode"), "LightColorInfo");
    Json::Value& colors = ArrayElement(groups, static_cast<uint32_t>(group));
    if (!colors.isArray()) {
        colors = Json::Value(Json::arrayValue);
    }
    list.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Json::Value& element = ArrayElement(colors, static_cast<uint32_t>(i));
        if (!element.isObject()) {
            element = ZeroColor();
            continue;
        }
        ReadMembers(element, kColorMembers, list[static_cast<size_t>(i)]);
    }
    m_customColors = list;
    return list;
}

// The cache takes the list even when the group is out of range and nothing is written. Colours
// past 512 are ignored, and document elements past the list's end keep their old values.
void CKeyboardProfiledata::WriteCustomColors(const std::vector<CustomColor>& list, int group) {
    m_customColors = list;
    if (group < 0 || group >= kMaxGroups || list.empty()) {
        return;
    }
    Json::Value& groups =
        ObjectMember(ObjectMember(WritableDocument(), "CustomLightMode"), "LightColorInfo");
    Json::Value& colors = ArrayElement(groups, static_cast<uint32_t>(group));
    for (size_t i = 0; i < list.size() && i < static_cast<size_t>(kMaxColors); ++i) {
        WriteMembers(ArrayElement(colors, static_cast<uint32_t>(i)), kColorMembers, list[i]);
    }
}

int CKeyboardProfiledata::ReadCustomGroupIndex() {
    m_customGroupIndex = static_cast<int>(IntegerOf(
        MemberOf(MemberOf(m_profileDocument, "CustomLightMode"), "CustomLightModeGroupIndex")));
    return m_customGroupIndex;
}

void CKeyboardProfiledata::WriteCustomGroupIndex(int index) {
    m_customGroupIndex = index;
    ObjectMember(ObjectMember(WritableDocument(), "CustomLightMode"), "CustomLightModeGroupIndex") =
        index;
}

}  // namespace profile
