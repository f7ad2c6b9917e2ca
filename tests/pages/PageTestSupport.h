// Pieces the device page tests share: one Qt application, a page whose
// picture is built from a layout text, and a wait that runs the UI thread's
// events (what a session tells its page reaches the page through them).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "headset/HeadsetControls.h"
#include "lighting/LightingControls.h"
#include "macro/MacroControls.h"
#include "pages/PageClasses.h"
#include "pages/VexmoorUSBDevice.h"
#include "support/QtApp.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/UiTestDriver.h"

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
        if (DuiLib::CControlUI* editor = headset::CreateHeadsetControl(name, this, m_manager)) {
            return editor;
        }
        return ui::CreateCustomControl(name);
    }

private:
    DuiLib::CPaintManagerUI* m_manager;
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

// Runs the UI thread's events until done() holds (a generous while at most);
// its last answer.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        DuiLib::CUiTestDriver::ProcessEvents(5);
    }
    return done();
}

}  // namespace pagetest
