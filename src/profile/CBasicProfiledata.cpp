/*
 * Keeps one device's entry of a profile JSON file in memory and writes it back into the same file
 * without disturbing the file's other members or device entries. LoadDocument resets the
 * per-profile flags. LoadEntry then lifts element m_deviceIndex of "Device" into m_profileDocument
 * and keeps the rest of the file with its stamp. Save reuses that kept copy while the stamp on
 * disk still matches, and otherwise reads the file again. Section readers decode the document
 * through key tables and cache the result; writers change both cache and document, and only Save
 * puts the changes on disk.
 */
#include "profile/CBasicProfiledata.h"

#include <cstring>

#include "platform/FileStore.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "profile/JsonMembers.h"
#include "profile/ProfileList.h"
#include "profile/UserFile.h"

namespace profile {
namespace fs = std::filesystem;

namespace {

// Pages only ever use element 0; a larger index would make a write grow the
// "Device" array by that many nulls.
constexpr int kMaxDeviceIndex = 255;

bool UsableIndex(int index) {
    return index >= 0 && index <= kMaxDeviceIndex;
}

constexpr MemberRead kFlag = MemberRead::kFlag;

const JsonMember<LightInfo, uint8_t> kLightInfoMembers[] = {
    {"SelectItem", &LightInfo::selectItem},
    {"Light", &LightInfo::light},
    {"Speed", &LightInfo::speed},
    {"Fx", &LightInfo::fx},
    {"MultiColor", &LightInfo::multiColor, kFlag},
    {"Red", &LightInfo::red},
    {"Green", &LightInfo::green},
    {"Blue", &LightInfo::blue},
    {"ZZCCLedMode", &LightInfo::zzccLedMode},
    {"CustomGroup", &LightInfo::customGroup},
    {"OldLedmode", &LightInfo::oldLedmode},
};

const JsonMember<AudioLightInfo, uint8_t> kAudioLightMembers[] = {
    {"AudioMode", &AudioLightInfo::audioMode},
    {"BkColorR", &AudioLightInfo::bkColorR},
    {"BkColorG", &AudioLightInfo::bkColorG},
    {"BkColorB", &AudioLightInfo::bkColorB},
    {"FgColorR", &AudioLightInfo::fgColorR},
    {"FgColorG", &AudioLightInfo::fgColorG},
    {"FgColorB", &AudioLightInfo::fgColorB},
    {"7ColorFlags", &AudioLightInfo::sevenColorFlags, kFlag},
    {"ColorTypeFlags", &AudioLightInfo::colorTypeFlags, kFlag},
};

// A "LightList" element reads its direction and colour cycling as flags, a
// step of a user effect as plain numbers.
const JsonMember<AreaLight, uint8_t> kAreaLightMembers[] = {
    {"LEDREGMode", &AreaLight::regMode},
    {"LEDBrightness", &AreaLight::brightness},
    {"LEDSpeed", &AreaLight::speed},
    {"LEDDirection", &AreaLight::direction, kFlag},
    {"LEDMultiColor", &AreaLight::multiColor, kFlag},
    {"red", &AreaLight::red},
    {"green", &AreaLight::green},
    {"blue", &AreaLight::blue},
};

const JsonMember<EffectStep, uint8_t> kEffectStepMembers[] = {
    {"LEDREGMode", &EffectStep::regMode},
    {"LEDBrightness", &EffectStep::brightness},
    {"LEDSpeed", &EffectStep::speed},
    {"LEDDirection", &EffectStep::direction},
    {"LEDMultiColor", &EffectStep::multiColor},
    {"red", &EffectStep::red},
    {"green", &EffectStep::green},
    {"blue", &EffectStep::blue},
};

// The two 32-bit step members need their own table because the field type is part of the row type;
// LoadCustomEffect applies both tables to every "LEDEffectList" element.
const JsonMember<EffectStep, int32_t> kEffectStepTimes[] = {
    {"Time", &EffectStep::time},
    {"Cyle", &EffectStep::cyle},
};

// Builds one entry per "KeyList" element, in array order; a missing or non-array "KeyList" gives
// an empty list. Both position fields take the element's index, so the third element gets position
// 2 and positionAgain 2.
std::vector<KeyEntry> DecodeKeyList(const Json::Value& document) {
    std::vector<KeyEntry> list;
    const Json::Value& keys = MemberOf(document, "KeyList");
    if (!keys.isArray()) {
        return list;
    }
    list.reserve(keys.size());
    for (Json::ArrayIndex i = 0; i < keys.size(); ++i) {
        const Json::Value& element = keys[i];
        KeyEntry entry;
        entry.position = static_cast<uint16_t>(i);
        entry.code = AssignmentCode::FromValue(
            static_cast<uint32_t>(IntegerOf(MemberOf(element, "Assignment"))));
        entry.positionAgain = static_cast<uint16_t>(i);
        entry.defaultCode = AssignmentCode::FromValue(
            static_cast<uint32_t>(IntegerOf(MemberOf(element, "DefaultAssignment"))));
        list.push_back(entry);
    }
    return list;
}

// The list order decides the element, so list[i] goes to element i whatever its position fields
// hold. An empty list returns before "KeyList" is created, so a document without a key list stays
// without one.
void EncodeKeyList(Json::Value& document, const std::vector<KeyEntry>& list) {
    if (list.empty()) {
        return;
    }
    Json::Value& keys = ObjectMember(document, "KeyList");
    for (size_t i = 0; i < list.size(); ++i) {
        Json::Value& element = ArrayElement(keys, static_cast<uint32_t>(i));
        ObjectMember(element, "Assignment") = static_cast<Json::Int>(list[i].code.Value());
    }
}

}  // namespace

// The checks run in this order: no path or bad index, then an unreadable file, then an unchanged
// held document, which counts as success with nothing written.
bool CBasicProfiledata::Save() {
    m_saveProblem.clear();
    if (m_profilePath.empty() || !UsableIndex(m_deviceIndex)) {
        m_saveProblem = "the profile has no file";
        return false;
    }
    if (m_unreadable) {
        m_saveProblem = "the file could not be read, so it is not written over";
        return false;
    }
    // The defaults that stand in for a file set aside are written once the
    // user changed them, not before.
    if (m_held && m_profileDocument == m_heldDocument) {
        return true;
    }
    Json::Value file;
    platform::FileStamp current;
    // The kept file is reused only for the same path, and only while the file's current stamp
    // equals the one taken when it was kept; a failed stamp falls through to a fresh read.
    if (m_hasKeptFile && m_keptPath == m_profilePath &&
        platform::StampFile(m_profilePath, current) && current == m_keptStamp) {
        file.swap(m_keptFile);
    } else if (!ReadForWrite(m_profilePath, file)) {
        m_hasKeptFile = false;
        return false;
    }
    m_hasKeptFile = false;
    NameFile(file, m_profilePath);
    // The document is lent to the file value instead of copied: a keyboard
    // profile is large and Save runs after every edit.
    Json::Value& slot =
        ArrayElement(ObjectMember(file, "Device"), static_cast<uint32_t>(m_deviceIndex));
    slot.swap(m_profileDocument);
    platform::FileStamp written;
    bool ok = TryWriteJsonFile(file, m_profilePath, &written);
    // Swapping back returns the document to m_profileDocument whether or not the write worked, and
    // puts the slot's previous value back into the file.
    slot.swap(m_profileDocument);
    if (!ok) {
        m_saveProblem = std::strerror(platform::LastWriteError());
        return false;
    }
    // Once written, the defaults are the file's content, so the hold ends. The file is kept with
    // the stamp of this write, so the next Save can skip the parse.
    m_held = false;
    m_heldDocument = Json::Value();
    KeepFile(m_profilePath, written, file);
    return true;
}

// Any state MayWrite accepts other than kRead starts the save from an empty object, so the written
// file then holds only the naming members and the device entry.
bool CBasicProfiledata::ReadForWrite(const fs::path& path, Json::Value& file) {
    UserFileRead read = ReadUserFile(path, kProfileFileKind);
    if (!MayWrite(read.state)) {
        m_saveProblem = "the file could not be read, so it is not written over";
        return false;
    }
    file =
        read.state == UserFileState::kRead ? std::move(read.value) : Json::Value(Json::objectValue);
    return true;
}

// A file content that is not an object is replaced by an empty one. Existing string members are
// kept. For "/profiles/abc.json", a missing "profileUUID" becomes "abc" and a missing
// "profilename" comes from ProfileList::StoredName for "/profiles" and "abc".
void CBasicProfiledata::NameFile(Json::Value& file, const fs::path& path) {
    if (!file.isObject()) {
        file = Json::Value(Json::objectValue);
    }
    const std::string id = path.stem().string();
    if (!MemberOf(file, "profileUUID").isString()) {
        file["profileUUID"] = id;
    }
    if (!MemberOf(file, "profilename").isString()) {
        file["profilename"] = ProfileList::StoredName(path.parent_path(), id);
    }
}

void CBasicProfiledata::KeepFile(const fs::path& path, const platform::FileStamp& stamp,
                                 Json::Value& file) {
    // The device slot is nulled so the kept copy holds no stale second copy of the entry; Save
    // refills the slot from m_profileDocument each time.
    ArrayElement(ObjectMember(file, "Device"), static_cast<uint32_t>(m_deviceIndex)) =
        Json::Value();
    m_keptFile.swap(file);
    m_keptPath = path;
    m_keptStamp = stamp;
    m_hasKeptFile = true;
}

// Unlike Save, this always reads the file at path again and leaves the kept file, the held state
// and m_profileDocument alone. An empty path or a bad index returns false with SaveProblem left
// empty.
bool CBasicProfiledata::SaveDocumentTo(const Json::Value& document, const fs::path& path) {
    m_saveProblem.clear();
    if (path.empty() || !UsableIndex(m_deviceIndex)) {
        return false;
    }
    Json::Value file;
    if (!ReadForWrite(path, file)) {
        return false;
    }
    NameFile(file, path);
    ArrayElement(ObjectMember(file, "Device"), static_cast<uint32_t>(m_deviceIndex)) = document;
    if (!TryWriteJsonFile(file, path)) {
        m_saveProblem = std::strerror(platform::LastWriteError());
        return false;
    }
    return true;
}

bool CBasicProfiledata::SaveDefaultTo(const fs::path& path) {
    return SaveDocumentTo(m_defaultDocument, path);
}

bool CBasicProfiledata::WriteDocument(const Json::Value& document, const fs::path& path) {
    return TryWriteJsonFile(document, path);
}

void CBasicProfiledata::SetProfilePath(const fs::path& path) {
    if (!path.empty()) {
        m_profilePath = path;
    }
}

void CBasicProfiledata::SetDefaultPath(const fs::path& path) {
    if (!path.empty()) {
        m_defaultPath = path;
    }
}

// Reads the default file from disk on every call rather than using m_defaultDocument. It does no
// index check of its own; both its callers run only after LoadEntry has passed UsableIndex.
Json::Value CBasicProfiledata::DefaultEntry() const {
    const Json::Value defaultFile = ReadJsonFile(m_defaultPath);
    return ElementOf(MemberOf(defaultFile, "Device"), m_deviceIndex);
}

Json::Value CBasicProfiledata::LoadEntry(const fs::path& path) {
    if (!UsableIndex(m_deviceIndex)) {
        return Json::Value();
    }
    // The stamp is taken before the read: a change in between makes the kept
    // copy look outdated, never the other way round.
    platform::FileStamp stamp;
    const bool stamped = platform::StampFile(path, stamp);
    UserFileRead read = ReadUserFile(path, kProfileFileKind);
    // A missing file is seeded and written at once. A set-aside file gets defaults, kept in
    // m_heldDocument so Save can compare against them. An unreadable file gets defaults while
    // m_unreadable makes Save refuse.
    switch (read.state) {
        case UserFileState::kRead:
            break;
        case UserFileState::kMissing:
            return SeedEntry(path, Json::Value(Json::objectValue));
        case UserFileState::kSetAside:
            // The file is kept aside; the defaults stand in for it until
            // the user changes something.
            m_held = true;
            m_heldDocument = DefaultEntry();
            return m_heldDocument;
        case UserFileState::kUnreadable:
            m_unreadable = true;
            return DefaultEntry();
    }
    Json::Value& file = read.value;
    const Json::Value& entry = ElementOf(MemberOf(file, "Device"), m_deviceIndex);
    if (!entry.isObject()) {
        // A device entry that is not an object (null, or of a wrong type) is
        // missing: the default profile's entry takes its place in the file.
        return SeedEntry(path, std::move(file));
    }
    Json::Value taken;
    // The entry is swapped out rather than copied. Since it is an object, the "Device" element
    // already exists and operator[] creates nothing new.
    taken.swap(file["Device"][static_cast<Json::ArrayIndex>(m_deviceIndex)]);
    // Without a stamp the file is not kept, so the next Save reads it again.
    if (stamped) {
        KeepFile(path, stamp, file);
    }
    return taken;
}

// Uses the same lend-and-return swap as Save. The default entry is returned even when the write
// fails; only a successful write keeps the file, with the stamp of that write.
Json::Value CBasicProfiledata::SeedEntry(const fs::path& path, Json::Value file) {
    Json::Value taken = DefaultEntry();
    NameFile(file, path);
    Json::Value& slot =
        ArrayElement(ObjectMember(file, "Device"), static_cast<uint32_t>(m_deviceIndex));
    slot.swap(taken);
    platform::FileStamp written;
    const bool ok = TryWriteJsonFile(file, path, &written);
    slot.swap(taken);
    if (ok) {
        KeepFile(path, written, file);
    }
    return taken;
}

// All four flags are reset before LoadEntry, which sets only those that apply. Without the reset,
// a held or unreadable state from the previous profile would skip or block saving this one.
const Json::Value& CBasicProfiledata::LoadDocument(const fs::path& path) {
    m_hasKeptFile = false;
    m_held = false;
    m_heldDocument = Json::Value();
    m_unreadable = false;
    m_profileDocument = LoadEntry(path);
    return m_profileDocument;
}

const Json::Value& CBasicProfiledata::LoadDefaultDocument(const fs::path& path) {
    const Json::Value defaultFile = ReadJsonFile(path);
    m_defaultDocument = UsableIndex(m_deviceIndex)
                            ? ElementOf(MemberOf(defaultFile, "Device"), m_deviceIndex)
                            : Json::Value();
    return m_defaultDocument;
}

Json::Value& CBasicProfiledata::WritableDocument() {
    if (!m_profileDocument.isObject()) {
        m_profileDocument = Json::Value(Json::objectValue);
    }
    return m_profileDocument;
}

// A missing or non-object "LightInfo" yields the fallback record. Otherwise decoding starts from a
// default-constructed LightInfo, not from the cached one.
LightInfo CBasicProfiledata::ReadLightInfo() {
    const Json::Value& light = MemberOf(m_profileDocument, "LightInfo");
    if (!light.isObject()) {
        m_lightInfo = m_fallbackLightInfo;
        return m_lightInfo;
    }
    LightInfo info;
    ReadMembers(light, kLightInfoMembers, info);
    m_lightInfo = info;
    return m_lightInfo;
}

void CBasicProfiledata::WriteLightInfo(uint32_t w1, uint32_t w2, uint32_t w3, uint16_t w4) {
    m_lightInfo = FromWords({w1, w2, w3, w4});
    Json::Value light(Json::objectValue);
    WriteMembers(light, kLightInfoMembers, m_lightInfo);
    WritableDocument()["LightInfo"] = light;
}

AudioLightInfo CBasicProfiledata::ReadAudioLightInfo() {
    const Json::Value& audio = MemberOf(m_profileDocument, "AudioLightInfo");
    AudioLightInfo info;
    if (audio.isObject()) {
        ReadMembers(audio, kAudioLightMembers, info);
    }
    m_audioLightInfo = info;
    return m_audioLightInfo;
}

// Bytes are taken low byte first: w1 = 0x00FF8003 gives audioMode 3, bkColorR 0x80, bkColorG 0xFF
// and bkColorB 0. The object is then rebuilt whole, which drops any keys outside the table.
void CBasicProfiledata::WriteAudioLightInfo(uint32_t w1, uint32_t w2, uint8_t b) {
    AudioLightInfo& info = m_audioLightInfo;
    info.audioMode = static_cast<uint8_t>(w1);
    info.bkColorR = static_cast<uint8_t>(w1 >> 8);
    info.bkColorG = static_cast<uint8_t>(w1 >> 16);
    info.bkColorB = static_cast<uint8_t>(w1 >> 24);
    info.fgColorR = static_cast<uint8_t>(w2);
    info.fgColorG = static_cast<uint8_t>(w2 >> 8);
    info.fgColorB = static_cast<uint8_t>(w2 >> 16);
    info.sevenColorFlags = static_cast<uint8_t>(w2 >> 24);
    info.colorTypeFlags = b;
    Json::Value audio(Json::objectValue);
    WriteMembers(audio, kAudioLightMembers, info);
    WritableDocument()["AudioLightInfo"] = audio;
}

// An element that is not an object still adds a default AreaLight, with defined left as
// constructed. List indexes therefore stay equal to array positions, and defined marks the areas
// actually read.
std::vector<AreaLight> CBasicProfiledata::ReadLightList() {
    std::vector<AreaLight> list;
    const Json::Value& areas = MemberOf(m_profileDocument, "LightList");
    if (areas.isArray()) {
        for (const Json::Value& element : areas) {
            AreaLight area;
            if (element.isObject()) {
                ReadMembers(element, kAreaLightMembers, area);
                area.defined = 1;
            }
            list.push_back(area);
        }
    }
    m_areaLights = list;
    return list;
}

Json::Value CBasicProfiledata::LoadLightConfig(const fs::path& path) {
    m_lightConfigDocument = ReadJsonFile(path);
    return m_lightConfigDocument;
}

// Needs earlier calls: LoadLightConfig fills m_lightConfigDocument, and selectItem comes from the
// last ReadLightInfo or WriteLightInfo. In either early return the previous steps come back
// unchanged. With m_builtInModeCount 10 and selectItem 12, the Guid comes from element 2 of this
// device's "LightInfo" list in the config.
std::vector<EffectStep> CBasicProfiledata::LoadCustomEffect() {
    if (m_lightConfigDocument.isNull()) {
        return m_effectSteps;
    }
    int select = m_lightInfo.selectItem;
    if (select < m_builtInModeCount) {
        return m_effectSteps;
    }
    const Json::Value& effects =
        ElementOf(MemberOf(m_lightConfigDocument, "LightInfo"), m_deviceIndex);
    std::string guid = StringOf(MemberOf(ElementOf(effects, select - m_builtInModeCount), "Guid"));
    Json::Value effect = ReadJsonFile(fs::path(guid + ".light"));
    std::vector<EffectStep> steps;
    const Json::Value& list = MemberOf(effect, "LEDEffectList");
    if (list.isArray()) {
        steps.resize(list.size());
        for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
            ReadMembers(list[i], kEffectStepMembers, steps[i]);
            ReadMembers(list[i], kEffectStepTimes, steps[i]);
        }
    }
    m_effectSteps = steps;
    return steps;
}

std::vector<KeyEntry> CBasicProfiledata::ReadKeyList() {
    m_keyList = DecodeKeyList(m_profileDocument);
    return m_keyList;
}

std::vector<KeyEntry> CBasicProfiledata::ReadDefaultKeyList() {
    m_defaultKeyList = DecodeKeyList(m_defaultDocument);
    return m_defaultKeyList;
}

// The cache takes the whole list, while the document only gets its codes written; the change
// reaches disk with the next Save.
void CBasicProfiledata::WriteKeyList(const std::vector<KeyEntry>& list) {
    m_keyList = list;
    EncodeKeyList(m_profileDocument, list);
}

// Changes m_defaultDocument in memory only; SaveDefaultTo is what writes it to a file.
void CBasicProfiledata::WriteDefaultKeyList(const std::vector<KeyEntry>& list) {
    m_defaultKeyList = list;
    EncodeKeyList(m_defaultDocument, list);
}

}  // namespace profile
