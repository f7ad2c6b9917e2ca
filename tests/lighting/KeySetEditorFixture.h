// The key assignment editor built from its shipped layout, with the skin and
// the English texts loaded, for tests that drive it as the main window does.
#pragma once

#include <gtest/gtest.h>

#include "lighting/KeySetControlUI.h"
#include "lighting/LightingControls.h"
#include "support/QtApp.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/ComboUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/EditUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace lightingtest {

// When the dialog builder asks for a control, the lighting controls are tried first. The custom
// controls are tried only when that returns null.
class Callback : public DuiLib::IDialogBuilderCallback {
public:
    explicit Callback(DuiLib::CPaintManagerUI* pm) : m_pm(pm) {}
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        if (DuiLib::CControlUI* control = lighting::CreateLightingControl(name, this, m_pm)) {
            return control;
        }
        return ui::CreateCustomControl(name);
    }

private:
    // The pointer is not owned; it is the fixture's paint manager, passed on to lighting controls
    // as they are made.
    DuiLib::CPaintManagerUI* m_pm;
};

class KeySetEditorTest : public ::testing::Test {
protected:
    // The app, the skin path and the English texts are set before building, so the layout's texts
    // resolve.
    void SetUp() override {
        testing_support::EnsureApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        // The callback lives on the stack, which is enough because it is only used during Create.
        Callback callback(&m_pm);
        DuiLib::CDialogBuilder builder;
        m_editor = dynamic_cast<lighting::CKeySetControlUI*>(
            builder.Create(lighting::kKeySetLayout, {}, &callback, &m_pm));
        // Each builder report becomes its own non-fatal failure, so layout problems show even when
        // the editor is still built.
        for (const std::string& report : builder.Reports()) {
            ADD_FAILURE() << report;
        }
        ASSERT_NE(m_editor, nullptr);
        // The editor is attached, sized to 900 by 190 and laid out before its controls are looked
        // up and its kind is set.
        m_pm.AttachDialog(m_editor);
        m_pm.SetClientSize(900, 190);
        m_pm.UpdateLayout();
        m_editor->FindControls();
        m_editor->SetEditorKind(1);
    }
    // If SetUp failed before AttachDialog there is no root, so nothing is deleted.
    void TearDown() override {
        if (m_pm.GetRoot() != nullptr) {
            m_pm.DetachAndDeleteRoot();
        }
    }

    // Find gives null for a missing name or a control of another type. Selected, Text and SetText
    // use the result without checking it.
    template <class T = DuiLib::CControlUI>
    T* Find(const std::string& name) {
        return dynamic_cast<T*>(m_pm.FindControl(name));
    }
    int Selected(const std::string& combo) { return Find<DuiLib::CComboUI>(combo)->GetCurSel(); }
    std::string Text(const std::string& name) { return Find(name)->GetText(); }
    void SetText(const std::string& name, const std::string& text) { Find(name)->SetText(text); }

    DuiLib::CPaintManagerUI m_pm;
    lighting::CKeySetControlUI* m_editor = nullptr;
};

}  // namespace lightingtest
