// The languages the program offers ("Language.config" in the default data
// folder): for each, in display order, the name handed to the resource
// manager, its language file, the identifier kept in the settings store and
// the text the language combo shows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ui {

struct LanguageEntry {
    std::string name;  // "Language_name"
    std::string file;  // "Language_file"
    uint32_t id = 0;   // "Language_ID"
    std::string text;  // "Language_text"
};

// The identifiers of the two languages the program ships.
constexpr uint32_t kLanguageIdChinese = 2052;
constexpr uint32_t kLanguageIdEnglish = 1033;

// The entries of the file, each at its index in the file's array; empty when
// the file is missing, unreadable or not a language list.
std::vector<LanguageEntry> ReadLanguageList(const std::filesystem::path& file);

// The position of the first entry with the identifier; -1 when none has it.
int LanguageIndexOf(const std::vector<LanguageEntry>& list, uint32_t id);

// The language a session's interface language asks for: Chinese for any
// Chinese locale ("zh", "zh-CN", "zh_TW.UTF-8"), English for any other.
uint32_t LanguageIdForLocale(const std::string& locale);

// The entry to start with: the stored identifier's when one is stored (the
// first entry when no entry has it), otherwise the locale's (the first entry
// when the list lacks it). 0 for an empty list.
int StartLanguageIndex(const std::vector<LanguageEntry>& list, const uint32_t* storedId,
                       const std::string& locale);

}  // namespace ui
