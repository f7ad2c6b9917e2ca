/*
 * Registers the font files of a fixed table from one folder, and remembers for each row whether
 * loading was tried, so each file is tried at most once. LoadForStart loads the rows that serve a
 * face, and LoadRest loads the rows still untried.
 */
#include "app/ProgramFonts.h"

#include "platform/Trace.h"

namespace app {
namespace {

struct FontFile {
    const char* file;
    // The start of the language faces it serves; null: every language.
    const char* faces;
};

const FontFile kFontFiles[] = {
    {"Simplified_Chinese.ttf", "Noto Sans CJK"},
    {"Predator-Regular.otf", nullptr},
    {"NotoSansThai-Regular.ttf", "Noto Sans Thai"},
    {"NotoSansCJKtc-Regular.otf", "Noto Sans CJK"},
};

constexpr std::size_t kFontCount = sizeof kFontFiles / sizeof kFontFiles[0];

// A row with null faces serves every face; otherwise the face must start with the row's faces
// text, so an empty face matches only the null rows. Example: "Noto Sans CJK SC" matches both CJK
// rows.
bool Serves(const FontFile& font, const std::string& face) {
    return font.faces == nullptr || (!face.empty() && face.rfind(font.faces, 0) == 0);
}

}  // namespace

CProgramFonts::CProgramFonts(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_tried(kFontCount, false) {}

void CProgramFonts::LoadForStart(const std::string& face) {
    for (std::size_t row = 0; row < kFontCount; ++row) {
        if (Serves(kFontFiles[row], face)) {
            Load(row);
        }
    }
}

bool CProgramFonts::LoadRest() {
    const int before = m_fonts.RegisteredCount();
    for (std::size_t row = 0; row < kFontCount; ++row) {
        if (!m_tried[row] && Load(row)) {
            platform::TraceF("font %s loaded once the window was up", kFontFiles[row].file);
        }
    }
    return m_fonts.RegisteredCount() > before;
}

bool CProgramFonts::Load(std::size_t row) {
    if (m_tried[row]) {
        return false;
    }
    // Marked as tried before loading, so a file that fails is not tried again by LoadRest.
    m_tried[row] = true;
    return m_fonts.Load((m_folder / kFontFiles[row].file).string());
}

}  // namespace app
