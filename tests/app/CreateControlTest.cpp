// The main window's builder callback: class names of the program's controls
// make the registered class (nothing until it is registered), composite
// controls are built from their own layout files, and any other name yields
// no control.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "MainWndTestSupport.h"
#include "support/TempFolder.h"
#include "uilib/ControlFactory.h"
#include "uilib/LabelUI.h"

namespace {

class CreateControlTest : public ::testing::Test {
protected:
    // Each test gets its own temporary skin folder as the resource path, so the layout files
    // written below are the only ones the window's builder can find.
    void SetUp() override {
        apptest::EnsureApp();
        // The resource path is global, so it is saved here and put back in TearDown for later
        // tests.
        m_savedPath = DuiLib::CPaintManagerUI::GetResourcePath();
        DuiLib::CPaintManagerUI::SetResourcePath(m_skin.Path().string() + "/");
    }
    void TearDown() override {
        // The factory is a shared instance, so clearing it keeps this test's registration from
        // reaching other tests.
        DuiLib::CControlFactory::GetInstance().Clear();
        DuiLib::CPaintManagerUI::SetResourcePath(m_savedPath);
    }
    // Parent folders are made because the layouts live in nested folders; the temporary stream
    // closes at the end of the statement, so the file is complete before CreateControl reads it.
    void WriteLayout(const std::string& file, const std::string& text) {
        std::filesystem::path path = m_skin.Path() / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    testing_support::TempFolder m_skin;
    std::string m_savedPath;
};

TEST_F(CreateControlTest, ProgramClassesAppearOnceRegistered) {
    app::CMainWnd wnd;
    EXPECT_EQ(wnd.CreateControl("CircleProgress"), nullptr);
    DuiLib::CControlFactory::GetInstance().RegistControl("CCircleProgressUI", [] {
        auto* control = new DuiLib::CLabelUI();
        control->SetName("made_by_factory");
        return control;
    });
    // The lower-case layout name still finds the control registered as "CCircleProgressUI", so the
    // name match ignores case; the unique_ptr takes ownership of the returned control.
    std::unique_ptr<DuiLib::CControlUI> made(wnd.CreateControl("circleprogress"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "made_by_factory");
    // The factory's name is not a layout class name.
    EXPECT_EQ(wnd.CreateControl("CCircleProgressUI"), nullptr);
    // Unknown and empty names both yield no control.
    EXPECT_EQ(wnd.CreateControl("NoSuchControl"), nullptr);
    EXPECT_EQ(wnd.CreateControl(""), nullptr);
}

TEST_F(CreateControlTest, CompositeControlsAreBuiltFromTheirLayoutFiles) {
    app::CMainWnd wnd;
    EXPECT_EQ(wnd.CreateControl("LightSetControlUI"), nullptr) << "no layout file yet";
    struct Row {
        const char* className;
        const char* file;
    };
    const Row rows[] = {
        {"DeviceProfileUI", "XML/CustomControlXML/DeviceProfile.xml"},
        {"LightSetControlUI", "XML/CustomControlXML/LightControl.xml"},
        {"LightSetControlNarrowUI", "XML/CustomControlXML/LightControlNarrow.xml"},
        {"Voice6533SetControlUI", "XML/CustomControlXML/Voice6533Control.xml"},
        {"MagicSetControlUI", "XML/CustomControlXML/MagicControl.xml"},
        {"KeySetControlUI", "XML/CustomControlXML/KeySetControl.xml"},
        {"MacroSetControlUI", "XML/CustomControlXML/MacroControl.xml"},
        {"ShootKeySetControlUI", "XML/CustomControlXML/ShootControl.xml"},
        {"VirtualSetControlUI", "XML/CustomControlXML/VirtualSet.xml"},
    };
    // Each root is named "<class>_root", so the built control's name shows which layout file was
    // read.
    for (const Row& row : rows) {
        WriteLayout(row.file, std::string("<VerticalLayout name=\"") + row.className +
                                  "_root\"><Label name=\"inside\"/></VerticalLayout>");
    }
    for (const Row& row : rows) {
        // Failures inside the loop are labelled with the class being built.
        SCOPED_TRACE(row.className);
        std::unique_ptr<DuiLib::CControlUI> built(wnd.CreateControl(row.className));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->GetName(), std::string(row.className) + "_root");
    }
}

}  // namespace
