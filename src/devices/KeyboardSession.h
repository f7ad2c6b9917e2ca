// KeyboardSession: a keyboard. It reads the keyboard's own key and LED
// layout, reads and writes the settings block of the keyboard's profile slot
// (lighting and system settings) and keeps them in the profile, writes the
// key table and the macros the keys refer to and the colours of the custom
// colour groups, streams the frames of the host-rendered modes, and follows
// the changes the keyboard reports.
#pragma once

#include "devices/KeyboardCustomColours.h"
#include "devices/KeyboardSettings.h"
#include "devices/KeyboardTables.h"
#include "devices/KeyedSession.h"
#include "profile/CKeyboardProfiledata.h"

namespace devices {

class KeyboardSession : public KeyedSession {
public:
    KeyboardSession();
    ~KeyboardSession() override;

    void SetAudioLighting(const profile::AudioLightInfo& audio) override;

    // What was read from the keyboard and what it holds.
    KeyboardTables Tables();
    KeyboardMirror Mirror() const;
    SystemSettings System() const;

    // The system settings as the user set them: kept in the profile document
    // (then Save, Commit).
    void SetSystem(const SystemSettings& system);
    // The system settings (or only the repeat rate and delay) back to the
    // default profile's, into the profile document.
    void RestoreSystemDefaults(bool repeatOnly);

    // Custom colour groups. SetCustomGroup chooses the group: the editor
    // shows it, the profile keeps it (saved); a group the keyboard does not
    // have is refused (false). The others act only in the custom colour mode:
    // LoadCustomGroup and ReloadCustomGroup take the profile's colours of the
    // current group into the frame and the keyboard's group (Load also has
    // the editor show the group); FillCustomColor gives every key the current
    // colour (lit) or black; PaintKeys gives the keys at positions the
    // current colour. A fill or paint goes into the profile, saved, when
    // keep is set (the editor has a group chosen: one the user meant).
    bool SetCustomGroup(int group);
    void LoadCustomGroup();
    void ReloadCustomGroup();
    void FillCustomColor(bool lit, bool keep);
    void PaintKeys(const std::vector<int>& positions, bool keep);
    KeyboardCustomColours CustomColours() const;

protected:
    void ApplyProfile() override;
    void PrepareMode() override;
    bool ModeRestarts(const profile::LightInfo& before, const profile::LightInfo& now) override;
    CommandOutcome RunCommit() override;
    // A reset on the keyboard resets the current profile before the read.
    void BeforeSync() override;
    // The slot keys: 0x10s and 0x11ts choose slot s (0x11 with sub-mode t).
    void OnDeviceCode(int slot, int code) override;
    // The keyboard gets the frames of the host-rendered modes, by cable,
    // through its LED map.
    bool WantsStream() override;
    int FillStreamBuffer(std::array<uint8_t, 512>& buffer) override;

    // The keyboard's tables, and the active slot's block into the lighting
    // and system settings.
    int ReadTables() override;
    int ReadSettings(uint64_t edits) override;
    int ReadMacroCapacity(int& capacity) override;
    int WriteMacroImageNow(const std::vector<uint8_t>& image) override;
    DeviceKeys KeysOfDevice() override;
    int WriteTableNow(const std::vector<uint8_t>& table, int slot) override;

private:
    profile::CKeyboardProfiledata& Data();
    void StoreSystem(const SystemSettings& system);
    // The group's colours on the frame, at the current brightness.
    void ShowCustomColours(const profile::LightInfo& light);
    // The group's colours to the keyboard, queued.
    void WriteCustomColours();

    profile::CKeyboardProfiledata* m_data = nullptr;
    KeyboardTables m_tables;
    KeyboardMirror m_mirror;
    KeyboardMirror m_mirrorBefore;
    SystemSettings m_system;
    KeyboardCustomColours m_custom;
};

}  // namespace devices
