/*
 * Checks that CPrivateFonts registers a font once, whether it is reached by its system path, a
 * symbolic link, a byte copy or a link to that copy, and that it rejects unreadable files. The
 * test builds a temporary folder of such paths plus bad files, then loads every row in order and
 * compares each result. Finally it checks the counts and family names, and that RemoveAll empties
 * the file list.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "UiTestSupport.h"
#include "uilib/PrivateFonts.h"

using namespace DuiLib;
namespace fs = std::filesystem;

namespace {

const char kThai[] = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
const char kDisplay[] = "/usr/share/fonts/truetype/noto/NotoSansDisplay-Bold.ttf";

TEST(PrivateFontsTest, EachFontRegistersOnceHoweverItIsReachedAndBadFilesAreSkipped) {
    uitest::EnsureApp();
    if (!fs::exists(kThai) || !fs::exists(kDisplay)) {
        GTEST_SKIP() << kThai << " or " << kDisplay << " is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = dir.path().toStdString();
    fs::create_symlink(kThai, folder / "Linked.ttf");
    fs::copy_file(kThai, folder / "Copied.ttf");
    fs::create_symlink(folder / "Copied.ttf", folder / "LinkToCopy.ttf");
    fs::copy_file(kDisplay, folder / "Display.ttf");
    fs::copy_file(kDisplay, folder / "DisplayCopy.ttf");
    { std::ofstream touch(folder / "empty.ttf"); }
    std::ofstream(folder / "junk.ttf") << "not a font at all";
    // The target nothing.ttf is never created, so this link dangles.
    fs::create_symlink(folder / "nothing.ttf", folder / "Dangling.ttf");

    struct Row {
        const char* name;
        fs::path path;
        bool loads;
    } rows[] = {
        {"the Debian file", kThai, true},
        {"a link to it", folder / "Linked.ttf", true},
        {"a copy of its bytes", folder / "Copied.ttf", true},
        {"a link to the copy", folder / "LinkToCopy.ttf", true},
        {"another font", folder / "Display.ttf", true},
        {"a copy of a larger font", folder / "DisplayCopy.ttf", true},
        {"a missing file", folder / "missing.ttf", false},
        {"an empty file", folder / "empty.ttf", false},
        {"not a font", folder / "junk.ttf", false},
        {"a dangling link", folder / "Dangling.ttf", false},
    };
    CPrivateFonts fonts;
    for (const Row& row : rows) {
        EXPECT_EQ(fonts.Load(row.path.string()), row.loads) << row.name;
    }
    // Six rows load, yet only two fonts are registered: the four Thai paths and both Display
    // copies each count once.
    EXPECT_EQ(fonts.FileCount(), 6);
    EXPECT_EQ(fonts.RegisteredCount(), 2);
    std::vector<std::string> families = fonts.Families();
    // Sorted so the comparison does not depend on the order Families returns.
    std::sort(families.begin(), families.end());
    EXPECT_EQ(families, (std::vector<std::string>{"Noto Sans Display", "Noto Sans Thai"}));
    fonts.RemoveAll();
    EXPECT_EQ(fonts.FileCount(), 0);
}

}  // namespace
