#include "app/LightActions.h"

#include <algorithm>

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

constexpr int kLevelMax = 4;
constexpr int kLightingPanel = 1;

uint8_t Level(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, kLevelMax));
}

}  // namespace

void CLightActions::Store(const Target& t, const profile::LightInfo& settings, bool send) {
    const profile::LightWords words = profile::ToWords(settings);
    t.page->SetLightSettings(words.w1, words.w2, words.w3, words.w4);
    t.page->SaveProfile();
    t.page->ApplyProfile();
    if (send) {
        Send(t);
    }
}

void CLightActions::Send(const Target& t) {
    t.page->WriteSettings(0, 0, 1, 0, 0);
}

void CLightActions::OnLightModeSelect(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr) {
        return;
    }
    profile::LightInfo settings = t.page->GetLightSettingsRecord();
    if (name.full == "light_combo_modeSelect") {
        const int index = t.editor->GetModeIndex();
        if (index < 0) {
            return;
        }
        t.page->Link().SetSync(false);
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
        if (keyboard != nullptr) {
            keyboard->SetCustomGroup(group);
        }
        settings.customGroup = static_cast<uint8_t>(group);
        const profile::LightWords words = profile::ToWords(settings);
        t.page->SetLightSettings(words.w1, words.w2, words.w3, words.w4);
        t.page->SaveProfile();
        Send(t);
        if (keyboard != nullptr) {
            keyboard->ReloadCustomGroup();
        }
    }
}

void CLightActions::OnLightSlider(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr) {
        return;
    }
    profile::LightInfo settings = t.page->GetLightSettingsRecord();
    t.page->Link().SetSync(false);
    if (name.full == "deng_light_slider") {
        settings.light = Level(t.editor->GetBrightness());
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
    profile::LightInfo settings = t.page->GetLightSettingsRecord();
    if (name.full == "deng_light_slider") {
        settings.light = Level(t.editor->GetBrightness());
    } else {
        settings.speed = Level(t.editor->GetSpeed());
    }
    t.page->PreviewLightSettings(settings);
}

void CLightActions::TakeColour(const Target& t, uint32_t colour, bool clearSync) {
    profile::LightInfo settings = t.page->GetLightSettingsRecord();
    settings.red = static_cast<uint8_t>(colour >> 16);
    settings.green = static_cast<uint8_t>(colour >> 8);
    settings.blue = static_cast<uint8_t>(colour);
    settings.multiColor = 0;
    if (clearSync) {
        t.page->Link().SetSync(false);
    }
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
    TakeColour(t, t.editor->GetPaletteColour(), true);
    Send(t);
}

void CLightActions::OnLightColorOption(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr || name.index < 0) {
        return;
    }
    const uint32_t colour = t.editor->GetOptionColour(name.index);
    TakeColour(t, colour, false);
    Send(t);
    t.editor->SetPaletteColour(colour);
}

void CLightActions::OnLightColorEdit(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.page == nullptr) {
        return;
    }
    const int channel = name.full == "deng_edit_R" ? 0 : name.full == "deng_edit_G" ? 1 : 2;
    const lighting::ColourLevel level =
        lighting::ParseColourLevel(t.editor->GetColourText(channel));
    if (level.rewritten) {
        t.editor->SetColourText(channel, std::to_string(level.value));
    }
    profile::LightInfo settings = t.page->GetLightSettingsRecord();
    uint8_t* components[] = {&settings.red, &settings.green, &settings.blue};
    *components[channel] = static_cast<uint8_t>(level.value);
    settings.multiColor = 0;
    t.page->Link().SetSync(false);
    Store(t, settings, false);
    t.editor->SetSevenColour(false);
    t.editor->SetPaletteColour(lighting::CLightControlUI::kOpaque |
                               static_cast<uint32_t>(settings.red) << 16 |
                               static_cast<uint32_t>(settings.green) << 8 | settings.blue);
    Send(t);
}

void CLightActions::OnLightOptionCheck(TNotifyUI& msg, const ControlName& name) {
    const Target t = Current();
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    if (t.page == nullptr || option == nullptr) {
        return;
    }
    profile::LightInfo settings = t.page->GetLightSettingsRecord();
    if (name.full == "deng_7color_check") {
        settings.multiColor = option->IsSelected() ? 1 : 0;
    } else {
        // Only the option that became selected chooses the direction.
        if (!option->IsSelected()) {
            return;
        }
        const int fx = name.full == "deng_FXL_check" ? 1 : 0;
        t.editor->SetDirection(fx);
        settings.fx = static_cast<uint8_t>(fx);
    }
    t.page->Link().SetSync(false);
    Store(t, settings);
}

}  // namespace app

namespace app {

void CLightActions::OnLightCustomColorButton(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    auto* keyboard = dynamic_cast<pages::CVexmoorKeyboardDevice*>(t.page);
    if (keyboard == nullptr) {
        return;
    }
    keyboard->FillCustomColor(name.full == "custom_bright_color_btn" ? 1 : 0);
}

void CLightActions::OnKeySelectionEnd(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    auto* keyboard = dynamic_cast<pages::CVexmoorKeyboardDevice*>(t.page);
    if (keyboard == nullptr || name.full != "keyboard_device_key_light" ||
        keyboard->GetFunctionPanel() != kLightingPanel) {
        return;
    }
    std::vector<int> positions;
    const pages::PagePicture& picture = keyboard->Picture();
    for (int n = 0; n < picture.KeyCount(); ++n) {
        auto* key = dynamic_cast<DuiLib::CDeviceKeyButtonUI*>(picture.KeyButton(n));
        if (key != nullptr && key->IsVisible() && key->IsKeySelected() != 0) {
            positions.push_back(n);
        }
    }
    keyboard->PaintKeys(positions);
}

}  // namespace app
