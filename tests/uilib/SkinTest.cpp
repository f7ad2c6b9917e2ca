#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QWidget>
#include <filesystem>

#include "UiTestSupport.h"
#include "platform/Trace.h"
#include "uilib/ContainerUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/WindowImplBase.h"

using namespace DuiLib;
namespace fs = std::filesystem;

namespace {

// The skin directory is found from a source-directory macro, so these tests read the files in the
// source checkout.
const fs::path kSkin = fs::path(ZENTOR_SOURCE_DIR) / "skin";

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::EnsureApp();
        saved = CPaintManagerUI::GetResourcePath();
        // Names such as res.xml, the language files and XML/... layouts are resolved against this
        // directory.
        CPaintManagerUI::SetResourcePath(kSkin.string() + "/");
    }
    void TearDown() override {
        CResourceManager::GetInstance().Release();
        CPaintManagerUI::SetResourcePath(saved);
    }
    std::string saved;
};

// The program's own control classes, which the layouts name and the program
// creates. Here each stands in as a container that takes any attribute of its
// own, so the rest of a layout (library classes, attributes, images, texts) is
// still checked.
const char* const kProgramClasses[] = {"CircleProgress",
                                       "BatteryGlyph",
                                       "SelectPanel",
                                       "DeviceKeyButton",
                                       "HandImgButton",
                                       "AudioRecord",
                                       "HandImgSelectButton",
                                       "RedioMacroButton",
                                       "ComboEditContainerElement",
                                       "VexmoorMousePadDevice",
                                       "VexmoorVO6533Device",
                                       "VexmoorMouseDevice",
                                       "VexmoorKeyboardDevice",
                                       "DeviceProfile",
                                       "LightControl",
                                       "MagicControl",
                                       "Voice6533Control",
                                       "KeySetControl",
                                       "KeySetControlUI",
                                       "LightSetControlUI",
                                       "LightSetControlNarrowUI",
                                       "MacroControl",
                                       "MacroSetControlUI",
                                       "MacroSetControlNarrowUI",
                                       "NoticeLabel",
                                       "ShootControl",
                                       "ShootKeySetControlUI",
                                       "Voice6533SetControlUI",
                                       "MagicSetControlUI",
                                       "VirtualSetControlUI",
                                       "DeviceOption",
                                       "MpDevicePower",
                                       "CCircleProgressUI",
                                       "CBatteryGlyphUI",
                                       "CChartViewUI",
                                       "CWndUI",
                                       "CSelectPanelUI",
                                       "CDeviceKeyButtonUI",
                                       "CCloudShareListItemUI",
                                       "CUpdateInfoListItemUI",
                                       "UpdateInfoListItemUI",
                                       "CDeviceOptionUI",
                                       "CMpDevicePowerUI",
                                       "CComboEditContainerElementUI",
                                       "CHandImgButtonUI",
                                       "CHandImgSelectButtonUI",
                                       "CRedioMacroButtonUI",
                                       "CAudioRecordUI",
                                       "CLightControlUI",
                                       "CMacroControlUI",
                                       "CKeySetControlUI",
                                       "CDeviceProfileUI",
                                       "CShootControlUI",
                                       "CMagicControlUI",
                                       "CVoice6533ControlUI",
                                       "CVexmoorUSBDevice",
                                       "CVexmoorMousePadDevice",
                                       "CVexmoorVO6533Device"};

// Passes each attribute to the container, so attributes the container knows still take effect. It
// returns true whatever the base returned, so an attribute only the program's class understands is
// still accepted.
class CStandInUI : public CContainerUI {
public:
    bool SetAttribute(const std::string& name, const std::string& value) override {
        CContainerUI::SetAttribute(name, value);
        return true;
    }
};

class StandInCallback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(const std::string& className) override {
        for (const char* known : kProgramClasses) {
            if (EqualsNoCase(className, known)) {
                return new CStandInUI();
            }
        }
        // Any other name, such as a library class, gets nullptr and is left to the builder.
        return nullptr;
    }
};

// Texts that look like language keys (a word with "_" and no blank).
bool LooksLikeKey(const std::string& text) {
    // "Key_Set" counts as a key; "Key settings" (a blank) and "Exit" (no "_") do not.
    return text.find('_') != std::string::npos && text.find(' ') == std::string::npos;
}

TEST_F(SkinTest, ResourceDescriptionAndLanguagesLoadWithoutReports) {
    // The capture starts before the loads, so any report they emit ends up in Lines().
    platform::ScopedTraceCapture trace;
    auto& resources = CResourceManager::GetInstance();
    ASSERT_TRUE(resources.LoadResource("res.xml"));
    ASSERT_TRUE(resources.LoadLanguage("lan_en.xml"));
    ASSERT_TRUE(resources.LoadLanguage("lan_cn.xml"));
    // The streamed message is only evaluated when the expectation fails, which means at least one
    // line exists, so index 0 is in range.
    EXPECT_TRUE(trace.Lines().empty()) << trace.Lines()[0];
    // The icon path from res.xml must point at a file that really exists in the skin.
    EXPECT_TRUE(fs::exists(resources.GetIconFile(107)));
    EXPECT_EQ(resources.GetXmlPath("XML_MAIN"), "XML/main.xml");
}

TEST_F(SkinTest, EveryLayoutBuildsWithoutASingleReportAndItsKeysAreTranslated) {
    auto& resources = CResourceManager::GetInstance();
    ASSERT_TRUE(resources.LoadResource("res.xml"));
    int layouts = 0;
    // Walks the layout tree recursively and builds each .xml file found; other files are skipped
    // and not counted.
    for (const auto& entry : fs::recursive_directory_iterator(kSkin / "XML")) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        ++layouts;
        // A path relative to the skin directory, such as XML/main.xml, which the builder resolves
        // through the resource path.
        std::string file = fs::relative(entry.path(), kSkin).string();
        // Adds the layout's name to every failure raised in this pass of the loop.
        SCOPED_TRACE(file);
        // A capture per layout, so the trace check below only sees lines from building this file.
        platform::ScopedTraceCapture trace;
        // Each layout gets its own paint manager, builder and callback, so no state carries from
        // one layout to the next.
        CPaintManagerUI pm;
        CDialogBuilder builder;
        StandInCallback callback;
        CControlUI* root = builder.Create(file, {}, &callback, &pm);
        ASSERT_NE(root, nullptr);
        // Reports and trace lines are checked after the tree is attached, so anything emitted
        // while attaching also counts.
        pm.AttachDialog(root);
        for (const std::string& report : builder.Reports()) {
            ADD_FAILURE() << report;
        }
        EXPECT_TRUE(trace.Lines().empty()) << trace.Lines()[0];

        // Each language is loaded in turn and the whole tree is checked against it, so a key
        // missing from either table is reported with that table's name.
        for (const char* language : {"lan_cn.xml", "lan_en.xml"}) {
            ASSERT_TRUE(resources.LoadLanguage(language));
            // With UIFIND_ALL and a callback that always returns false, the search never stops
            // early and visits every control.
            root->FindControl(
                [&](CControlUI* c) {
                    // The raw text is the key as written in the layout, not its translation.
                    const std::string& text = c->GetRawText();
                    // FindText gives null when the loaded table has no entry for the key.
                    if (LooksLikeKey(text) && resources.FindText(text) == nullptr) {
                        ADD_FAILURE() << language << " has no text for " << text;
                    }
                    return false;
                },
                UIFIND_ALL);
        }
    }
    // Keeps an empty or misplaced XML directory from passing with nothing checked.
    EXPECT_GT(layouts, 0);
}

class SampleWnd : public WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "SampleWnd"; }
    // A layout name rather than a file, resolved through the Xml entries of res.xml.
    std::string GetSkinFile() override { return "XML_SAMPLE"; }
};

TEST_F(SkinTest, SampleWindowRendersWithTheSkinImages) {
    auto& resources = CResourceManager::GetInstance();
    ASSERT_TRUE(resources.LoadResource("res.xml"));
    ASSERT_TRUE(resources.LoadLanguage("lan_en.xml"));
    SampleWnd wnd;
    ASSERT_TRUE(wnd.Create({}, "Sample", 0, 0));
    CPaintManagerUI& pm = wnd.GetPaintManager();
    // The paint manager draws into this window's own handle.
    EXPECT_EQ(pm.GetPaintWindow(), wnd.GetHWND());
    // Sets the window icon from the icon id declared in res.xml.
    wnd.SetIcon(107);
    EXPECT_FALSE(wnd.GetWidget()->windowIcon().isNull());
    // The image is left in the system temporary directory and its path is printed, so the render
    // can be looked at after a run.
    std::string png = (fs::temp_directory_path() / "zentor_sample_window.png").string();
    ASSERT_TRUE(pm.RenderToPng(png));
    QImage image(QString::fromStdString(png));
    // The sample layout's size; the pixel offsets below assume it.
    ASSERT_EQ(image.width(), 1000);
    ASSERT_EQ(image.height(), 640);
    std::printf("sample window: %s\n", png.c_str());

    // Reads the pixel at an offset from a named control's top-left corner; the mask drops the
    // alpha byte, so the result compares with a plain RGB value.
    auto colourAt = [&](const char* name, int dx, int dy) {
        const UiRect& rc = pm.FindControl(name)->GetPos();
        return image.pixelColor(rc.left + dx, rc.top + dy).rgb() & 0xFFFFFF;
    };
    // The accent button's image, the root's background, the panel colour.
    EXPECT_EQ(colourAt("sample_ok", 4, 16), 0x18C8FFu);
    // 630 pixels down the 640-high root, near its bottom edge.
    EXPECT_EQ(colourAt("root", 4, 630), 0x15171Cu);
    EXPECT_EQ(colourAt("sample_cancel", 4, 16), 0x2A2E37u);
}

}  // namespace
