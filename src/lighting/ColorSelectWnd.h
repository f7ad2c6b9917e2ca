// CColorSelectWnd: the colour palette dialog ("PalletDialog.xml"), shown
// modally. The user picks one colour from the palette "Pallet", from twenty
// swatches, from twenty collected colours or by typing red, green and blue.
// The swatches and the collected colours are kept in the colour file shared
// by all devices. ShowModal returns kColourChosen when the user confirmed
// (GetColor then holds the colour) and kClosed for every other way out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "lighting/ColourOptionFile.h"
#include "ui/CaptionButtons.h"
#include "uilib/WindowImplBase.h"

namespace DuiLib {
class CColorPaletteUI;
class COptionUI;
}  // namespace DuiLib

namespace lighting {

class CColorSelectWnd : public DuiLib::WindowImplBase {
public:
    // ShowModal's results: confirmed; closed, cancelled or ended by the
    // system; confirmed in a layout without the palette (nothing chosen).
    static constexpr DuiLib::UINT kClosed = 0;
    static constexpr DuiLib::UINT kColourChosen = 1;
    static constexpr DuiLib::UINT kNoPalette = 2;

    CColorSelectWnd();
    explicit CColorSelectWnd(ColourOptionFile file);

    std::string GetWindowClassName() const override { return "ColorSelectWnd"; }
    std::string GetSkinFile() override { return m_skinFile; }
    // Another layout (for tests of layouts that lack a part).
    void SetSkinFile(std::string file) { m_skinFile = std::move(file); }
    void InitWindow() override;
    void Notify(DuiLib::TNotifyUI& msg) override;
    DuiLib::LRESULT HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                        DuiLib::LPARAM lParam, bool& handled) override;

    // 48, 72, 96, 120, 144, 168 or 192; anything else is taken as 96 (with
    // the trace "SET_WND DPI SET ERROR").
    void SetDpi(int dpi);
    int GetDpi() const { return m_dpi; }
    // The colour shown and chosen (0xAARRGGBB): preview, palette and edits.
    void SetColor(uint32_t argb);
    uint32_t GetColor() const { return m_colour; }
    // The seven-colour cycle instead of one colour: "7color" and the preview.
    void SetSevenColor(int on);
    int GetSevenColor() const { return m_sevenColour; }
    // Whether the seven-colour option is offered at all.
    void SetSevenColorAvailable(int available);

private:
    void Initialise();
    void LoadColourFile();
    void OnClick(const std::string& name, DuiLib::CControlUI* sender);
    void OnSwatchPicked(int index);
    void OnCollectedPicked(int index);
    void OnColourTyped();
    void OnPaletteColour();
    // The current colour fills the chosen collected slot (when one is
    // chosen) and shows in the preview.
    void ApplyColour();
    void ShowComponents(uint32_t argb);
    void SetPaletteColour(uint32_t argb);
    void SetPreview(uint32_t argb);
    void FillSlot(DuiLib::COptionUI* slot, uint32_t argb);
    // Only the swatch that gave the current colour shows as picked.
    void ClearSwatchPick();
    void SaveSwatches();
    void SaveCollected();
    void Finish(DuiLib::UINT result);
    DuiLib::COptionUI* Swatch(int index) const;
    DuiLib::COptionUI* Slot(int index) const;

    ColourOptionFile m_file;
    std::string m_skinFile = "XML/PalletDialog.xml";
    DuiLib::CControlUI* m_closeButton = nullptr;
    ui::CaptionButtons m_caption;
    DuiLib::CControlUI* m_menuButton = nullptr;
    DuiLib::CControlUI* m_laterButton = nullptr;
    DuiLib::CColorPaletteUI* m_palette = nullptr;
    int m_dpi = 96;
    uint32_t m_colour = 0xFFFFFFFF;
    int m_swatchIndex = 4;
    int m_collectedIndex = 0;
    int m_sevenColour = 0;
    DuiLib::UINT m_result = kClosed;
};

}  // namespace lighting
