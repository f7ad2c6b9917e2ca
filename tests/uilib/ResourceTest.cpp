/*
 * Tests the resource manager's language tables and resource description through a label and an
 * edit, using small XML files written into a fresh temporary directory. SetUp points the paint
 * manager's resource path at that directory. TearDown releases the resource manager singleton and
 * restores the saved path, so nothing one test loads is seen by the next. The tests cover key
 * translation, plain text that skips lookup, failed loads that keep the current language, and the
 * layout and icon lookups in res.xml.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "UiTestSupport.h"
#include "uilib/EditUI.h"
#include "uilib/LabelUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

using namespace DuiLib;

namespace {

class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureApp();
        // A fatal failure here ends SetUp before any file is written, and gtest then skips the
        // test body.
        ASSERT_TRUE(dir.isValid());
        // The resource path is process-wide, so it is saved here and put back in TearDown.
        saved = CPaintManagerUI::GetResourcePath();
        CPaintManagerUI::SetResourcePath(dir.path().toStdString());
        // The Chinese table has two keys and the English one only Key_Set, so message_text_7 has
        // no English text.
        Write("lan_cn.xml",
              "<Language><Text id=\"Key_Set\" value=\"按键设置\"/>"
              "<Text id=\"message_text_7\" value=\"确定删除？\"/></Language>");
        Write("lan_en.xml", "<Language><Text id=\"Key_Set\" value=\"Key settings\"/></Language>");
        // Declares a font, maps the layout name XML_MAIN to a file, and maps icon id 107 to
        // app.png.
        Write("res.xml",
              "<Res><Font id=\"3\" name=\"Noto Sans\" size=\"14\"/>"
              "<Xml name=\"XML_MAIN\" file=\"XML/main.xml\"/><Icon id=\"107\" "
              "file=\"app.png\"/></Res>");
    }
    void TearDown() override {
        // Without this the singleton would keep this test's language and resources for the next
        // test.
        CResourceManager::GetInstance().Release();
        CPaintManagerUI::SetResourcePath(saved);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before anything loads it.
        std::ofstream(dir.filePath(QString::fromStdString(name)).toStdString()) << text;
    }

    // The directory and the files written into it are removed when the fixture is destroyed.
    QTemporaryDir dir;
    std::string saved;
};

TEST_F(ResourceTest, LabelsShowTranslationsAndReadThemBack) {
    auto& resources = CResourceManager::GetInstance();
    ASSERT_TRUE(resources.LoadLanguage("lan_cn.xml"));
    CLabelUI label;
    label.SetText("Key_Set");
    EXPECT_EQ(label.GetText(), "按键设置");
    // The label keeps the key it was given; only GetText translates it.
    EXPECT_EQ(label.GetRawText(), "Key_Set");
    // A key without a translation shows the key.
    label.SetText("no_such_key");
    EXPECT_EQ(label.GetText(), "no_such_key");

    // The label is set while the Chinese table is current, and the table is then swapped
    // underneath it.
    label.SetText("message_text_7");
    ASSERT_TRUE(resources.LoadLanguage("lan_en.xml"));
    // The text is looked up again in the new table. English has no entry for this key, so the key
    // shows rather than the old Chinese text.
    EXPECT_EQ(label.GetText(), "message_text_7");
    label.SetText("Key_Set");
    EXPECT_EQ(label.GetText(), "Key settings");
    // Reports the file name of the last successful load.
    EXPECT_EQ(resources.GetLanguage(), "lan_en.xml");
}

// Names the user chose are shown as they are, even one that is also a
// language key: set as plain text, or typed into an edit.
TEST_F(ResourceTest, PlainTextIsNeverTakenForALanguageKey) {
    ASSERT_TRUE(CResourceManager::GetInstance().LoadLanguage("lan_cn.xml"));
    CLabelUI label;
    label.SetPlainText("Key_Set");
    EXPECT_EQ(label.GetText(), "Key_Set");
    EXPECT_TRUE(label.IsPlainText());
    label.SetText("Key_Set");
    EXPECT_EQ(label.GetText(), "按键设置") << "a text set as a key is a key again";
    label.SetPlainText("Key_Set");
    EXPECT_EQ(label.GetText(), "Key_Set") << "the same text, now plain";

    // A character event types into the edit, and the typed text stays literal even though it
    // matches a key.
    CEditUI edit;
    TEventUI typed;
    typed.Type = UIEVENT_CHAR;
    typed.text = "Key_Set";
    edit.DoEvent(typed);
    EXPECT_EQ(edit.GetText(), "Key_Set");
}

TEST_F(ResourceTest, BrokenLanguageFileKeepsTheCurrentTexts) {
    auto& resources = CResourceManager::GetInstance();
    ASSERT_TRUE(resources.LoadLanguage("lan_cn.xml"));
    // The Text element is never closed, so this file is malformed XML.
    Write("broken.xml", "<Language><Text id=\"Key_Set\" value=\"x\"></Language>");
    EXPECT_FALSE(resources.LoadLanguage("broken.xml"));
    EXPECT_FALSE(resources.LoadLanguage("missing.xml"));
    // Neither the parse failure nor the missing file replaced the table that was loaded first.
    EXPECT_EQ(resources.Translate("Key_Set"), "按键设置");
}

TEST_F(ResourceTest, ResourceDescriptionNamesLayoutsIconsAndFonts) {
    auto& resources = CResourceManager::GetInstance();
    ASSERT_TRUE(resources.LoadResource("res.xml"));
    EXPECT_EQ(resources.GetXmlPath("XML_MAIN"), "XML/main.xml");
    // A name that res.xml does not declare comes back unchanged, as a path.
    EXPECT_EQ(resources.GetXmlPath("other.xml"), "other.xml");
    // Only containment is checked, so a returned path with a directory in front of app.png also
    // passes.
    EXPECT_NE(resources.GetIconFile(107).find("app.png"), std::string::npos);
    // An id not declared in res.xml gives an empty string.
    EXPECT_TRUE(resources.GetIconFile(108).empty());
}

}  // namespace
