/*
 * Shows a mouse's DPI stages, system settings and lighting, and takes the user's DPI edits, as a
 * page over a MouseSession. InitPage finds the setting layout's SelectPanel as the picture. It
 * then collects the secondary light buttons and the logo with their LED numbers, and binds the DPI
 * panel and the editors; ShowLights relies on those lists. Each Take/Select method checks the
 * stage and converts through the session's DpiScale, then changes the session. When the session
 * accepts, SaveAndWrite saves the profile and commits, and the returned ticket stands for that
 * write.
 */
#include "pages/VexmoorMouseDevice.h"

#include <algorithm>

#include "devices/MouseDpi.h"
#include "pages/NumberedName.h"
#include "uilib/ContainerUI.h"
#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

constexpr const char* kSettingLayout = "mouse_device_seting_layout";
// A DeviceKeyButton whose name splits into this prefix and a number N shows LED N of the session's
// frame.
constexpr const char* kSecondaryPrefix = "light_0_";

}  // namespace

std::string CVexmoorMouseDevice::GetClass() const {
    return "VexmoorUSBDevice";
}

// Answers to its own interface name and hands every other name to the base page's chain.
void* CVexmoorMouseDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorMouseDevice") {
        return this;
    }
    return CVexmoorUSBDevice::GetInterface(name);
}

// Requires an attached session that really is a MouseSession: the static_cast does not check the
// type.
devices::MouseSession& CVexmoorMouseDevice::Mouse() {
    return static_cast<devices::MouseSession&>(Session());
}

// The picture is the "SelectPanel" of the setting layout: its keys, its
// lights by name or user data, the secondary lights and the logo.
void CVexmoorMouseDevice::InitPage() {
    // Without a layout file, manager or session the picture is forgotten, which also sets a
    // present session's LED count to 0.
    if (m_pageXml.empty() || m_pManager == nullptr || !HasSession()) {
        ClearPicture();
        return;
    }
    auto* layout =
        dynamic_cast<DuiLib::CContainerUI*>(m_pManager->FindSubControlByName(this, kSettingLayout));
    // Only the setting layout's direct children are searched and the first SelectPanel wins; a
    // missing layout leaves the picture's container as it was.
    for (int i = 0; layout != nullptr && i < layout->GetCount(); ++i) {
        auto* child = dynamic_cast<DuiLib::CContainerUI*>(layout->GetItemAt(i));
        if (child != nullptr && child->GetClass() == "SelectPanel") {
            m_picture.SetContainer(child);
            break;
        }
    }
    if (m_picture.Container() != nullptr) {
        m_picture.Bind(m_picture.Container(), true);
        BindSecondaryLights(m_picture.Container());
    }
    m_panel.Bind(*m_pManager, this);
    BindEditors();
    BindRecoilEditor(
        dynamic_cast<IPageShootEditor*>(m_pManager->FindSubControlByName(this, "ShootControlItem")),
        Session().Folders());
}

void CVexmoorMouseDevice::BindSecondaryLights(DuiLib::CContainerUI* container) {
    // Emptied first so that a second InitPage does not add the same buttons twice; -1 marks a logo
    // without an LED.
    m_secondaryLights.clear();
    m_secondaryIndex.clear();
    m_logo = nullptr;
    m_logoLed = -1;
    std::string prefix;
    int n = 0;
    for (int i = 0; i < container->GetCount(); ++i) {
        DuiLib::CControlUI* child = container->GetItemAt(i);
        if (child->GetClass() != "DeviceKeyButton") {
            continue;
        }
        // A light_0_ name is checked before the logo name, and the logo's LED comes from its user
        // data with the prefix light_ instead.
        if (SplitNumberedName(child->GetName(), prefix, n) && prefix == kSecondaryPrefix) {
            m_secondaryLights.push_back(child);
            m_secondaryIndex.push_back(n);
        } else if (child->GetName() == "logo") {
            m_logo = child;
            if (SplitNumberedName(child->GetUserData(), prefix, n) && prefix == "light_") {
                m_logoLed = n;
            }
        }
    }
}

void CVexmoorMouseDevice::FitPicture() {
    m_panel.SetRange(Mouse().Tables().Scale());
}

bool CVexmoorMouseDevice::ShowLights() {
    // The base shows the strip's LEDs first; its changed flag carries on through the secondary
    // lights and the logo.
    bool changed = CVexmoorUSBDevice::ShowLights();
    const bool shown = Session().PictureShown();
    const std::vector<devices::LedColor>& leds = Session().LEDs();
    const int count = static_cast<int>(leds.size());
    auto show = [&](DuiLib::CControlUI* button, int index) {
        auto* light = dynamic_cast<IKeyLightButton*>(button);
        // A null logo fails the cast and is skipped, as is a logo whose LED stayed -1 or an index
        // past the frame, e.g. index 20 with a 16-LED frame.
        if (light == nullptr || !button->IsVisible() || index < 0 || index >= count) {
            return;
        }
        const devices::LedColor c = leds[static_cast<std::size_t>(index)];
        if (light->GetKeyLightColor() != c.Rgb() || light->GetKeyLightAlpha() != c.A ||
            !light->IsKeyLit()) {
            light->SetKeyLight(c.Rgb(), c.A, true);
            changed = true;
            if (shown) {
                button->Invalidate();
            }
        }
    };
    for (std::size_t i = 0; i < m_secondaryLights.size(); ++i) {
        show(m_secondaryLights[i], m_secondaryIndex[i]);
    }
    show(m_logo, m_logoLed);
    return changed;
}

void CVexmoorMouseDevice::RefreshUi() {
    if (!HasSession()) {
        return;
    }
    CKeyedDevicePage::RefreshUi();
    ShowStages();
    m_panel.ShowSystem(Mouse().System());
}

void CVexmoorMouseDevice::ShowStages() {
    devices::MouseSession& mouse = Mouse();
    m_panel.ShowStages(mouse.Stages(), mouse.CurrentStage(), mouse.Tables().Scale());
}

bool CVexmoorMouseDevice::HasStage(int stage) {
    // The stage must lie both below the fixed stage count and within the session's stage list.
    return stage >= 0 && stage < devices::kDpiStageCount &&
           stage < static_cast<int>(Mouse().Stages().size());
}

// Without the mouse's DPI step nothing the user moved or typed can be
// converted: the stage's controls go back to what it holds.
bool CVexmoorMouseDevice::TakesDpi(int stage, const devices::DpiScale& scale) {
    if (!HasStage(stage)) {
        return false;
    }
    if (!scale.Known()) {
        // The stored DPI is shown again so the slider or edit drops the unconvertible value.
        m_panel.ShowStageUnits(stage, Mouse().Stages()[static_cast<std::size_t>(stage)].stageDPIX,
                               scale);
        return false;
    }
    return true;
}

devices::Ticket CVexmoorMouseDevice::SaveAndWrite() {
    // The profile is saved before the write, and the ticket is that of the commit.
    Mouse().Save();
    return Mouse().Commit();
}

void CVexmoorMouseDevice::PreviewStageSlider(int stage) {
    if (HasStage(stage)) {
        m_panel.ShowStageUnits(stage, m_panel.SliderUnits(stage), Mouse().Tables().Scale());
    }
}

devices::Ticket CVexmoorMouseDevice::TakeStageSlider(int stage) {
    const devices::DpiScale scale = Mouse().Tables().Scale();
    if (!TakesDpi(stage, scale)) {
        return {};
    }
    // Out-of-range slider units are pinned: with a sliderMax of 100, 120 is taken as 100 and -3 as
    // 0.
    const int units = std::clamp(m_panel.SliderUnits(stage), 0, static_cast<int>(scale.sliderMax));
    m_panel.ShowStageUnits(stage, units, scale);
    // Let go where it was taken up (or left after a drag already taken):
    // nothing to write.
    return Mouse().SetStageUnits(stage, units) ? SaveAndWrite() : devices::Ticket{};
}

devices::Ticket CVexmoorMouseDevice::TakeStageEdit(int stage) {
    const devices::DpiScale scale = Mouse().Tables().Scale();
    if (!TakesDpi(stage, scale)) {
        return {};
    }
    const int typed = devices::ParseTypedDpi(m_panel.EditText(stage));
    const std::optional<int> units = devices::UnitsOfDpi(scale, typed);
    m_panel.ShowStageUnits(stage, *units, scale);
    // The edit shows the DPI of the units taken, or the typed number when those units have no DPI.
    m_panel.ShowTaken(typed, devices::DpiOfUnits(scale, *units).value_or(typed));
    // The result of SetStageUnits is ignored here, so a typed DPI is written even when it equals
    // the stored one.
    Mouse().SetStageUnits(stage, *units);
    return SaveAndWrite();
}

devices::Ticket CVexmoorMouseDevice::TakeStageEnabled(int stage) {
    const bool taken = Mouse().SetStageEnabled(stage, m_panel.EnableChecked(stage));
    // Reshown whether taken or not, so a refused change puts the checkbox back.
    ShowStages();
    return taken ? SaveAndWrite() : devices::Ticket{};
}

devices::Ticket CVexmoorMouseDevice::SelectStage(int stage) {
    if (!Mouse().SelectStage(stage)) {
        // A refused selection reshows the stages so the current-stage marker returns to the stored
        // one.
        ShowStages();
        return {};
    }
    m_panel.ShowCurrent(stage);
    return SaveAndWrite();
}

devices::Ticket CVexmoorMouseDevice::SetDpiStageColor(int stage, uint32_t colour) {
    // Each cast keeps the low byte: 0xFF3366CC gives red 0x33, green 0x66 and blue 0xCC, and the
    // alpha byte is dropped.
    const auto red = static_cast<uint8_t>(colour >> 16);
    const auto green = static_cast<uint8_t>(colour >> 8);
    const auto blue = static_cast<uint8_t>(colour);
    if (!Mouse().SetStageColour(stage, red, green, blue)) {
        return {};
    }
    m_panel.ShowStageColour(stage, red, green, blue);
    return SaveAndWrite();
}

devices::Ticket CVexmoorMouseDevice::TakeReportRate() {
    // The report rate lives in the same system record the panel reads; unlike TakePointerSettings,
    // this one also commits to the mouse.
    Mouse().SetSystem(m_panel.ReadSystem(Mouse().System()));
    return SaveAndWrite();
}

void CVexmoorMouseDevice::TakePointerSettings() {
    Mouse().SetSystem(m_panel.ReadSystem(Mouse().System()));
    Mouse().Save();
}

}  // namespace pages
