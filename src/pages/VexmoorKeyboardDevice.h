// CVexmoorKeyboardDevice: the page of a keyboard. It reads the keyboard's own
// key and LED layout and fits the picture to it, reads and writes the
// settings block of the keyboard's profile slot (lighting and system
// settings) and keeps them in the profile, writes the key table and the
// macros the keys refer to, streams the frames of the host-rendered modes,
// follows the changes the keyboard reports, and fills the options of its
// system panel.
#pragma once

#include "devices/KeyboardCustomColours.h"
#include "devices/KeyboardSettings.h"
#include "devices/KeyboardTables.h"
#include "pages/KeyboardOptions.h"
#include "pages/PageEditors.h"
#include "pages/PageSequences.h"
#include "pages/PictureFit.h"
#include "pages/VexmoorUSBDevice.h"
#include "profile/CKeyboardProfiledata.h"

namespace pages {

class CVexmoorKeyboardDevice : public CVexmoorUSBDevice {
public:
    // The profile the page uses while no profile selector names one.
    static constexpr const char* kFallbackProfileName = "profile1";

    CVexmoorKeyboardDevice();
    ~CVexmoorKeyboardDevice() override;

    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;

    void InitPage() override;
    int ApplyProfile() override;
    // First contact: the tables, the profile, the settings, the options,
    // then the lighting worker.
    void ReadDevice() override;
    void SyncFromDevice() override;
    void PollStatus() override { PollStatusWhenPresent(); }
    int IsWirelessOnline() override { return WirelessDeviceOnline(); }
    int LoadProfile() override;
    void RefreshUi() override;
    void OnMacrosChanged() override;
    void ResetProfile() override;
    std::vector<int> CollectMacroRefs() override;
    int WriteKeyTable(int slot, const KeyList& keys) override;
    int WriteKeyTableSlot(int slot) override { return WriteKeyTable(slot, m_keys); }
    int WriteMacros(const std::vector<int>& refs) override;
    // Writes the profile's settings as the block of slot; value and the
    // further arguments are not used (byte 0 belongs to the slot before).
    // Returns the link's result.
    int WriteSettings(int slot, int value, int flag, int x, int y) override;
    void SelectFunctionPanel(int code) override;
    void SetProfilePaths() override;
    std::string GetProfileName() override { return m_profileName; }
    void SaveProfile() override { m_profile.Save(); }
    void SetModelIndex(int index) override;
    void SetLightSettings(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) override;
    void SetAudioLight(int a, int b, int c) override;
    void SelectKey(int index) override;
    const KeyList* KeyAssignments() const override { return &m_keys; }
    void StoreSelectedKey(const profile::KeyEntry& entry) override;
    void ReplaceKeyAssignments(const KeyList& keys) override;

    // Reads the keyboard's tables and fits the picture to them.
    int ReadTables();
    // Reads the active slot's block into the lighting and system settings
    // and saves them into the profile, only when every read succeeded.
    int ReadSettings();
    // Custom colour groups. SetCustomGroup chooses the group: the editor
    // shows it, the profile keeps it (saved); a group the keyboard does not
    // have is refused (false). The others act only in the custom colour mode:
    // Load and Reload take the profile's colours of the current group into
    // the frame and the keyboard's group (Load also shows the group in the
    // editor); FillCustomColor gives every key the current colour (lit) or
    // black; PaintKeys gives the keys at positions the current colour. Each
    // change goes to the keyboard's group and, while the editor has a group
    // chosen, into the profile, saved.
    bool SetCustomGroup(int group);
    void LoadCustomGroup();
    void ReloadCustomGroup();
    void FillCustomColor(int lit);
    void PaintKey(int position) { PaintKeys({position}); }
    void PaintKeys(const std::vector<int>& positions);
    const devices::KeyboardCustomColours& CustomColours() const { return m_custom; }

    // The system panel's options as the user set them: stored in the
    // profile, saved and written to the keyboard (the write's result).
    int TakeOptions();
    // The system settings (or only the repeat rate and delay) back to the
    // default profile's; saved, shown and written.
    int RestoreSystemDefaults(bool repeatOnly);

    const devices::KeyboardTables& Tables() const { return m_tables; }
    const devices::KeyboardMirror& Mirror() const { return m_mirror; }
    const devices::SystemSettings& System() const { return m_system; }
    const KeyList& Keys() const { return m_keys; }
    const KeyboardOptions& Options() const { return m_options; }
    profile::CKeyboardProfiledata& Profile() { return m_profile; }

protected:
    // The slot keys: 0x10s and 0x11ts choose slot s (0x11 with sub-mode t).
    void OnDeviceCode(int slot, int code) override;
    // No frames are computed that nobody would see: in a mode the keyboard
    // renders itself, while the picture is not on screen.
    int LightPass(int passes, uint64_t nowMs) override;
    // The picture shows the lights on the lighting panel only.
    bool ShowLights() override;
    // The keyboard gets the frames of the host-rendered modes, by cable,
    // through its LED map.
    bool WantsStream() override;
    int FillStreamBuffer(std::array<uint8_t, 512>& buffer) override;

private:
    void BindEditors();
    void FitPicture();
    void PrepareMode();
    void StoreLight(const LightSettings& light);
    void StoreSystem(const devices::SystemSettings& system);
    LightSettings CurrentLight();
    // The group's colours on the picture, at the current brightness.
    void ShowCustomColours(const LightSettings& light);
    void KeepCustomColours(int group);
    int WriteCustomColours(int group);
    void ShowTooltips();
    // The key shown in the editor shows its entry of the key list just
    // loaded.
    void FollowSelectedKey();

    profile::CKeyboardProfiledata m_profile;
    devices::KeyboardTables m_tables;
    devices::KeyboardMirror m_mirror;
    devices::KeyboardMirror m_mirrorBefore;
    devices::SystemSettings m_system;
    KeyList m_keys;
    PageAnchors m_anchors;
    KeyboardOptions m_options;
    PictureFit m_fit;
    devices::KeyboardCustomColours m_custom;
};

}  // namespace pages
