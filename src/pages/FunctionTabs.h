// The row of function tabs over a page's panels: eight options, each naming
// a function panel by its code (1 lighting, 2 keys, 3 macros, 4 system,
// 5 pointer, 6 voice, 7 voice effects, 8 virtual surround). The profile
// selector carries the row where a page has one; otherwise the page's own
// layout does.
#pragma once

#include <string>

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
}  // namespace DuiLib

namespace pages {

constexpr int kFunctionTabCount = 8;

// The option name of a code 1..8, or nullptr.
const char* FunctionTabName(int code);
// The code of a tab option's name, 0 for any other name.
int FunctionTabCode(const std::string& name);

// When all eight options exist below page: code's option selected and the
// seven others not; a code outside 1..8 leaves every option but the last
// unselected. Selecting raises no notification.
void SelectFunctionTab(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page, int code);

// The page's tab row shows code: through its profile selector when it has
// one, otherwise on the options of its own layout.
void SelectPageFunctionTab(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page, int code);

}  // namespace pages
