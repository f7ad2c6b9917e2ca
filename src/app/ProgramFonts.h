// CProgramFonts: the fonts the program brings in its font folder, registered
// for the program alone. Registering a font makes the font library read its
// whole character map, and the CJK font's map is most of the time the start
// spends on fonts; so a font that only some languages need is registered
// before the window only when the language shown first needs it, and the
// others once the window is up (LoadRest), before anyone can switch.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "uilib/PrivateFonts.h"

namespace app {

class CProgramFonts {
public:
    explicit CProgramFonts(std::filesystem::path folder);

    // The fonts every language needs, and those that serve face (a language
    // face, see ui::LanguageFace; empty for a language with none).
    void LoadForStart(const std::string& face);
    // Every font not tried yet; true when one of them was registered (not
    // only found to be a copy of one registered before).
    bool LoadRest();
    // Removes every font, last loaded first.
    void RemoveAll() { m_fonts.RemoveAll(); }
    const DuiLib::CPrivateFonts& Fonts() const { return m_fonts; }

private:
    bool Load(std::size_t row);

    std::filesystem::path m_folder;
    DuiLib::CPrivateFonts m_fonts;
    std::vector<bool> m_tried;
};

}  // namespace app
