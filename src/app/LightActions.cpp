/*
 * Turns events from the lighting editor into changes to the selected device's lighting. Each
 * handler resolves the page and its editor, copies the session's LightInfo, changes one field and
 * hands the copy to Store. Store sets the lighting in the session, saves it and, unless told not
 * to, commits it through the teller. Colour handlers use TakeColour, which stores without sending,
 * and they send once the editor shows the new colour. Dragging a slider only previews;
 * custom-group and per-key painting go through the keyboard page's Keyboard().
 */
#include "app/LightActions.h"

#include <algorithm>

#include "app/NotifyRouter.h"
#include "app/OutcomeTeller.h"
#include "app/SelectorStrip.h"
#include "lighting/ColourLevel.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "pages/VexmoorUSBDevice.h"
#include "ui/DeviceKeyButtonUI.h"
#include "uilib/ColorPaletteUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"

namespace app {
namespace {

// Brightness and speed levels run from 0 to kLevelMax. For example, Level(7) gives 4 and Level(-2)
// gives 0.
constexpr int kLevelMax = 4;
constexpr int kLightingPanel = 1;

uint8_t Level(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, kLevelMax));
}

}  // namespace

// Both sliders are routed twice: "movevaluechanged" previews while dragging and "valuechanged"
// stores on release.
void CLightActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter&) {
    using Match = CNotifyRouter::Match;
    notify.AddAll("colorchanged", Match::kName, {"deng_Color_Pallet"}, "OnLightPaletteColor", this,
                  &CLightActions::OnLightPaletteColor);
    notify.AddAll("movevaluechanged", Match::kName, {"deng_light_slider", "deng_speed_slider"},
                  "OnLightSliderMoving", this, &CLightActions::OnLightSliderMoving);
    notify.AddAll("click_select_end", Match::kName,
                  {"device_key_light", "mouse_device_key_light", "keyboard_device_key_light"},
                  "OnKeySelectionEnd", this, &CLightActions::OnKeySelectionEnd);
    notify.AddAll("click", Match::kPrefix, {"color_option_"}, "OnLightColorOption", this,
                  &CLightActions::OnLightColorOption);
    notify.AddAll("click", Match::kName, {"custom_bright_color_btn", "custom_off_color_btn"},
                  "OnLightCustomColorButton", this, &CLightActions::OnLightCustomColorButton);
    notify.AddAll("selectchanged", Match::kName,
                  {"deng_FXL_check", "deng_FXR_check", "deng_7color_check"}, "OnLightOptionCheck",
                  this, &CLightActions::OnLightOptionCheck);
    notify.AddAll("valuechanged", Match::kName, {"deng_light_slider", "deng_speed_slider"},
                  "OnLightSlider", this, &CLightActions::OnLightSlider);
    notify.AddAll(
        "itemselect", Match::kName,
        {"light_combo_modeSelect", "light_combo_custommodeSelect", "light_combo_ZZCCmodeSelect"},
        "OnLightModeSelect", this, &CLightActions::OnLightModeSelect);
    notify.AddAll("killfocus", Match::kName, {"deng_edit_R", "deng_edit_G", "deng_edit_B"},
                  "OnLightColorEdit", this, &CLightActions::OnLightColorEdit);
}

// The session takes the settings before Save, so the saved profile and the commit both carry the
// new lighting.
void CLightActions::Store(const Target& t, const profile::LightInfo& settings, bool send) {
    t.page->Session().SetLighting(settings);
    t.page->Session().Save();
    if (send) {
        Send(t);
    }
}

void CLightActions::Send(const Target& t) {
    // The commit's result goes to the teller, which follows it for this page.
    m_teller.Follow(*t.page, t.page->Session().Commit());
}

// As in the other handlers, t.editor is used whenever t.page is set.
void CLightActions::OnLightModeSelect(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr) {
        return;
    }
    profile::LightInfo settings = t.page->Session().Lighting();
    if (name.full == "light_combo_modeSelect") {
        const int index = t.editor->GetModeIndex();
        if (index < 0) {
            return;
        }
        // Only the main mode list takes the session out of sync; the sub-mode and custom-group
        // lists leave it as it is.
        t.page->Session().SetSync(false);
        t.editor->SelectMode(index);
        settings.selectItem = static_cast<uint8_t>(index);
        Store(t, settings);
    } else if (name.full == "light_combo_ZZCCmodeSelect" && t.editor->Kind() == 1) {
        const int index = t.editor->GetSubModeIndex();
        if (index < 0) {
            return;
        }
        settings.zzccLedMode = static_cast<uint8_t>(index);
        Store(t, settings);
    } else if (name.full == "light_combo_custommodeSelect" && t.editor->Kind() == 1) {
        const int group = t.editor->GetCustomModeIndex();
        // A group the keyboard does not have is refused.
        if (group < 0 || group >= devices::kCustomGroupCount) {
            return;
        }
        auto* keyboard = dynamic_cast<pages::CVexmoorKeyboardDevice*>(t.page);
        if (keyboard == nullptr) {
            return;
        }
        // The settings copy is not stored on this path. The group is set on the keyboard before
        // the session commits and reloaded after.
        keyboard->Keyboard().SetCustomGroup(group);
        Send(t);
        keyboard->Keyboard().ReloadCustomGroup();
    }
}

void CLightActions::OnLightSlider(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr) {
        return;
    }
    profile::LightInfo settings = t.page->Session().Lighting();
    t.page->Session().SetSync(false);
    // Any name other than the brightness slider is treated as the speed slider.
    if (name.full == "deng_light_slider") {
        settings.light = Level(t.editor->GetBrightness());
        // The slider is set back to the clamped level, so it shows the value that was stored.
        t.editor->SetBrightness(settings.light);
    } else {
        settings.speed = Level(t.editor->GetSpeed());
        t.editor->SetSpeed(settings.speed);
    }
    Store(t, settings);
}

void CLightActions::OnLightSliderMoving(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr) {
        return;
    }
    profile::LightInfo settings = t.page->Session().Lighting();
    if (name.full == "deng_light_slider") {
        settings.light = Level(t.editor->GetBrightness());
    } else {
        settings.speed = Level(t.editor->GetSpeed());
    }
    // Only a preview. Neither the session's lighting nor the profile changes until the release
    // handler runs.
    t.page->Session().PreviewLighting(settings);
}

void CLightActions::TakeColour(const Target& t, uint32_t colour) {
    profile::LightInfo settings = t.page->Session().Lighting();
    // The colour is packed with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the top
    // byte is dropped. For example, 0xFF12A0C8 gives red 18, green 160 and blue 200.
    settings.red = static_cast<uint8_t>(colour >> 16);
    settings.green = static_cast<uint8_t>(colour >> 8);
    settings.blue = static_cast<uint8_t>(colour);
    settings.multiColor = 0;
    t.page->Session().SetSync(false);
    // Stored without sending; each caller sends after this returns.
    Store(t, settings, false);
    t.editor->SetColourText(0, std::to_string(settings.red));
    t.editor->SetColourText(1, std::to_string(settings.green));
    t.editor->SetColourText(2, std::to_string(settings.blue));
    t.editor->SetSevenColour(false);
    t.editor->SetColourButton(colour);
}

void CLightActions::OnLightPaletteColor(TNotifyUI&, const ControlName&) {
    const Target t = Current();
    if (t.page == nullptr) {
        return;
    }
    TakeColour(t, t.editor->GetPaletteColour());
    Send(t);
}

void CLightActions::OnLightColorOption(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr || name.index < 0) {
        return;
    }
    // The option's colour is also copied into the palette, but only after the send.
    const uint32_t colour = t.editor->GetOptionColour(name.index);
    TakeColour(t, colour);
    Send(t);
    t.editor->SetPaletteColour(colour);
}

void CLightActions::OnLightColorEdit(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr) {
        return;
    }
    // Any name other than the R or G field is treated as blue.
    const int channel = name.full == "deng_edit_R" ? 0 : name.full == "deng_edit_G" ? 1 : 2;
    const lighting::ColourLevel level =
        lighting::ParseColourLevel(t.editor->GetColourText(channel));
    // When the parse rewrote the typed text, the field shows the value that was actually used.
    if (level.rewritten) {
        t.editor->SetColourText(channel, std::to_string(level.value));
    }
    profile::LightInfo settings = t.page->Session().Lighting();
    uint8_t* components[] = {&settings.red, &settings.green, &settings.blue};
    *components[channel] = static_cast<uint8_t>(level.value);
    settings.multiColor = 0;
    t.page->Session().SetSync(false);
    Store(t, settings, false);
    t.editor->SetSevenColour(false);
    // The palette is rebuilt from all three stored channels. For example, red 255, green 0 and
    // blue 16 give kOpaque | 0xFF0010.
    t.editor->SetPaletteColour(lighting::CLightControlUI::kOpaque |
                               static_cast<uint32_t>(settings.red) << 16 |
                               static_cast<uint32_t>(settings.green) << 8 | settings.blue);
    Send(t);
}

void CLightActions::OnLightOptionCheck(TNotifyUI& msg, const ControlName& name) {
    const Target t = Current();
    // The event's sender must be an option control, because its selected state is the new value.
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    if (t.page == nullptr || option == nullptr) {
        return;
    }
    profile::LightInfo settings = t.page->Session().Lighting();
    if (name.full == "deng_7color_check") {
        settings.multiColor = option->IsSelected() ? 1 : 0;
    } else {
        // Only the option that became selected chooses the direction.
        if (!option->IsSelected()) {
            return;
        }
        // 1 for the "deng_FXL_check" option and 0 for the other direction option.
        const int fx = name.full == "deng_FXL_check" ? 1 : 0;
        t.editor->SetDirection(fx);
        settings.fx = static_cast<uint8_t>(fx);
    }
    t.page->Session().SetSync(false);
    Store(t, settings);
}

void CLightActions::OnLightCustomColorButton(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    auto* keyboard = dynamic_cast<pages::CVexmoorKeyboardDevice*>(t.page);
    if (keyboard == nullptr) {
        return;
    }
    // true for the bright button and false for the off button, applied to the group that the
    // editor shows.
    keyboard->Keyboard().FillCustomColor(name.full == "custom_bright_color_btn",
                                         keyboard->EditorShowsCustomGroup());
}

void CLightActions::OnKeySelectionEnd(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    auto* keyboard = dynamic_cast<pages::CVexmoorKeyboardDevice*>(t.page);
    // Only the keyboard picture's rubber band, and only while the keyboard page is on the lighting
    // panel.
    if (keyboard == nullptr || name.full != "keyboard_device_key_light" ||
        keyboard->GetFunctionPanel() != kLightingPanel) {
        return;
    }
    std::vector<int> positions;
    const pages::PagePicture& picture = keyboard->Picture();
    // Collects every visible key whose selection flag is non-zero, by its position in the picture,
    // and paints them all in one call.
    for (int n = 0; n < picture.KeyCount(); ++n) {
        auto* key = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(picture.KeyButton(n));
        if (key != nullptr && key->IsVisible() && key->IsKeySelected() != 0) {
            positions.push_back(n);
        }
    }
    keyboard->Keyboard().PaintKeys(positions, keyboard->EditorShowsCustomGroup());
}

}  // namespace app
