#include "ui/WindowDpi.h"

#include "platform/Trace.h"
#include "uilib/PaintManagerUI.h"

namespace ui {

int CheckedDpi(int dpi, const char* errorTrace) {
    if (DuiLib::CPaintManagerUI::IsValidDPI(dpi)) {
        return dpi;
    }
    platform::Trace(errorTrace);
    return 96;
}

int MainWindowDpi(int width, int height) {
    return CheckedDpi(width > 1500 && height > 960 ? 144 : 96, "MAIN_WND DPI SET ERROR");
}

}  // namespace ui
