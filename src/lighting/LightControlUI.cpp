/*
 * Shows a page's light settings and audio light settings in named controls, and reads them back.
 * Controls are looked up by name on every call through Child and ChildAs, so a missing control is
 * skipped; only the audio methods report it. UpdateSections enables groups of controls according
 * to SectionsFor(kind, mode), and for kind 1 also shows or hides them; it runs again when the
 * mode, the settings or the same-mode availability change. Audio values are cached in m_audio:
 * ShowAudioSettings stores them, and GetAudioSettings updates that copy from the controls before
 * handing it back.
 */
#include "lighting/LightControlUI.h"

#include "lighting/ColourOptionFile.h"
#include "lighting/LightSections.h"
#include "platform/Trace.h"
#include "uilib/ColorPaletteUI.h"
#include "uilib/ComboUI.h"
#include "uilib/ListLabelElementUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/SliderUI.h"
#include "uilib/TabLayoutUI.h"

namespace lighting {
namespace {

constexpr int kItemHeight = 30;
// SetModeNames gives both sliders this as their maximum.
constexpr int kLevelMax = 4;
// Indexed by channel: 0 red, 1 green, 2 blue; kAudioEdits follows the same order.
constexpr const char* kColourEdits[] = {"deng_edit_R", "deng_edit_G", "deng_edit_B"};
constexpr const char* kAudioEdits[] = {"deng_audioedit_R", "deng_audioedit_G", "deng_audioedit_B"};
// The audio mode whose bars take no colour of the user's.
constexpr int kAudioModeWithoutColour = 3;

// Packs the channels as kOpaque plus 0xRRGGBB: (255, 128, 0) gives kOpaque | 0xFF8000.
uint32_t Rgb(int r, int g, int b) {
    return CLightControlUI::kOpaque | static_cast<uint32_t>(r) << 16 |
           static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

int Selection(DuiLib::CComboUI* combo) {
    return combo != nullptr ? combo->GetCurSel() : -1;
}

void Select(DuiLib::CComboUI* combo, int index) {
    // An index outside the list, or a missing combo, is ignored and the previous selection stays.
    if (combo != nullptr && index >= 0 && index < combo->GetCount()) {
        combo->SelectItem(index, false, false);
    }
}

}  // namespace

void* CLightControlUI::GetInterface(const std::string& name) {
    if (name == "LightControl") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

void CLightControlUI::SetEditorKind(int kind) {
    // Option groups are scoped only once, while the preset swatches are read again on every call.
    m_kind = kind;
    ScopeOptionGroups();
    ShowPresetColours();
}

// Every page has an editor built from the same layout, and an option group
// belongs to the window: each editor's options get groups of their own, so
// that choosing a direction on one page does not clear it on another.
void CLightControlUI::ScopeOptionGroups() {
    if (m_groupsScoped || m_pManager == nullptr) {
        return;
    }
    // Set before the loop so a second call cannot append the suffix twice; a missing paint manager
    // returns before this, so a later call can still scope.
    m_groupsScoped = true;
    // The suffix is the editor's address in decimal, so a group "fx" becomes "fx@" followed by
    // that number, which differs between live editors.
    const std::string scope = "@" + std::to_string(reinterpret_cast<uintptr_t>(this));
    for (DuiLib::CControlUI* control : m_pManager->FindSubControlsByClass(this, "Option")) {
        auto* option = dynamic_cast<DuiLib::COptionUI*>(control);
        // Options without a group are left alone.
        if (option != nullptr && !option->GetGroup().empty()) {
            option->SetGroup(option->GetGroup() + scope);
        }
    }
}

void CLightControlUI::ShowPresetColours() {
    std::optional<ColourOptions> options = ColourOptionFile::ForUser().Peek();
    // With no saved options, the swatches keep their current colours.
    if (!options) {
        return;
    }
    for (int n = 0; n < kColourSlotCount; ++n) {
        DuiLib::CControlUI* option = Child("color_option_" + std::to_string(n));
        // Only slots with a saved colour change; the rest keep their current background.
        if (option != nullptr && options->swatches[n]) {
            option->SetBkColor(*options->swatches[n]);
        }
    }
}

DuiLib::CControlUI* CLightControlUI::Child(const std::string& name) const {
    if (m_pManager == nullptr) {
        return nullptr;
    }
    return m_pManager->FindSubControlByName(const_cast<CLightControlUI*>(this), name);
}

void CLightControlUI::SetModeNames(const std::vector<std::string>& names,
                                   const std::vector<bool>& visible) {
    auto* modes = ChildAs<DuiLib::CComboUI>("light_combo_modeSelect");
    if (modes == nullptr) {
        return;
    }
    // Rebuilt in order, so item i is mode i, the index used by SelectMode and GetModeIndex; each
    // item's user data is its name.
    modes->RemoveAll();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* item = new DuiLib::CListLabelElementUI();
        item->SetFixedHeight(kItemHeight);
        item->SetText(names[i]);
        item->SetUserData(names[i]);
        // A visibility list shorter than the names shows the remaining items: three names with
        // {false} hide only the first.
        item->SetVisible(i >= visible.size() || visible[i]);
        modes->Add(item);
    }
    for (const char* slider : {"deng_light_slider", "deng_speed_slider"}) {
        if (auto* s = ChildAs<DuiLib::CSliderUI>(slider)) {
            s->SetMaxValue(kLevelMax);
        }
    }
}

void CLightControlUI::ShowLightSettings(const profile::LightInfo& settings) {
    SelectMode(settings.selectItem);
    SetBrightness(settings.light);
    SetSpeed(settings.speed);
    SetColourText(0, std::to_string(settings.red));
    SetColourText(1, std::to_string(settings.green));
    SetColourText(2, std::to_string(settings.blue));
    SetPaletteColour(Rgb(settings.red, settings.green, settings.blue));
    // Any nonzero multiColor turns the seven-colour option on.
    SetSevenColour(settings.multiColor != 0);
    SelectSubMode(settings.zzccLedMode);
    SetDirection(settings.fx);
    UpdateSections(m_kind, settings.selectItem);
}

void CLightControlUI::SelectCustomGroup(int group) {
    Select(ChildAs<DuiLib::CComboUI>("light_combo_custommodeSelect"), group);
}

void CLightControlUI::SelectMode(int index) {
    Select(ChildAs<DuiLib::CComboUI>("light_combo_modeSelect"), index);
    // The sections follow the requested index even when Select ignores it as out of range.
    UpdateSections(m_kind, index);
}

int CLightControlUI::GetModeIndex() const {
    return Selection(ChildAs<DuiLib::CComboUI>("light_combo_modeSelect"));
}

int CLightControlUI::GetCustomModeIndex() const {
    return Selection(ChildAs<DuiLib::CComboUI>("light_combo_custommodeSelect"));
}

void CLightControlUI::SelectSubMode(int index) {
    Select(ChildAs<DuiLib::CComboUI>("light_combo_ZZCCmodeSelect"), index);
}

int CLightControlUI::GetSubModeIndex() const {
    return Selection(ChildAs<DuiLib::CComboUI>("light_combo_ZZCCmodeSelect"));
}

void CLightControlUI::SetBrightness(int value) {
    if (auto* s = ChildAs<DuiLib::CSliderUI>("deng_light_slider")) {
        s->SetValue(value);
    }
}

int CLightControlUI::GetBrightness() const {
    auto* s = ChildAs<DuiLib::CSliderUI>("deng_light_slider");
    return s != nullptr ? s->GetValue() : 0;
}

void CLightControlUI::SetSpeed(int value) {
    if (auto* s = ChildAs<DuiLib::CSliderUI>("deng_speed_slider")) {
        s->SetValue(value);
    }
}

int CLightControlUI::GetSpeed() const {
    auto* s = ChildAs<DuiLib::CSliderUI>("deng_speed_slider");
    return s != nullptr ? s->GetValue() : 0;
}

void CLightControlUI::SetColourText(int channel, const std::string& text) {
    if (channel < 0 || channel > 2) {
        return;
    }
    if (DuiLib::CControlUI* edit = Child(kColourEdits[channel])) {
        edit->SetPlainText(text);
    }
}

std::string CLightControlUI::GetColourText(int channel) const {
    if (channel < 0 || channel > 2) {
        return {};
    }
    DuiLib::CControlUI* edit = Child(kColourEdits[channel]);
    return edit != nullptr ? edit->GetText() : std::string();
}

void CLightControlUI::SetPaletteColour(uint32_t colour) {
    if (auto* palette = ChildAs<DuiLib::CColorPaletteUI>("deng_Color_Pallet")) {
        // The palette and the colour button are kept in step.
        palette->SetSelectColor(colour);
    }
    SetColourButton(colour);
}

uint32_t CLightControlUI::GetPaletteColour() const {
    auto* palette = ChildAs<DuiLib::CColorPaletteUI>("deng_Color_Pallet");
    // Without a palette the result is kOpaque alone, with every colour bit zero.
    return palette != nullptr ? palette->GetSelectColor() : kOpaque;
}

void CLightControlUI::SetColourButton(uint32_t colour) {
    if (DuiLib::CControlUI* button = Child("deng_colordp_btn")) {
        button->SetBkColor(colour);
    }
}

uint32_t CLightControlUI::GetOptionColour(int n) const {
    DuiLib::CControlUI* option = Child("color_option_" + std::to_string(n));
    // 0 when the swatch control does not exist.
    return option != nullptr ? option->GetBkColor() : 0;
}

void CLightControlUI::SetSevenColour(bool on) {
    if (auto* option = ChildAs<DuiLib::COptionUI>("deng_7color_check")) {
        option->Selected(on, false);
    }
}

bool CLightControlUI::GetSevenColour() const {
    auto* option = ChildAs<DuiLib::COptionUI>("deng_7color_check");
    return option != nullptr && option->IsSelected();
}

void CLightControlUI::SetDirection(int fx) {
    auto* left = ChildAs<DuiLib::COptionUI>("deng_FXL_check");
    auto* right = ChildAs<DuiLib::COptionUI>("deng_FXR_check");
    // The two options are set as a pair, one on and one off: a nonzero fx selects left, and 0
    // selects right.
    if (left != nullptr) {
        left->Selected(fx != 0, false);
    }
    if (right != nullptr) {
        right->Selected(fx == 0, false);
    }
}

void CLightControlUI::SetSameModeAvailable(bool available) {
    // The flag takes effect only through ShowSameMode, so the sections are refreshed for the mode
    // now chosen.
    m_sameModeAvailable = available;
    UpdateSections(m_kind, GetModeIndex());
}

void CLightControlUI::ShowSameMode(bool modeAllows) {
    if (DuiLib::CControlUI* same = Child("deng_same_mode")) {
        // Shown and enabled only when both the mode's sections and this page allow it.
        same->SetVisible(modeAllows && m_sameModeAvailable);
        same->SetEnabled(modeAllows && m_sameModeAvailable);
    }
}

void CLightControlUI::UpdateSections(int kind, int mode) {
    const LightSections s = SectionsFor(kind, mode);
    const struct {
        const char* name;
        bool on;
    } enabled[] = {{"lighteffect_layout", s.effect},    {"deng_7color_check", s.seven},
                   {"deng_color_layout", s.colour},     {"colorpallet_layout", s.palette},
                   {"deng_light_layout", s.brightness}, {"deng_speed_layout", s.speed},
                   {"deng_fx_layout", s.direction},     {"light_color_layout", s.colourLayout}};
    // Enabling applies to every kind. deng_speed_layout is in both tables: it is enabled by
    // s.speed and shown by s.speedShown.
    for (const auto& e : enabled) {
        if (DuiLib::CControlUI* c = Child(e.name)) {
            c->SetEnabled(e.on);
        }
    }
    ShowSameMode(s.sameMode);
    // Visibility, the colour tab and the direction texts change only for kind 1; other kinds keep
    // whatever state these controls already have.
    if (kind != 1) {
        return;
    }
    const struct {
        const char* name;
        bool shown;
    } shown[] = {{"lightcustom_layout", s.customShown},
                 {"deng_speed_layout", s.speedShown},
                 {"light_combo_ZZCCmodeSelectLayout", s.subModeShown},
                 {"light_combo_AudiomodeSelectLayout", s.audioShown}};
    for (const auto& e : shown) {
        if (DuiLib::CControlUI* c = Child(e.name)) {
            c->SetVisible(e.shown);
        }
    }
    if (auto* tabs = ChildAs<DuiLib::CTabLayoutUI>("light_color_tablayout")) {
        tabs->SelectItem(s.colourTab, false);
    }
    // A null left text leaves both direction texts unchanged; the right text is set only together
    // with a left one.
    if (s.leftText != nullptr) {
        if (DuiLib::CControlUI* left = Child("deng_FXL_check")) {
            left->SetText(s.leftText);
        }
        if (DuiLib::CControlUI* right = Child("deng_FXR_check")) {
            right->SetText(s.rightText);
        }
    }
}

}  // namespace lighting

namespace lighting {

bool CLightControlUI::ShowAudioSettings(const profile::AudioLightInfo& audio) {
    // Stored before any control check, so GetAudioSettings can hand back these values even when
    // controls are missing.
    m_audio = audio;
    auto* modes = ChildAs<DuiLib::CComboUI>("light_combo_audiomodeSelect");
    if (modes == nullptr) {
        platform::Trace(" SetAudioLightInfo control is NULL");
        return false;
    }
    Select(modes, audio.audioMode);
    // Any nonzero colorTypeFlags means the foreground colour: the background and foreground
    // options are set as an opposite pair, and the seven-colour option is enabled only in that
    // case.
    const bool foreground = audio.colorTypeFlags != 0;
    if (auto* bk = ChildAs<DuiLib::COptionUI>("audio_BkColor_check")) {
        bk->Selected(!foreground, false);
    }
    if (auto* fg = ChildAs<DuiLib::COptionUI>("audio_FgColor_check")) {
        fg->Selected(foreground, false);
    }
    if (auto* seven = ChildAs<DuiLib::COptionUI>("deng_7audiocolor_check")) {
        seven->SetEnabled(foreground);
        seven->Selected(foreground && audio.sevenColorFlags != 0, false);
    }
    // The edits, the palette and the button show the foreground triple in foreground mode, and the
    // background triple otherwise.
    const uint8_t rgb[3] = {foreground ? audio.fgColorR : audio.bkColorR,
                            foreground ? audio.fgColorG : audio.bkColorG,
                            foreground ? audio.fgColorB : audio.bkColorB};
    for (int k = 0; k < 3; ++k) {
        if (DuiLib::CControlUI* edit = Child(kAudioEdits[k])) {
            edit->SetPlainText(std::to_string(rgb[k]));
        }
    }
    const uint32_t colour = Rgb(rgb[0], rgb[1], rgb[2]);
    if (auto* palette = ChildAs<DuiLib::CColorPaletteUI>("deng_audioColor_Pallet")) {
        palette->SetSelectColor(colour);
    }
    // Mode 3 takes no user colour, so its colour controls are disabled.
    const bool withColour = audio.audioMode != kAudioModeWithoutColour;
    for (const char* layout : {"light_audiocolor_layout", "audiocolorpallet_layout"}) {
        if (DuiLib::CControlUI* c = Child(layout)) {
            c->SetEnabled(withColour);
        }
    }
    DuiLib::CControlUI* button = Child("deng_audiocolordp_btn");
    // A missing button returns false after the other controls have already been updated.
    if (button == nullptr) {
        platform::Trace("GetAudioLightInfo control is NULL");
        return false;
    }
    button->SetBkColor(colour);
    return true;
}

bool CLightControlUI::GetAudioSettings(bool takeColour, profile::AudioLightInfo& audio) {
    auto* modes = ChildAs<DuiLib::CComboUI>("light_combo_audiomodeSelect");
    DuiLib::CControlUI* button = Child("deng_audiocolordp_btn");
    auto* seven = ChildAs<DuiLib::COptionUI>("deng_7audiocolor_check");
    auto* bk = ChildAs<DuiLib::COptionUI>("audio_BkColor_check");
    auto* fg = ChildAs<DuiLib::COptionUI>("audio_FgColor_check");
    // All five controls are needed; if any is missing, the stored values are returned unchanged,
    // with false.
    if (modes == nullptr || button == nullptr || seven == nullptr || bk == nullptr ||
        fg == nullptr) {
        platform::Trace("GetAudioLightInfo control is NULL");
        audio = m_audio;
        return false;
    }
    // A list with nothing chosen keeps the mode it had.
    if (modes->GetCurSel() >= 0) {
        m_audio.audioMode = static_cast<uint8_t>(modes->GetCurSel());
    }
    m_audio.sevenColorFlags = seven->IsSelected() ? 1 : 0;
    // Both options can read as selected, and then the one that differs from the stored type wins.
    // Traced: background on and foreground off gives background; both on with stored 1 gives
    // background; both on with stored 0 gives foreground; background off gives foreground.
    const bool background = bk->IsSelected() && (m_audio.colorTypeFlags != 0 || !fg->IsSelected());
    m_audio.colorTypeFlags = background ? 0 : 1;
    // The button colour is read as 0xAARRGGBB: 0xFF102030 gives red 0x10, green 0x20 and blue
    // 0x30, written to the triple of the type just decided.
    if (takeColour) {
        const uint32_t c = button->GetBkColor();
        const auto r = static_cast<uint8_t>(c >> 16);
        const auto g = static_cast<uint8_t>(c >> 8);
        const auto b = static_cast<uint8_t>(c);
        if (m_audio.colorTypeFlags != 0) {
            m_audio.fgColorR = r;
            m_audio.fgColorG = g;
            m_audio.fgColorB = b;
        } else {
            m_audio.bkColorR = r;
            m_audio.bkColorG = g;
            m_audio.bkColorB = b;
        }
    }
    // The updated cache is also kept for the next call.
    audio = m_audio;
    return true;
}

uint32_t CLightControlUI::GetAudioOptionColour(int n) const {
    // The name and the caller are traced before the lookup; a missing swatch gives 0.
    const std::string name = "audiocolor_option_" + std::to_string(n);
    platform::Trace(name);
    platform::Trace("GetLightAudioColor");
    DuiLib::CControlUI* option = Child(name);
    return option != nullptr ? option->GetBkColor() : 0;
}

uint32_t CLightControlUI::GetAudioPaletteColour() const {
    auto* palette = ChildAs<DuiLib::CColorPaletteUI>("deng_audioColor_Pallet");
    return palette != nullptr ? palette->GetSelectColor() : kOpaque;
}

std::string CLightControlUI::GetAudioColourText(int channel) const {
    // A channel outside 0 to 2 is handled like a missing edit: it is traced and gives empty text.
    DuiLib::CControlUI* edit = channel >= 0 && channel <= 2 ? Child(kAudioEdits[channel]) : nullptr;
    if (edit == nullptr) {
        platform::Trace("GetLightAudioColor control is NULL");
        return {};
    }
    return edit->GetText();
}

}  // namespace lighting
