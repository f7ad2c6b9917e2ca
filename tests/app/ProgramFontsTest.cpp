// The program's own fonts: before the window, those every language needs and
// those of the language shown first; the others once the window is up, each
// font once however many files hold it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainWndTestSupport.h"
#include "app/ProgramFonts.h"
#include "platform/Paths.h"
#include "ui/LanguageSwitch.h"

namespace {

// Which of the program's fonts the families are: "cjk" (the CJK font names
// a family for each of its regions), "display" (its Latin display font) and
// "thai", in that order.
std::vector<std::string> Fonts(const app::CProgramFonts& fonts) {
    const std::vector<std::string> families = fonts.Fonts().Families();
    auto has = [&](const std::string& prefix) {
        return std::any_of(families.begin(), families.end(),
                           [&](const std::string& f) { return f.rfind(prefix, 0) == 0; });
    };
    std::vector<std::string> found;
    for (const auto& [name, prefix] : {std::pair{"cjk", "Noto Sans CJK"},
                                       {"display", "Noto Sans Display"},
                                       {"thai", "Noto Sans Thai"}}) {
        if (has(prefix)) {
            found.push_back(name);
        }
    }
    return found;
}

TEST(ProgramFontsTest, TheStartLanguagesFontsFirstAndTheOthersOnceTheWindowIsUp) {
    apptest::EnsureApp();
    const std::string cjk = "cjk";
    const std::string display = "display";
    const std::string thai = "thai";
    struct Case {
        const char* language;
        uint32_t id;
        std::vector<std::string> atStart;
        int filesAtStart;
    };
    const Case cases[] = {
        {"English", 0x409, {display}, 1},
        {"German", 0x407, {display}, 1},
        {"Chinese (China)", 0x804, {cjk, display}, 3},
        {"Chinese (Taiwan)", 0x404, {cjk, display}, 3},
        {"Japanese", 0x411, {cjk, display}, 3},
        {"Thai", 0x41E, {display, thai}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        app::CProgramFonts fonts(platform::FontFolder());
        fonts.LoadForStart(ui::LanguageFace(c.id));
        EXPECT_EQ(Fonts(fonts), c.atStart);
        EXPECT_EQ(fonts.Fonts().FileCount(), c.filesAtStart);

        EXPECT_TRUE(fonts.LoadRest());
        EXPECT_EQ(Fonts(fonts), (std::vector<std::string>{cjk, display, thai}));
        EXPECT_EQ(fonts.Fonts().FileCount(), 4);
        // The two CJK files hold the same font.
        EXPECT_EQ(fonts.Fonts().RegisteredCount(), 3);
        EXPECT_FALSE(fonts.LoadRest()) << "nothing is left to load";
    }
}

TEST(ProgramFontsTest, AMissingFolderLoadsNothing) {
    apptest::EnsureApp();
    app::CProgramFonts fonts(platform::FontFolder() / "missing");
    fonts.LoadForStart("Noto Sans Thai");
    EXPECT_EQ(fonts.Fonts().FileCount(), 0);
    EXPECT_FALSE(fonts.LoadRest());
}

}  // namespace
