// CLanguageSwitch: the language the program speaks. It applies an entry of
// the language list: the entry's language file through the resource manager
// (which drops the texts drawn in the old language), the skin's fonts in the
// face of the language's script, and the choice kept in the settings store.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ui/LanguageList.h"

namespace ui {

// The face a language's texts are set in, by its identifier: the Noto face of
// its script for Chinese (simplified or traditional), Japanese, Korean and
// Thai; empty for the languages in Latin, Greek or Cyrillic letters, which
// keep the faces the skin names.
std::string LanguageFace(uint32_t languageId);

class CLanguageSwitch {
public:
    enum class Result { kApplied, kUnchanged, kRefused };

    explicit CLanguageSwitch(std::filesystem::path listFile);
    // The program's own list ("Language.config" in its default data).
    static std::filesystem::path ProgramListFile();

    // The languages of the list file, read again on every call.
    std::vector<LanguageEntry> Entries() const;
    // The entry to start with: the stored choice, else the one of the
    // session's interface language (locale, see platform::SystemLanguageName).
    int StartIndex(const std::string& locale) const;
    // The face of that entry's language (LanguageFace); empty when the list
    // has no entry.
    std::string StartFace(const std::string& locale) const;
    // The entry applied now; -1 before the first.
    int CurrentIndex() const { return m_current; }

    // Applies entry index. An index outside the list, or an entry whose
    // language file cannot be read, is refused and changes nothing; the entry
    // in use changes nothing either. With store the entry's identifier is
    // kept in the settings store (the user's choice; the language applied at
    // start is not stored, so a user who never chose follows the session).
    Result Apply(int index, bool store);

private:
    static int StartIndexIn(const std::vector<LanguageEntry>& list, const std::string& locale);
    void ApplyFonts(const std::string& face);

    std::filesystem::path m_listFile;
    int m_current = -1;
    std::optional<std::string> m_face;
};

}  // namespace ui
