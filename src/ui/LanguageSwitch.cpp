/*
 * Maps a language identifier to a font face and applies entries of the language list. Applying
 * loads the entry's language file, rebuilds the skin's fonts when the face differs from the last
 * one applied, and optionally stores the choice. Entries are read from the file again on every
 * call, so an index always refers to the file as it is at that moment. m_current and m_face change
 * only after a successful apply.
 */
#include "ui/LanguageSwitch.h"

#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace ui {

std::string LanguageFace(uint32_t languageId) {
    // Language identifiers: the low ten bits name the language, the bits
    // above its variant (for Chinese: 1 Taiwan, 2 China, 3 Hong Kong,
    // 4 Singapore, 5 Macao).
    const uint32_t language = languageId & 0x3FF;
    // For example, kLanguageIdChinese 2052 is 0x804, which gives language 0x04 and variant 2, so
    // the simplified face. kLanguageIdEnglish 1033 is 0x409, which falls to the empty face.
    const uint32_t variant = languageId >> 10;
    switch (language) {
        case 0x04:
            // Every variant other than 1, 3 and 5, including 0, gets the simplified face.
            return variant == 1 || variant == 3 || variant == 5 ? "Noto Sans CJK TC"
                                                                : "Noto Sans CJK SC";
        case 0x11:
            return "Noto Sans CJK JP";
        case 0x12:
            return "Noto Sans CJK KR";
        case 0x1E:
            return "Noto Sans Thai";
        default:
            return {};
    }
}

std::filesystem::path CLanguageSwitch::ProgramListFile() {
    return platform::DefaultDataFolder() / "Language.config";
}

CLanguageSwitch::CLanguageSwitch(std::filesystem::path listFile)
    : m_listFile(std::move(listFile)) {}

std::vector<LanguageEntry> CLanguageSwitch::Entries() const {
    return ReadLanguageList(m_listFile);
}

int CLanguageSwitch::StartIndex(const std::string& locale) const {
    return StartIndexIn(Entries(), locale);
}

int CLanguageSwitch::StartIndexIn(const std::vector<LanguageEntry>& list,
                                  const std::string& locale) {
    // With no stored choice, the locale decides.
    std::optional<uint32_t> stored = platform::ReadLanguageSetting();
    return StartLanguageIndex(list, stored ? &*stored : nullptr, locale);
}

std::string CLanguageSwitch::StartFace(const std::string& locale) const {
    const std::vector<LanguageEntry> list = Entries();
    const int index = StartIndexIn(list, locale);
    // StartLanguageIndex returns 0 even for an empty list, so the size is checked here before
    // indexing.
    return index >= 0 && static_cast<size_t>(index) < list.size()
               ? LanguageFace(list[static_cast<size_t>(index)].id)
               : std::string();
}

CLanguageSwitch::Result CLanguageSwitch::Apply(int index, bool store) {
    const std::vector<LanguageEntry> list = Entries();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        platform::TraceF("language %d is not in the list of %zu", index, list.size());
        return Result::kRefused;
    }
    // The index is compared, not the identifier. Because the list is re-read, an unchanged index
    // means the same position in the current file.
    if (index == m_current) {
        return Result::kUnchanged;
    }
    const LanguageEntry& entry = list[static_cast<size_t>(index)];
    // An empty file name is refused without trying to load it. On any refusal, m_current and the
    // fonts stay as they were.
    if (entry.file.empty() || !DuiLib::CResourceManager::GetInstance().LoadLanguage(entry.file)) {
        platform::TraceF("language %s: its file \"%s\" cannot be read; the language stays",
                         entry.name.c_str(), entry.file.c_str());
        return Result::kRefused;
    }
    const std::string face = LanguageFace(entry.id);
    // m_face has no value before the first apply, so the first apply always rebuilds the fonts,
    // even for an empty face. Switching between two languages that share a face skips the rebuild.
    if (!m_face || *m_face != face) {
        ApplyFonts(face);
    }
    m_current = index;
    platform::TraceF("language: %s (%s)", entry.name.c_str(), entry.file.c_str());
    // A failed write is only traced, and the result is still kApplied because the language is
    // already in use.
    if (store) {
        platform::Trace(platform::WriteLanguageSetting(entry.id)
                            ? "写成功！"
                            : "the language choice was not stored");
    }
    return Result::kApplied;
}

// Every font of the skin again, with its size and style, in the face of the
// language (the skin's own faces when the language has none).
void CLanguageSwitch::ApplyFonts(const std::string& face) {
    // The font specs are taken before the fonts are removed, because they are re-added from this
    // copy. An empty face keeps each font's own family.
    const std::vector<DuiLib::FontSpec> fonts = DuiLib::CResourceManager::GetInstance().GetFonts();
    DuiLib::CPaintManagerUI::RemoveAllFonts();
    for (const DuiLib::FontSpec& font : fonts) {
        DuiLib::CPaintManagerUI::AddFont(font.id, face.empty() ? font.family : face, font.size,
                                         font.bold, font.underline, font.italic, font.isDefault);
    }
    m_face = face;
}

}  // namespace ui
