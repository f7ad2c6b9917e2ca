/*
 * The keyboard page, a view over its KeyboardSession. InitPage binds the picture's buttons,
 * records key places for fitting, and binds the options and editors. FitPicture shows only the
 * keys the keyboard's tables list. ShowLights repaints key lights from the session's LED frame.
 * TakeOptions and RestoreSystemDefaults change the session's system settings, save them, show them
 * and return the commit ticket.
 */
#include "pages/VexmoorKeyboardDevice.h"

#include <algorithm>

#include "devices/KeyboardTables.h"
#include "uilib/ContainerUI.h"
#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

// Key position of the picture's Fn button, enabled or disabled by SelectFunctionPanel.
constexpr int kFnPosition = 110;
constexpr int kLightingPanel = 1;
constexpr int kKeysPanel = 2;

}  // namespace

std::string CVexmoorKeyboardDevice::GetClass() const {
    return "VexmoorKeyboardDevice";
}

void* CVexmoorKeyboardDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorKeyboardDevice") {
        return this;
    }
    return CVexmoorUSBDevice::GetInterface(name);
}

devices::KeyboardSession& CVexmoorKeyboardDevice::Keyboard() {
    return static_cast<devices::KeyboardSession&>(Session());
}

void CVexmoorKeyboardDevice::InitPage() {
    // Without markup, a manager or a session, the picture and the remembered places are both
    // dropped, so later passes find no buttons.
    if (m_pageXml.empty() || m_pManager == nullptr || !HasSession()) {
        ClearPicture();
        m_fit.Forget();
        return;
    }
    auto* container = dynamic_cast<DuiLib::CContainerUI*>(
        m_pManager->FindSubControlByName(this, "keyboard_device_key_light"));
    // Only the first container found is kept as the picture's.
    if (m_picture.Container() == nullptr) {
        m_picture.SetContainer(container);
    }
    if (container != nullptr) {
        m_picture.Bind(container, true);
    }
    // All KeyCount buttons are collected, nulls included, so PictureFit's indexes match key
    // numbers.
    std::vector<DuiLib::CControlUI*> keys;
    for (int n = 0; n < m_picture.KeyCount(); ++n) {
        keys.push_back(m_picture.KeyButton(n));
    }
    m_fit.Remember(keys);
    m_options.Bind(*m_pManager, this);
    BindEditors();
}

void CVexmoorKeyboardDevice::FitPicture() {
    const devices::KeyboardTables tables = Keyboard().Tables();
    // Before the tables are read, the picture falls back to its layout's own keys.
    if (tables.read) {
        m_fit.Show([&tables](int n) { return tables.HasKey(n); });
    } else {
        m_fit.ShowLayout();
    }
}

void CVexmoorKeyboardDevice::RefreshUi() {
    if (!HasSession()) {
        return;
    }
    // The base class refreshes first; the light setup and options are shown after it.
    CKeyedDevicePage::RefreshUi();
    if (IPageLightSetup* editor = m_anchors.LightSetup()) {
        editor->SelectCustomGroup(Session().Lighting().customGroup);
        editor->ShowAudioSettings(Session().AudioLighting());
    }
    m_options.Show(Keyboard().System());
}

void CVexmoorKeyboardDevice::SelectFunctionPanel(int code) {
    CVexmoorUSBDevice::SelectFunctionPanel(code);
    if (DuiLib::CControlUI* fn = m_picture.KeyButton(kFnPosition)) {
        // Any other panel code leaves the Fn button's enabled state as it was.
        if (code == kLightingPanel || code == kKeysPanel) {
            fn->SetEnabled(code == kLightingPanel);
        }
    }
}

devices::Ticket CVexmoorKeyboardDevice::TakeOptions() {
    devices::KeyboardSession& keyboard = Keyboard();
    // The options are read against the current system settings, then saved and shown again, and
    // the returned ticket comes from the commit to the keyboard.
    keyboard.SetSystem(m_options.Read(keyboard.System()));
    keyboard.Save();
    m_options.Show(keyboard.System());
    return keyboard.Commit();
}

devices::Ticket CVexmoorKeyboardDevice::RestoreSystemDefaults(bool repeatOnly) {
    devices::KeyboardSession& keyboard = Keyboard();
    // repeatOnly restores only the repeat rate and delay, per the header; the same save, show and
    // commit order follows.
    keyboard.RestoreSystemDefaults(repeatOnly);
    keyboard.Save();
    m_options.Show(keyboard.System());
    return keyboard.Commit();
}

bool CVexmoorKeyboardDevice::EditorShowsCustomGroup() const {
    const IPageLightSetup* editor = m_anchors.LightSetup();
    // A negative custom mode index means no group is chosen.
    return editor != nullptr && editor->GetCustomModeIndex() >= 0;
}

// Off the lighting panel the keys show no light; the lights that changed are
// repainted while the picture is shown.
bool CVexmoorKeyboardDevice::ShowLights() {
    const bool lightingPanel = m_functionPanel == kLightingPanel;
    const bool shown = Session().PictureShown();
    const std::vector<devices::LedColor>& leds = Session().LEDs();
    bool changed = false;
    // Only key positions get lights, however long the frame is.
    const int count = std::min<int>(static_cast<int>(leds.size()), devices::kKeyPositions);
    for (int i = 0; i < count; ++i) {
        IKeyLightButton* light = m_picture.LightKey(i);
        if (light == nullptr) {
            continue;
        }
        const devices::LedColor c = leds[static_cast<std::size_t>(i)];
        // LightKey is only non-null where LightButton was bound with it, so the button here
        // exists.
        const bool lit = lightingPanel && m_picture.LightButton(i)->IsVisible();
        const uint32_t rgb = lit ? c.Rgb() : 0;
        const int alpha = lit ? c.A : 0;
        // Off the lighting panel every bound light becomes colour 0, alpha 0, still flagged lit. A
        // red key at alpha 255 is written once and counted as changed; the next call finds 0 and 0
        // and skips it.
        if (light->GetKeyLightColor() != rgb || light->GetKeyLightAlpha() != alpha ||
            !light->IsKeyLit()) {
            light->SetKeyLight(rgb, alpha, true);
            changed = true;
            // The new colour is stored even when the picture is hidden; repainting is only asked
            // for while it is shown.
            if (shown) {
                m_picture.LightButton(i)->Invalidate();
            }
        }
    }
    return changed;
}

}  // namespace pages
