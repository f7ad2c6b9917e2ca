/*
 * Reads and writes the dialog's colour file. Every read tries the user file first and falls back
 * to the shipped copy. Load also writes that copy to the user path when the user file is absent or
 * was set aside; Peek never writes. Decode turns a document into ColourOptions, keeping only
 * entries whose colour text parses and indexes that are in range. Each save loads a base document
 * through SaveBase, patches the filled entries and the chosen index under "coloroptioninfo", and
 * writes the whole document back; a user file that exists but cannot be read stops the save.
 */
#include "lighting/ColourOptionFile.h"

#include <cstdio>
#include <system_error>

#include "platform/FileNotices.h"
#include "platform/FileStore.h"
#include "platform/Paths.h"
#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "profile/UserFile.h"

namespace lighting {
namespace {

namespace fs = std::filesystem;
using profile::ElementOf;
using profile::MemberOf;

// All members live under the "coloroptioninfo" object. The two lists are arrays of entry objects
// holding "color" and, in the collected list, "UserData".
constexpr char kRoot[] = "coloroptioninfo";
constexpr char kSwatches[] = "palletDialogcoloroption";
constexpr char kSwatchIndex[] = "palletDialogcoloroption_selectitem";
constexpr char kCollected[] = "palletDialogcollectcoloroption";
constexpr char kCollectedIndex[] = "palletDialogcollectcoloroption_selectitem";
constexpr char kColour[] = "color";
constexpr char kUserData[] = "UserData";

// What a file on disk is to the dialog.
enum class FileState { kMissing, kUnreadable, kGood };

struct ReadResult {
    FileState state = FileState::kMissing;
    Json::Value document;
};

// A colour file is a JSON object whose "coloroptioninfo" is an object.
bool IsColourFile(const Json::Value& root) {
    return MemberOf(root, kRoot).isObject();
}

// The label, a 256 KiB size limit and the content check, shared by both readers.
const profile::UserFileKind kColourFileKind = {"colour file", 256 * 1024, IsColourFile};

// The user's file: one that is no colour file is set aside (kept and told)
// and reads as missing; one that cannot be read now is never replaced.
ReadResult ReadUserColourFile(const fs::path& path) {
    profile::UserFileRead read = profile::ReadUserFile(path, kColourFileKind);
    // Set aside reads as missing, so Load seeds a fresh copy and a save starts from the shipped
    // file instead.
    switch (read.state) {
        case profile::UserFileState::kRead:
            return {FileState::kGood, std::move(read.value)};
        case profile::UserFileState::kUnreadable:
            return {FileState::kUnreadable, {}};
        case profile::UserFileState::kMissing:
        case profile::UserFileState::kSetAside:
            break;
    }
    return {FileState::kMissing, {}};
}

// The shipped copy is the program's: it is only read.
ReadResult ReadShippedColourFile(const fs::path& path) {
    profile::JsonFileRead read = profile::ReadJson(path, kColourFileKind.maxBytes);
    // A shipped copy that fails to read or is not a colour file reads as missing; it is never set
    // aside or rewritten.
    if (read.result != profile::JsonRead::kRead || !IsColourFile(read.value)) {
        return {FileState::kMissing, {}};
    }
    return {FileState::kGood, std::move(read.value)};
}

std::optional<uint32_t> ColourOf(const Json::Value& entry) {
    const Json::Value& text = MemberOf(entry, kColour);
    // A non-string "color", or a text ParseColourText rejects, gives nullopt: "FF00FF00" gives
    // 0xFF00FF00, while "#FF00FF00" gives nothing.
    return text.isString() ? ParseColourText(text.asString()) : std::nullopt;
}

std::optional<int> IndexOf(const Json::Value& value, int low) {
    if (!value.isInt()) {
        return std::nullopt;
    }
    const int index = value.asInt();
    // Swatches pass low 0, so 0..19 is kept; the collected index passes -1, so -1..19 is kept. In
    // both cases 20 or a non-integer is dropped.
    if (index < low || index >= kColourSlotCount) {
        return std::nullopt;
    }
    return index;
}

ColourOptions Decode(const Json::Value& document) {
    const Json::Value& root = MemberOf(document, kRoot);
    ColourOptions options;
    for (int i = 0; i < kColourSlotCount; ++i) {
        options.swatches[i] = ColourOf(ElementOf(MemberOf(root, kSwatches), i));
        const Json::Value& slot = ElementOf(MemberOf(root, kCollected), i);
        // A collected slot is kept only with a valid colour; its UserData is read alongside it and
        // is dropped with it.
        if (std::optional<uint32_t> colour = ColourOf(slot)) {
            options.collected[i] =
                CollectedColour{*colour, profile::StringOf(MemberOf(slot, kUserData))};
        }
    }
    options.swatchIndex = IndexOf(MemberOf(root, kSwatchIndex), 0);
    options.collectedIndex = IndexOf(MemberOf(root, kCollectedIndex), -1);
    return options;
}

}  // namespace

std::string ColourText(uint32_t argb) {
    char text[9];
    // "%08X" pads to eight upper-case digits, so 0xFF gives "000000FF"; the ninth byte holds the
    // terminator.
    std::snprintf(text, sizeof text, "%08X", argb);
    return text;
}

std::optional<uint32_t> ParseColourText(const std::string& text) {
    // Eight digits fill a uint32_t, so the shifts below never drop bits; "" and "123456789" give
    // nullopt.
    if (text.empty() || text.size() > 8) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : text) {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else {
            return std::nullopt;
        }
        // Each digit shifts in four bits: "1A" gives 0x1, then 0x1A (26). A short text fills the
        // low bits, so "FF" is 0x000000FF with zero alpha.
        value = value << 4 | digit;
    }
    return value;
}

ColourOptionFile::ColourOptionFile(fs::path userFile, fs::path defaultFile)
    : m_user(std::move(userFile)), m_default(std::move(defaultFile)) {}

ColourOptionFile ColourOptionFile::ForUser() {
    return {platform::UserDataFolder() / kColourFileName,
            platform::DefaultDataFolder() / kColourFileName};
}

std::optional<ColourOptions> ColourOptionFile::Peek() const {
    ReadResult user = ReadUserColourFile(m_user);
    if (user.state == FileState::kGood) {
        return Decode(user.document);
    }
    // An unreadable user file also falls through here, so the shipped colours are shown and the
    // user file is not touched.
    ReadResult shipped = ReadShippedColourFile(m_default);
    if (shipped.state == FileState::kGood) {
        return Decode(shipped.document);
    }
    return std::nullopt;
}

std::optional<ColourOptions> ColourOptionFile::Load() const {
    ReadResult user = ReadUserColourFile(m_user);
    if (user.state == FileState::kGood) {
        return Decode(user.document);
    }
    ReadResult shipped = ReadShippedColourFile(m_default);
    // With no usable shipped copy nothing is written, even when the user file is missing.
    if (shipped.state != FileState::kGood) {
        platform::TraceF("%s: no colour file to start from", m_default.string().c_str());
        return std::nullopt;
    }
    // A file that is there but cannot be read may be good: it is left alone.
    if (user.state == FileState::kMissing && !profile::TryWriteJsonFile(shipped.document, m_user)) {
        platform::TraceF("%s: the colour file could not be written", m_user.string().c_str());
    }
    // A failed seed is only traced: the shipped colours are still returned, and the next Load
    // tries the write again.
    return Decode(shipped.document);
}

namespace {

// The document a save starts from: the user file, else the shipped copy,
// else an empty one; nullopt when the user file is there but unreadable.
std::optional<Json::Value> SaveBase(const fs::path& user, const fs::path& shipped) {
    ReadResult current = ReadUserColourFile(user);
    if (current.state == FileState::kGood) {
        return std::move(current.document);
    }
    if (current.state == FileState::kUnreadable) {
        platform::ReportNotSaved(user, "it could not be read, so it is not written over");
        return std::nullopt;
    }
    ReadResult base = ReadShippedColourFile(shipped);
    return base.state == FileState::kGood ? std::move(base.document)
                                          : Json::Value(Json::objectValue);
}

// A colour the user picked that does not reach the file is told.
bool Write(const Json::Value& document, const fs::path& user) {
    if (profile::TryWriteJsonFile(document, user)) {
        return true;
    }
    platform::ReportNotSaved(user, platform::LastWriteError());
    return false;
}

}  // namespace

bool ColourOptionFile::SaveSwatches(
    const std::array<std::optional<uint32_t>, kColourSlotCount>& swatches, int swatchIndex) const {
    // Each save reads the file afresh, so the part written by the other save method stays as the
    // file has it.
    std::optional<Json::Value> document = SaveBase(m_user, m_default);
    if (!document) {
        return false;
    }
    Json::Value& root = profile::ObjectMember(*document, kRoot);
    Json::Value& list = profile::ObjectMember(root, kSwatches);
    for (int i = 0; i < kColourSlotCount; ++i) {
        // An empty swatch leaves its entry as the file has it; a filled one overwrites only that
        // entry's "color".
        if (swatches[i]) {
            Json::Value& entry = profile::ArrayElement(list, static_cast<uint32_t>(i));
            profile::ObjectMember(entry, kColour) = ColourText(*swatches[i]);
        }
    }
    // Stored as given; Decode later drops it unless it is within 0..19.
    root[kSwatchIndex] = swatchIndex;
    return Write(*document, m_user);
}

bool ColourOptionFile::SaveCollected(
    const std::array<std::optional<CollectedColour>, kColourSlotCount>& collected,
    int collectedIndex) const {
    std::optional<Json::Value> document = SaveBase(m_user, m_default);
    if (!document) {
        return false;
    }
    Json::Value& root = profile::ObjectMember(*document, kRoot);
    Json::Value& list = profile::ObjectMember(root, kCollected);
    for (int i = 0; i < kColourSlotCount; ++i) {
        if (collected[i]) {
            Json::Value& entry = profile::ArrayElement(list, static_cast<uint32_t>(i));
            profile::ObjectMember(entry, kColour) = ColourText(collected[i]->colour);
            // UserData is written with the colour, so filling a slot replaces both members.
            entry[kUserData] = collected[i]->userData;
        }
    }
    // -1 is stored as well and reads back as no collected slot chosen.
    root[kCollectedIndex] = collectedIndex;
    return Write(*document, m_user);
}

}  // namespace lighting
