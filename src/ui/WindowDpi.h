// The DPI values the program's windows accept.
#pragma once

#include "uilib/UiTypes.h"

namespace DuiLib {
class CWindowWnd;
}

namespace ui {

// dpi itself when it is 48, 72, 96, 120, 144, 168 or 192; otherwise 96, with
// errorTrace written to the trace (for example "MSG_WND DPI SET ERROR").
int CheckedDpi(int dpi, const char* errorTrace);

// A window's answer to WM_DPICHANGED (wParam the DPI, lParam the place the
// system suggests, or null): its paint manager at the checked DPI, the window
// moved to that place and laid out again. The DPI taken.
int TakeDpiChange(DuiLib::CWindowWnd& wnd, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam,
                  const char* errorTrace);

// The main window's DPI for a monitor: 144 for one larger than 1500 x 960
// pixels, otherwise 96.
int MainWindowDpi(int width, int height);

}  // namespace ui
