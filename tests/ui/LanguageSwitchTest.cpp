// The language the program speaks: the language list read from its file,
// applying an entry (valid, outside the list, a language file that cannot be
// read, a missing list, the entry in use), the choice kept in the settings
// store even for a user who never chose before, the session's locale deciding
// the first start, and the skin's fonts set in the face of each language's
// script, with the texts drawn in the old face dropped.
#include <gtest/gtest.h>

#include <QImage>
#include <QSettings>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/Trace.h"
#include "support/QtApp.h"
#include "support/TempFolder.h"
#include "ui/LanguageSwitch.h"
#include "uilib/DialogBuilder.h"
#include "uilib/FontTable.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace {

using testing_support::TempFolder;

// Chinese first, as the program ships its list.
const char kShippedList[] = R"({"Language": [
    {"Language_ID": 2052, "Language_file": "lan_cn.xml", "Language_name": "cn",
     "Language_text": "简体中文"},
    {"Language_ID": 1033, "Language_file": "lan_en.xml", "Language_name": "en",
     "Language_text": "English"}]})";

// QSettings reads the configuration home once per process: every test here
// shares one and removes the value it uses.
class LanguageSwitch : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_home = new TempFolder;
        ::setenv("XDG_CONFIG_HOME", s_home->Path().c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete s_home;
        s_home = nullptr;
    }
    void SetUp() override {
        testing_support::EnsureApp();
        QSettings("Zentor Keyboard", "Zentor Keyboard").remove("LANGUAGE");
        DuiLib::CPaintManagerUI::SetResourcePath(
            (std::filesystem::path(ZENTOR_SOURCE_DIR) / "skin").string() + "/");
        auto& resources = DuiLib::CResourceManager::GetInstance();
        ASSERT_TRUE(resources.LoadResource("res.xml"));
        ASSERT_TRUE(resources.LoadLanguage("lan_cn.xml"));
    }
    void TearDown() override { DuiLib::CResourceManager::GetInstance().Release(); }

    std::filesystem::path List(const std::string& text) { return m_folder.Write("list", text); }

    static TempFolder* s_home;
    TempFolder m_folder;
};
TempFolder* LanguageSwitch::s_home = nullptr;

TEST_F(LanguageSwitch, ReadsTheEntriesInTheirOrderAndNothingFromABadFile) {
    auto list = ui::ReadLanguageList(List(kShippedList));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "cn");
    EXPECT_EQ(list[0].file, "lan_cn.xml");
    EXPECT_EQ(list[0].id, 2052u);
    EXPECT_EQ(list[0].text, "简体中文");
    EXPECT_EQ(list[1].file, "lan_en.xml");
    for (const char* bad : {"", "not json", R"({"Language": 5})", R"([1, 2])"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(ui::ReadLanguageList(List(bad)).empty());
    }
    EXPECT_TRUE(ui::ReadLanguageList(m_folder / "missing").empty());
}

TEST_F(LanguageSwitch, AppliesOnlyEntriesOfTheListWhoseFileCanBeRead) {
    using Result = ui::CLanguageSwitch::Result;
    const std::string withBadFile = R"({"Language": [
        {"Language_ID": 2052, "Language_file": "lan_cn.xml", "Language_name": "cn"},
        {"Language_ID": 1033, "Language_file": "lan_en.xml", "Language_name": "en"},
        {"Language_ID": 1031, "Language_file": "lan_de.xml", "Language_name": "de"},
        {"Language_ID": 1036, "Language_name": "fr"}]})";
    struct Row {
        const char* name;
        std::string list;  // empty: no list file at all
        int index;
        Result result;
        const char* okText;  // what "btn_ok" reads afterwards
        std::optional<uint32_t> stored;
    };
    const Row rows[] = {
        {"valid", kShippedList, 1, Result::kApplied, "OK", 1033},
        {"past the end", kShippedList, 2, Result::kRefused, "确定", std::nullopt},
        {"negative", kShippedList, -1, Result::kRefused, "确定", std::nullopt},
        {"language file missing", withBadFile, 2, Result::kRefused, "确定", std::nullopt},
        {"no language file named", withBadFile, 3, Result::kRefused, "确定", std::nullopt},
        {"no list file", "", 0, Result::kRefused, "确定", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QSettings("Zentor Keyboard", "Zentor Keyboard").remove("LANGUAGE");
        ASSERT_TRUE(DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_cn.xml"));
        ui::CLanguageSwitch languages(row.list.empty() ? m_folder / "none" : List(row.list));
        // The switch starts in Chinese, as the program does.
        if (!row.list.empty()) {
            ASSERT_EQ(languages.Apply(0, false), Result::kApplied);
        }
        const int before = languages.CurrentIndex();
        EXPECT_EQ(languages.Apply(row.index, true), row.result);
        EXPECT_EQ(DuiLib::CResourceManager::GetInstance().Translate("btn_ok"), row.okText);
        EXPECT_EQ(platform::ReadLanguageSetting(), row.stored);
        EXPECT_EQ(languages.CurrentIndex(), row.result == Result::kApplied ? row.index : before);
    }
}

TEST_F(LanguageSwitch, TheEntryInUseChangesNothingAndStoresNothing) {
    ui::CLanguageSwitch languages(List(kShippedList));
    ASSERT_EQ(languages.Apply(1, true), ui::CLanguageSwitch::Result::kApplied);
    QSettings("Zentor Keyboard", "Zentor Keyboard").remove("LANGUAGE");
    platform::ScopedTraceCapture trace;
    EXPECT_EQ(languages.Apply(1, true), ui::CLanguageSwitch::Result::kUnchanged);
    EXPECT_FALSE(platform::ReadLanguageSetting().has_value());
    EXPECT_FALSE(trace.Contains("写成功！"));
}

// A user who never chose has no stored value; the first choice is kept all
// the same, and the language applied at start is not taken for a choice.
TEST_F(LanguageSwitch, AChoiceIsStoredWhenNothingWasStoredBeforeAndTheStartIsNot) {
    ui::CLanguageSwitch languages(List(kShippedList));
    ASSERT_FALSE(platform::ReadLanguageSetting().has_value());
    ASSERT_EQ(languages.Apply(languages.StartIndex("zh-CN"), false),
              ui::CLanguageSwitch::Result::kApplied);
    EXPECT_FALSE(platform::ReadLanguageSetting().has_value());
    platform::ScopedTraceCapture trace;
    ASSERT_EQ(languages.Apply(1, true), ui::CLanguageSwitch::Result::kApplied);
    EXPECT_EQ(platform::ReadLanguageSetting(), 1033u);
    EXPECT_TRUE(trace.Contains("写成功！"));
    // The next start finds the choice, whatever the session's locale.
    EXPECT_EQ(ui::CLanguageSwitch(List(kShippedList)).StartIndex("zh-CN"), 1);
}

TEST_F(LanguageSwitch, TheFirstStartFollowsTheSessionLocaleAndAStoredChoiceWins) {
    struct Row {
        const char* locale;
        std::optional<uint32_t> stored;
        int index;
    };
    const Row rows[] = {
        {"zh-CN", std::nullopt, 0}, {"zh_TW.UTF-8", std::nullopt, 0},
        {"zh", std::nullopt, 0},    {"ZH-hans-CN", std::nullopt, 0},
        {"en-US", std::nullopt, 1}, {"de-DE", std::nullopt, 1},
        {"C", std::nullopt, 1},     {"zu-ZA", std::nullopt, 1},
        {"", std::nullopt, 1},      {"zh-CN", 1033u, 1},
        {"en-US", 2052u, 0},        {"en-US", 520u, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + (row.stored ? " stored" : ""));
        QSettings("Zentor Keyboard", "Zentor Keyboard").remove("LANGUAGE");
        if (row.stored) {
            ASSERT_TRUE(platform::WriteLanguageSetting(*row.stored));
        }
        EXPECT_EQ(ui::CLanguageSwitch(List(kShippedList)).StartIndex(row.locale), row.index);
    }
    // A list without English starts with its first entry.
    QSettings("Zentor Keyboard", "Zentor Keyboard").remove("LANGUAGE");
    EXPECT_EQ(ui::CLanguageSwitch(List(R"({"Language": [
        {"Language_ID": 1054, "Language_file": "lan_cn.xml"},
        {"Language_ID": 2052, "Language_file": "lan_cn.xml"}]})"))
                  .StartIndex("fr-FR"),
              0);
}

TEST_F(LanguageSwitch, EachScriptHasItsOwnFace) {
    struct Row {
        uint32_t id;
        const char* face;
    };
    const Row rows[] = {{2052, "Noto Sans CJK SC"},
                        {4100, "Noto Sans CJK SC"},
                        {1028, "Noto Sans CJK TC"},
                        {3076, "Noto Sans CJK TC"},
                        {5124, "Noto Sans CJK TC"},
                        {1041, "Noto Sans CJK JP"},
                        {1042, "Noto Sans CJK KR"},
                        {1054, "Noto Sans Thai"},
                        {1033, ""},
                        {1049, ""},
                        {1031, ""},
                        {0, ""}};
    for (const Row& row : rows) {
        EXPECT_EQ(ui::LanguageFace(row.id), row.face) << row.id;
    }
}

// The skin's fonts keep their sizes and styles and take the language's face;
// a language in Latin letters gets the skin's own faces back, and a text
// drawn in the old face is drawn again in the new one.
TEST_F(LanguageSwitch, FontsTakeTheFaceOfTheLanguageAndTheirTextsAreDrawnAgain) {
    const auto& fonts = DuiLib::CResourceManager::GetInstance().GetFonts();
    ASSERT_FALSE(fonts.empty());
    const std::string thaiList = R"({"Language": [
        {"Language_ID": 2052, "Language_file": "lan_cn.xml"},
        {"Language_ID": 1033, "Language_file": "lan_en.xml"},
        {"Language_ID": 1054, "Language_file": "lan_en.xml"}]})";
    ui::CLanguageSwitch languages(List(thaiList));
    DuiLib::CPaintManagerUI pm;
    DuiLib::CDialogBuilder builder;
    pm.AttachDialog(builder.Create(
        R"(<Window size="240,40"><Label name="title" text="app_title" font="3"/></Window>)", {},
        nullptr, &pm));
    pm.SetClientSize(240, 40);
    const std::string png = (m_folder / "title.png").string();
    auto drawn = [&] {
        EXPECT_TRUE(pm.RenderToPng(png));
        return QImage(QString::fromStdString(png));
    };
    struct Step {
        int index;
        const char* face;  // nullptr: the skin's own faces
    };
    QImage before;
    for (const Step& step : {Step{1, nullptr}, Step{0, "Noto Sans CJK SC"},
                             Step{2, "Noto Sans Thai"}, Step{1, nullptr}}) {
        SCOPED_TRACE(step.index);
        ASSERT_EQ(languages.Apply(step.index, false), ui::CLanguageSwitch::Result::kApplied);
        for (const DuiLib::FontSpec& font : fonts) {
            const QFont& applied = DuiLib::CFontTable::Instance().GetFont(font.id);
            EXPECT_EQ(applied.family().toStdString(), step.face ? step.face : font.family)
                << "font " << font.id;
            EXPECT_EQ(applied.pixelSize(), font.size) << "font " << font.id;
            EXPECT_EQ(applied.bold(), font.bold) << "font " << font.id;
        }
        // "Zentor Keyboard" reads the same in every language: only the face
        // changes, under the same font number.
        QImage now = drawn();
        if (!before.isNull()) {
            EXPECT_NE(now, before) << "the title was not drawn again in the new face";
        }
        before = now;
    }
}

}  // namespace
