// Pieces the device page tests share: one Qt application, a page whose
// picture is built from a layout text, and a page that records the calls the
// page base makes on its virtual operations.
#pragma once

#include <string>
#include <vector>

#include "lighting/LightingControls.h"
#include "macro/MacroControls.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorUSBDevice.h"
#include "support/QtApp.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"

namespace pagetest {

using testing_support::EnsureApp;

// The page classes, the custom controls and the editors the page layouts
// name, the editors built into manager.
class Callback : public DuiLib::IDialogBuilderCallback {
public:
    explicit Callback(DuiLib::CPaintManagerUI* manager = nullptr) : m_manager(manager) {}
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        if (DuiLib::CControlUI* page = pages::CreatePageControl(name)) {
            return page;
        }
        if (DuiLib::CControlUI* editor = lighting::CreateLightingControl(name, this, m_manager)) {
            return editor;
        }
        if (DuiLib::CControlUI* editor = macro::CreateMacroControl(name, this, m_manager)) {
            return editor;
        }
        return ui::CreateCustomControl(name);
    }

private:
    DuiLib::CPaintManagerUI* m_manager;
};

// A base page that records what the timers and readers ask of it.
class RecordingPage : public pages::CVexmoorUSBDevice {
public:
    void SyncFromDevice() override { calls.push_back("SyncFromDevice"); }
    std::vector<std::string> calls;
    std::vector<int> codes;

protected:
    void OnDeviceCode(int slot, int code) override {
        codes.push_back(slot);
        codes.push_back(code);
    }
};

// Builds a page layout text (its root a page class) into a paint manager and
// lays it out at 1000 x 640.
template <class Page = pages::CVexmoorUSBDevice>
Page* BuildPage(DuiLib::CPaintManagerUI& pm, const std::string& xml) {
    EnsureApp();
    Callback callback(&pm);
    DuiLib::CDialogBuilder builder;
    auto* page = dynamic_cast<Page*>(builder.Create(xml, {}, &callback, &pm));
    if (page != nullptr) {
        pm.AttachDialog(page);
        pm.SetClientSize(1000, 640);
        pm.UpdateLayout();
    }
    return page;
}

}  // namespace pagetest
