/*
 * Runs a colour dialog made of a palette, numbered swatches, numbered collected-colour slots, red,
 * green and blue fields, a preview and a seven-colour cycle switch. m_colour is the working
 * colour. Each input route updates it and mirrors it to the other views, and OK returns the
 * preview's background. Swatches and slots are loaded from the user colour file when the window
 * opens and saved back as they change. Notify routes events by control name or numbered prefix.
 */
#include "lighting/ColorSelectWnd.h"

#include "lighting/ColourLevel.h"
#include "pages/NumberedName.h"
#include "platform/Trace.h"
#include "ui/SetWnd.h"
#include "ui/WindowDpi.h"
#include "uilib/ColorPaletteUI.h"
#include "uilib/OptionUI.h"

namespace lighting {
namespace {

// kOpaque is the alpha that typed colours start from. kEmptySlot is the background a slot from the
// file gets before it is found filled. kFilled is the user data that marks a filled slot.
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kEmptySlot = 0xFFFFFFFF;
constexpr char kFilled[] = "1";
constexpr char kSwatchPrefix[] = "color_option_";
constexpr char kSlotPrefix[] = "collect_color_option_";
constexpr char kSevenColourImage[] = "common/base1.png";
// How a slot looks once it holds a colour: the colour with the accent ring
// when it is the chosen one.
constexpr char kFilledSlotSelected[] = "file='common/swatch_ring.png' corner='8,8,8,8'";
constexpr const char* kEdits[] = {"color_edit_r", "color_edit_g", "color_edit_b"};

// Channels 0, 1 and 2 shift by 16, 8 and 0 bits, giving red, green and blue. For 0xFF336699,
// channel 0 gives 0x33 (51) and channel 2 gives 0x99 (153).
int Component(uint32_t argb, int channel) {
    return static_cast<int>(argb >> (16 - 8 * channel) & 0xFF);
}

}  // namespace

CColorSelectWnd::CColorSelectWnd() : CColorSelectWnd(ColourOptionFile::ForUser()) {}

CColorSelectWnd::CColorSelectWnd(ColourOptionFile file) : m_file(std::move(file)) {}

// These controls are cached once; swatches and slots are looked up by name on each use.
void CColorSelectWnd::InitWindow() {
    m_closeButton = m_pm.FindControl("closebtn");
    m_caption.Bind(m_pm);
    m_menuButton = m_pm.FindControl("menubtn");
    m_laterButton = m_pm.FindControl("laterbtn");
    m_palette = m_pm.FindControl<DuiLib::CColorPaletteUI>("Pallet");
}

DuiLib::COptionUI* CColorSelectWnd::Swatch(int index) const {
    return const_cast<DuiLib::CPaintManagerUI&>(m_pm).FindControl<DuiLib::COptionUI>(
        kSwatchPrefix + std::to_string(index));
}

DuiLib::COptionUI* CColorSelectWnd::Slot(int index) const {
    return const_cast<DuiLib::CPaintManagerUI&>(m_pm).FindControl<DuiLib::COptionUI>(
        kSlotPrefix + std::to_string(index));
}

void CColorSelectWnd::SetDpi(int dpi) {
    m_dpi = ui::CheckedDpi(dpi, "SET_WND DPI SET ERROR");
    m_pm.SetDPI(m_dpi);
}

void CColorSelectWnd::SetColor(uint32_t argb) {
    SetPreview(argb);
    SetPaletteColour(argb);
    m_colour = argb;
    ShowComponents(argb);
}

// Any nonzero value turns the cycle on and lays its image over the preview; zero removes the
// image.
void CColorSelectWnd::SetSevenColor(int on) {
    m_sevenColour = on;
    if (auto* option = m_pm.FindControl<DuiLib::COptionUI>("7color")) {
        option->Selected(on != 0, false);
    }
    if (DuiLib::CControlUI* preview = m_pm.FindControl("color_show_btn")) {
        preview->SetBkImage(on != 0 ? kSevenColourImage : "");
    }
}

void CColorSelectWnd::SetSevenColorAvailable(int available) {
    auto* option = m_pm.FindControl<DuiLib::COptionUI>("7color");
    if (option != nullptr) {
        option->SetEnabled(available != 0);
    }
    if (DuiLib::CControlUI* layout = m_pm.FindControl("7color_layout")) {
        layout->SetVisible(available != 0);
    }
    if (available == 0) {
        // The cycle cannot be chosen where it is not offered.
        SetSevenColor(0);
    }
}

// The image is cleared first so that a seven-colour image does not hide the new colour.
void CColorSelectWnd::SetPreview(uint32_t argb) {
    if (DuiLib::CControlUI* preview = m_pm.FindControl("color_show_btn")) {
        preview->SetBkImage("");
        preview->SetBkColor(argb);
    }
}

void CColorSelectWnd::SetPaletteColour(uint32_t argb) {
    if (m_palette != nullptr) {
        m_palette->SetSelectColor(argb);
    }
}

void CColorSelectWnd::ShowComponents(uint32_t argb) {
    for (int channel = 0; channel < 3; ++channel) {
        if (DuiLib::CControlUI* edit = m_pm.FindControl(kEdits[channel])) {
            edit->SetText(std::to_string(Component(argb, channel)));
        }
    }
}

// The colour file's swatches and collected colours over the layout's; the
// collected slot to fill is chosen anew each time the dialog opens.
void CColorSelectWnd::Initialise() {
    // The colour and cycle state kept before windowinit are applied again to the controls.
    // m_collectedIndex -1 means no slot is filled until one is picked.
    SetColor(m_colour);
    SetSevenColor(m_sevenColour);
    LoadColourFile();
    m_collectedIndex = -1;
}

void CColorSelectWnd::LoadColourFile() {
    std::optional<ColourOptions> options = m_file.Load();
    // Without a readable file, the layout's own colours stay.
    if (!options) {
        return;
    }
    for (int i = 0; i < kColourSlotCount; ++i) {
        if (DuiLib::COptionUI* swatch = Swatch(i); swatch != nullptr && options->swatches[i]) {
            swatch->SetBkColor(*options->swatches[i]);
        }
        DuiLib::COptionUI* slot = Slot(i);
        if (slot == nullptr || !options->collected[i]) {
            continue;
        }
        // A slot listed in the file first gets the empty look and the file's user data. Only slots
        // whose user data is "1" are then painted with their colour.
        slot->SetBkColor(kEmptySlot);
        slot->SetSelectedBkColor(kEmptySlot);
        slot->SetUserData(options->collected[i]->userData);
        if (options->collected[i]->userData == kFilled) {
            FillSlot(slot, options->collected[i]->colour);
        }
    }
    if (options->swatchIndex) {
        m_swatchIndex = *options->swatchIndex;
    }
}

// Both backgrounds take the colour, so selecting the slot does not change it. The user data "1"
// marks it filled for OnCollectedPicked and the file, and the ring image shows only while the slot
// is selected.
void CColorSelectWnd::FillSlot(DuiLib::COptionUI* slot, uint32_t argb) {
    slot->SetBkColor(argb);
    slot->SetSelectedBkColor(argb);
    slot->SetUserData(kFilled);
    slot->SetBorderSize(0);
    slot->SetNormalImage("");
    slot->SetSelectedImage(kFilledSlotSelected);
    slot->Invalidate();
}

void CColorSelectWnd::ClearSwatchPick() {
    for (int i = 0; i < kColourSlotCount; ++i) {
        if (DuiLib::COptionUI* swatch = Swatch(i); swatch != nullptr && swatch->IsSelected()) {
            swatch->Selected(false, false);
        }
    }
}

void CColorSelectWnd::ApplyColour() {
    // A slot is filled only if one was picked since the dialog opened and it is still selected.
    // Any explicit colour turns the cycle off.
    DuiLib::COptionUI* slot = m_collectedIndex >= 0 ? Slot(m_collectedIndex) : nullptr;
    if (slot != nullptr && slot->IsSelected()) {
        FillSlot(slot, m_colour);
        SaveCollected();
    }
    SetPreview(m_colour);
    SetSevenColor(0);
}

void CColorSelectWnd::OnSwatchPicked(int index) {
    DuiLib::COptionUI* swatch = Swatch(index);
    // selectchanged also fires on deselection; only a newly selected swatch is acted on.
    if (swatch == nullptr || !swatch->IsSelected()) {
        return;
    }
    m_swatchIndex = index;
    SaveSwatches();
    m_colour = swatch->GetBkColor();
    SetPaletteColour(m_colour);
    ApplyColour();
    ShowComponents(m_colour);
}

// A filled slot shows its colour, which OK then returns; an empty one only
// becomes the slot the next colour picked fills.
void CColorSelectWnd::OnCollectedPicked(int index) {
    DuiLib::COptionUI* slot = Slot(index);
    if (slot == nullptr || !slot->IsSelected()) {
        return;
    }
    m_collectedIndex = index;
    // The index is kept even for an empty slot, so the next colour chosen fills it through
    // ApplyColour.
    if (slot->GetUserData() != kFilled) {
        return;
    }
    SaveCollected();
    // The slot's colour reaches the preview but not m_colour; OK reads it back from the preview.
    const uint32_t colour = slot->GetBkColor();
    ClearSwatchPick();
    SetPreview(colour);
    SetSevenColor(0);
    SetPaletteColour(colour);
    ShowComponents(colour);
}

void CColorSelectWnd::OnColourTyped() {
    // The colour starts opaque and each field's level is ORed into its byte, so fields 255, 128
    // and 0 give 0xFFFF8000. A missing field parses as empty text, and a level the parser rewrote
    // is written back into its field.
    uint32_t colour = kOpaque;
    for (int channel = 0; channel < 3; ++channel) {
        DuiLib::CControlUI* edit = m_pm.FindControl(kEdits[channel]);
        const ColourLevel level = ParseColourLevel(edit != nullptr ? edit->GetText() : "");
        if (edit != nullptr && level.rewritten) {
            edit->SetText(std::to_string(level.value));
        }
        colour |= static_cast<uint32_t>(level.value) << (16 - 8 * channel);
    }
    m_colour = colour;
    ClearSwatchPick();
    SetPaletteColour(m_colour);
    ApplyColour();
}

void CColorSelectWnd::OnPaletteColour() {
    if (m_palette == nullptr) {
        return;
    }
    // The palette is the source here, so it is not set again.
    m_colour = m_palette->GetSelectColor();
    ClearSwatchPick();
    ApplyColour();
    ShowComponents(m_colour);
}

void CColorSelectWnd::SaveSwatches() {
    // Swatches the layout lacks stay empty in the saved array. A failed save is only traced.
    std::array<std::optional<uint32_t>, kColourSlotCount> swatches{};
    for (int i = 0; i < kColourSlotCount; ++i) {
        if (DuiLib::COptionUI* swatch = Swatch(i)) {
            swatches[i] = swatch->GetBkColor();
        }
    }
    if (!m_file.SaveSwatches(swatches, m_swatchIndex)) {
        platform::TraceF("%s: the swatches were not kept", m_file.UserFile().string().c_str());
    }
}

void CColorSelectWnd::SaveCollected() {
    std::array<std::optional<CollectedColour>, kColourSlotCount> slots{};
    for (int i = 0; i < kColourSlotCount; ++i) {
        if (DuiLib::COptionUI* slot = Slot(i)) {
            slots[i] = CollectedColour{slot->GetBkColor(), slot->GetUserData()};
        }
    }
    if (!m_file.SaveCollected(slots, m_collectedIndex)) {
        platform::TraceF("%s: the collected colours were not kept",
                         m_file.UserFile().string().c_str());
    }
}

// m_result is kept because the WM_CLOSE handler passes it on.
void CColorSelectWnd::Finish(DuiLib::UINT result) {
    m_result = result;
    Close(result);
}

void CColorSelectWnd::OnClick(const std::string& name, DuiLib::CControlUI* sender) {
    DuiLib::WPARAM command = 0;
    // Close and later both cancel; caption buttons are turned into system commands.
    if (sender == m_closeButton || sender == m_laterButton) {
        Finish(kClosed);
    } else if (m_caption.CommandFor(sender, command)) {
        SendMessage(DuiLib::WM_SYSCOMMAND, command);
    } else if (name == "okbtn") {
        // Without a palette, OK returns kNoPalette. Otherwise the preview's background becomes the
        // result colour, which includes a colour shown from a collected slot.
        if (m_palette == nullptr) {
            Finish(kNoPalette);
            return;
        }
        if (DuiLib::CControlUI* preview = m_pm.FindControl("color_show_btn")) {
            m_colour = preview->GetBkColor();
        }
        Finish(kColourChosen);
    }
}

void CColorSelectWnd::Notify(DuiLib::TNotifyUI& msg) {
    DuiLib::CControlUI* sender = msg.pSender;
    if (msg.sType == "windowinit") {
        Initialise();
    } else if (sender != nullptr) {
        const std::string& name = sender->GetName();
        std::string prefix;
        int index = -1;
        // Prefixes are compared whole, so a slot's name, which contains the swatch prefix, goes
        // only to OnCollectedPicked.
        pages::SplitNumberedName(name, prefix, index);
        if (msg.sType == "click") {
            OnClick(name, sender);
        } else if (msg.sType == "selectchanged" && prefix == kSwatchPrefix) {
            OnSwatchPicked(index);
        } else if (msg.sType == "selectchanged" && prefix == kSlotPrefix) {
            OnCollectedPicked(index);
        } else if (msg.sType == "selectchanged" && name == "7color") {
            SetSevenColor(static_cast<DuiLib::COptionUI*>(sender)->IsSelected() ? 1 : 0);
        } else if (msg.sType == "killfocus" &&
                   (name == kEdits[0] || name == kEdits[1] || name == kEdits[2])) {
            OnColourTyped();
        } else if (msg.sType == "colorchanged" && sender == m_palette) {
            OnPaletteColour();
        }
    }
    // The base handler sees every notification, including those handled above.
    WindowImplBase::Notify(msg);
}

DuiLib::LRESULT CColorSelectWnd::HandleCustomMessage(DuiLib::UINT msg, DuiLib::WPARAM wParam,
                                                     DuiLib::LPARAM lParam, bool& handled) {
    handled = false;
    switch (msg) {
        case DuiLib::WM_CLOSE:
            // Only the dialog's own buttons give a result; the window
            // system's close, the system command and the program's end all
            // close it as cancelled.
            handled = true;
            // m_result replaces the message's wParam, so the close carries whatever Finish last
            // recorded.
            return CWindowWnd::HandleMessage(msg, m_result, lParam);
        case DuiLib::WM_SYSCOMMAND: {
            // The system's close ends this dialog only, never the program.
            if (wParam == DuiLib::SC_CLOSE) {
                handled = true;
                Finish(kClosed);
                return 0;
            }
            // Other system commands run normally, then m_caption follows the command.
            DuiLib::LRESULT result = OnSysCommand(msg, wParam, lParam, handled);
            m_caption.Follow(wParam);
            handled = true;
            return result;
        }
        case ui::kMsgLanguageChanged:
            m_pm.Redraw();
            handled = true;
            return 0;
        case DuiLib::WM_DPICHANGED:
            m_dpi = ui::TakeDpiChange(*this, wParam, lParam, "SET_WND DPI SET ERROR");
            handled = true;
            return 0;
        // Other messages return 0 with handled left false.
        default:
            return 0;
    }
}

}  // namespace lighting
