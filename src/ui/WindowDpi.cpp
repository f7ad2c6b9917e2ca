/*
 * Keeps window DPI values within the set the paint manager accepts, falling back to 96.
 */
#include "ui/WindowDpi.h"

#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/WindowWnd.h"

namespace ui {

int CheckedDpi(int dpi, const char* errorTrace) {
    if (DuiLib::CPaintManagerUI::IsValidDPI(dpi)) {
        return dpi;
    }
    platform::Trace(errorTrace);
    return 96;
}

int TakeDpiChange(DuiLib::CWindowWnd& wnd, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam,
                  const char* errorTrace) {
    // WM_DPICHANGED carries the DPI in the low word: a wParam of 0x00780078 gives 120.
    const int dpi = CheckedDpi(static_cast<int>(wParam & 0xFFFF), errorTrace);
    wnd.GetPaintManager().SetDPI(dpi);
    if (const auto* suggested = reinterpret_cast<const DuiLib::UiRect*>(lParam)) {
        wnd.SetWindowPos(suggested->left, suggested->top, suggested->Width(), suggested->Height());
    }
    wnd.GetPaintManager().NeedUpdate();
    return dpi;
}

int MainWindowDpi(int width, int height) {
    // Both sides must exceed the limits: 1920 x 1080 gives 144, while 1920 x 960 gives 96.
    return CheckedDpi(width > 1500 && height > 960 ? 144 : 96, "MAIN_WND DPI SET ERROR");
}

}  // namespace ui
