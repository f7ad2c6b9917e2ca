// The editors a device page carries, as the page talks to them, and the
// anchors by whose names the page finds them in its layout: "DeviceProfileItem"
// (profile selector), "LightControlItem" (lighting editor), "KeySetControlItem"
// (key assignment editor), "MacroControlItem" (macro editor),
// "ShootControlItem" (recoil pattern editor), "MagicControlItem" and
// "Voice6533ControlItem" (headset voice editors). A page binds those its
// layout has; an editor a layout lacks leaves its anchor empty and the page
// does without it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "devices/DeviceFolders.h"
#include "pages/KeyNames.h"
#include "profile/ProfileRecords.h"
#include "uilib/WindowChannel.h"

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
}  // namespace DuiLib

namespace pages {

// The profile selector: the device's profile list, and the row of function
// tabs above the page's panels.
class IPageProfileSelector {
public:
    virtual ~IPageProfileSelector() = default;
    virtual void SetDeviceKind(int kind) = 0;
    virtual void SetPaths(const std::filesystem::path& userFolder,
                          const std::filesystem::path& defaultProfile) = 0;
    virtual void LoadProfileList() = 0;
    virtual void SelectFunctionTab(int code) = 0;
    // The identifier of the selected profile (the profile file's base name).
    virtual std::string GetCurrentId() = 0;
    // The selected profile gets the default profile's content.
    virtual void ResetSelectedProfile() = 0;
};

// Gives a page's profile selector the page's kind and folders, loads its
// list and shows the lighting tab; returns the identifier of the selected
// profile, empty without a selector.
std::string SetUpProfileSelector(IPageProfileSelector* selector, int kind,
                                 const devices::DeviceFolders& folders);

// The lighting editor's set-up and the settings it shows.
class IPageLightSetup {
public:
    virtual ~IPageLightSetup() = default;
    virtual void SetEditorKind(int kind) = 0;
    virtual void SetModeNames(const std::vector<std::string>& names,
                              const std::vector<bool>& visible) = 0;
    virtual void ShowLightSettings(const profile::LightInfo& settings) = 0;
    // The audio panel's settings; false when the panel lacks a control.
    virtual bool ShowAudioSettings(const profile::AudioLightInfo& audio) = 0;
    virtual void SelectCustomGroup(int group) = 0;
    // The group the custom colour group list shows, -1 for none.
    virtual int GetCustomModeIndex() const = 0;
};

// The key assignment editor, which also names the codes for the key
// tooltips.
class IPageKeyEditor {
public:
    virtual ~IPageKeyEditor() = default;
    // Looks up its controls; once the page's layout is built.
    virtual void FindControls() = 0;
    virtual void SetEditorKind(int kind) = 0;
    virtual void SetMainWindow(const DuiLib::HWND& wnd) = 0;
    virtual void SetMacroList(const std::vector<std::string>& names) = 0;
    virtual void SetKeyEntry(const profile::KeyEntry& entry) = 0;
    virtual const IKeyCodeNamer& Namer() const = 0;
};

// The macro editor, which keeps the page's macro store.
class IPageMacroEditor {
public:
    virtual ~IPageMacroEditor() = default;
    virtual void SetFolder(const std::filesystem::path& userFolder) = 0;
    virtual void LoadStore() = 0;
    virtual std::vector<std::string> MacroNames() const = 0;
    // The texts of the event rows in the language now loaded.
    virtual void ShowRowsAgain() = 0;
};

// The recoil pattern editor of a mouse page, bound once with the page's
// folders.
class IPageShootEditor {
public:
    virtual ~IPageShootEditor() = default;
    virtual void SetUserFolder(const std::filesystem::path& folder) = 0;
    virtual void SetDefaultFolder(const std::filesystem::path& folder) = 0;
    // Looks up its controls and gives every gun without a pattern its default.
    virtual void Bind() = 0;
    virtual void SelectGun(int gun) = 0;
    virtual void SelectBullet(int bullet) = 0;
};

// The page's recoil editor set up for its folders: bound, gun 0, bullet 0.
// Nothing without an editor.
void BindRecoilEditor(IPageShootEditor* editor, const devices::DeviceFolders& folders);

// The headset's equaliser, microphone and monitoring editor
// ("Voice6533ControlItem"). A control the layout lacks is left out.
class IPageVoiceEditor {
public:
    virtual ~IPageVoiceEditor() = default;
    // Equaliser choice 1..12 (presets) or 13 (custom); any other selects none.
    virtual void SelectEqOption(int choice) = 0;
    virtual int SelectedEqOption() = 0;
    // Band 0..9 (lowest first); -1 when the band's slider is missing.
    virtual void SetBand(int band, int value) = 0;
    virtual int GetBand(int band) = 0;
    virtual void SetCustomLayoutEnabled(bool enabled) = 0;
    // The custom curves' names, and the one selected (-1: none).
    virtual void SetCustomNames(const std::vector<std::wstring>& names, int selected) = 0;
    virtual int SelectedCustomName() = 0;
    // Ticked: the microphone on (not muted); monitoring on.
    virtual void SetMicOption(bool on) = 0;
    virtual bool MicOptionOn() = 0;
    virtual void SetMicLevel(int percent) = 0;
    virtual int GetMicLevel() = 0;
    virtual void SetMonitorOption(bool on) = 0;
    virtual bool MonitorOptionOn() = 0;
    virtual void SetMonitorLevel(int percent) = 0;
    virtual int GetMonitorLevel() = 0;
    // What the headset offers: the others shown disabled. note: the language
    // key of a line saying why (empty: none).
    virtual void ShowAvailable(bool equaliser, bool microphone, bool monitoring,
                               const std::string& note) = 0;
    // The name typed for a new custom curve.
    virtual std::string NameText() = 0;
};

// The headset's voice effect editor ("MagicControlItem").
class IPageMagicEditor {
public:
    virtual ~IPageMagicEditor() = default;
    // The switch ticked and the effects enabled, or neither.
    virtual void SetEffectOn(bool on) = 0;
    virtual bool IsEffectOn() = 0;
    // Effect 1..4; any other selects none.
    virtual void SelectEffect(int effect) = 0;
    virtual int SelectedEffect() = 0;
    virtual void ShowAvailable(bool available, const std::string& note) = 0;
};

// The anchors found in a page; null when the layout has none of that name.
struct PageAnchors {
    DuiLib::CControlUI* profile = nullptr;
    DuiLib::CControlUI* light = nullptr;
    DuiLib::CControlUI* keySet = nullptr;
    DuiLib::CControlUI* macro = nullptr;
    DuiLib::CControlUI* shoot = nullptr;
    DuiLib::CControlUI* magic = nullptr;
    DuiLib::CControlUI* voice = nullptr;

    // Finds the anchors below page.
    void Bind(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page);
    IPageProfileSelector* ProfileSelector() const;
    IPageLightSetup* LightSetup() const;
    IPageKeyEditor* KeyEditor() const;
    IPageMacroEditor* MacroEditor() const;
    IPageVoiceEditor* VoiceEditor() const;
    IPageMagicEditor* MagicEditor() const;
    IPageShootEditor* ShootEditor() const;
};

}  // namespace pages
