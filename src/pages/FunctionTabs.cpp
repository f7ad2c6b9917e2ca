/*
 * Maps function tab codes 1..8 to option names by their position in kTabNames, and selects the
 * matching option on a page. Selection goes through the page's profile selector when the page has
 * one, or directly on the page's options otherwise.
 */
#include "pages/FunctionTabs.h"

#include <array>

#include "pages/PageEditors.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

constexpr const char* kTabNames[kFunctionTabCount] = {
    "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
    "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab",
};

}  // namespace

const char* FunctionTabName(int code) {
    // The code is one-based: 3 gives "macro_Op_tab".
    return code >= 1 && code <= kFunctionTabCount ? kTabNames[code - 1] : nullptr;
}

int FunctionTabCode(const std::string& name) {
    for (int i = 0; i < kFunctionTabCount; ++i) {
        if (name == kTabNames[i]) {
            // Codes start at 1, leaving 0 for any unknown name.
            return i + 1;
        }
    }
    return 0;
}

void SelectFunctionTab(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page, int code) {
    std::array<DuiLib::COptionUI*, kFunctionTabCount> tabs{};
    for (int i = 0; i < kFunctionTabCount; ++i) {
        tabs[i] = dynamic_cast<DuiLib::COptionUI*>(pm.FindSubControlByName(page, kTabNames[i]));
        // No option changes unless all eight are found.
        if (tabs[i] == nullptr) {
            return;
        }
    }
    const bool known = code >= 1 && code <= kFunctionTabCount;
    for (int i = 0; i < kFunctionTabCount; ++i) {
        if (known && i == code - 1) {
            tabs[i]->Selected(true, false);
        } else if (known || i < kFunctionTabCount - 1) {
            tabs[i]->Selected(false, false);
        }
    }
}

void SelectPageFunctionTab(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page, int code) {
    if (auto* selector = dynamic_cast<IPageProfileSelector*>(
            pm.FindSubControlByName(page, "DeviceProfileItem"))) {
        selector->SelectFunctionTab(code);
        return;
    }
    SelectFunctionTab(pm, page, code);
}

}  // namespace pages
