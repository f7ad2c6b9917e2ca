#include "app/ColourDialogActions.h"

#include <string>

#include "app/AuxWindows.h"
#include "lighting/ColorSelectWnd.h"
#include "pages/VexmoorMouseDevice.h"

namespace app {
namespace {

constexpr char kStageColourPrefix[] = "DPI_color_option_";
constexpr int kDialogWidth = 800;
constexpr int kDialogHeight = 572;

}  // namespace

bool OpenDpiStageColour(CAuxWindows& aux, pages::CVexmoorMouseDevice& page, int stage,
                        devices::Ticket& written) {
    DuiLib::CPaintManagerUI* pm = page.GetManager();
    DuiLib::CControlUI* button =
        pm != nullptr && stage >= 0
            ? pm->FindSubControlByName(&page, kStageColourPrefix + std::to_string(stage))
            : nullptr;
    if (aux.IsPaletteOpen() || button == nullptr) {
        return false;
    }
    DuiLib::CWindowWnd& main = aux.MainWindow();
    lighting::CColorSelectWnd dialog;
    // Created hidden and shown by the modal loop once it is in its place, so
    // it never flashes in the screen's corner.
    if (!dialog.Create(main.GetHWND(), "PalletDialog", DuiLib::WS_POPUP, DuiLib::WS_EX_TOOLWINDOW,
                       0, 0, kDialogWidth, kDialogHeight)) {
        return false;
    }
    dialog.SetDpi(main.GetPaintManager().GetDPI());
    aux.SetPalette(&dialog);
    dialog.SetColor(button->GetBkColor());
    dialog.SetSevenColorAvailable(0);
    dialog.CenterWindow();
    const DuiLib::UINT result = dialog.ShowModal();
    aux.SetPalette(nullptr);
    if (result != lighting::CColorSelectWnd::kColourChosen) {
        return false;
    }
    // Pages and their controls live as long as the program, so the button
    // is still there after the modal loop.
    const uint32_t colour = dialog.GetColor();
    button->SetBkColor(colour);
    written = page.SetDpiStageColor(stage, colour);
    return true;
}

}  // namespace app
