// CVexmoorMouseDevice: the page of a mouse; it answers to the base page's
// class name. It reads the mouse's button layout and sensor scale, shows and
// edits five DPI stages, the report rate and the pointer settings, writes the
// lighting, stages and report rate as the settings block of the mouse's
// profile slot, writes the button table and the macros the buttons refer to,
// and follows the stage changes the mouse reports. Through the receiver every
// transfer first asks whether the mouse is there.
#pragma once

#include "devices/MouseSettings.h"
#include "devices/MouseTables.h"
#include "pages/MouseDpiPanel.h"
#include "pages/PageEditors.h"
#include "pages/VexmoorUSBDevice.h"
#include "profile/CMouseProfiledata.h"

namespace pages {

class CVexmoorMouseDevice : public CVexmoorUSBDevice {
public:
    static constexpr const char* kFallbackProfileName = "profile1";

    CVexmoorMouseDevice();
    ~CVexmoorMouseDevice() override;

    std::string GetClass() const override;
    void* GetInterface(const std::string& name) override;

    void InitPage() override;
    int ApplyProfile() override;
    // First contact: the tables, the profile, the settings, the controls,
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
    // Writes the profile's settings as the block of slot with value and flag;
    // width and height, when given, are the screen size (else the one set).
    // Returns the write's result: 0 when the mouse is not there.
    int WriteSettings(int slot, int value, int flag, int width, int height) override;
    void SetProfilePaths() override;
    std::string GetProfileName() override { return m_profileName; }
    void SaveProfile() override { m_profile.Save(); }
    void SetScreenSize(int width, int height) override;
    int SetDpiStageColor(int stage, uint32_t colour) override;
    void SetModelIndex(int index) override;
    void SetLightSettings(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) override;
    void SelectKey(int index) override;
    const KeyList* KeyAssignments() const override { return &m_keys; }
    void StoreSelectedKey(const profile::KeyEntry& entry) override;
    void ReplaceKeyAssignments(const KeyList& keys) override;

    // Reads the mouse's tables and gives the sliders the mouse's range.
    int ReadTables();
    // Reads the active slot's block into the lighting and the current stage
    // and saves them into the profile, only when every read succeeded.
    int ReadSettings();
    // The four guns' recoil patterns to the mouse (MouseRecoil.h).
    int WriteRecoilPatterns();

    // The DPI controls as the user moves them. Each stores into the profile,
    // saves it and writes the settings (the write's result; 0 when nothing
    // can be converted or the stage does not exist).
    // A slider being dragged: its DPI is shown, nothing is stored or written.
    void PreviewStageSlider(int stage);
    int TakeStageSlider(int stage);
    // A typed DPI: taken as the nearest unit at or below it within the
    // sensor's range; the edit then shows that unit's DPI.
    int TakeStageEdit(int stage);
    int TakeStageEnabled(int stage);
    int SelectStage(int stage);
    int TakeReportRate();
    // The Windows-style pointer settings: stored and saved, not written.
    void TakePointerSettings();

    const devices::MouseTables& Tables() const { return m_tables; }
    const KeyList& Keys() const { return m_keys; }
    const std::vector<profile::DpiStage>& Stages() const { return m_stages; }
    int CurrentStage() const { return m_currentStage; }
    const devices::MouseSystem& System() const { return m_system; }
    profile::CMouseProfiledata& Profile() { return m_profile; }

protected:
    // The strip's and logo's buttons, then the secondary lights
    // ("light_0_" N) and the logo from their frame entries.
    bool ShowLights() override;

private:
    void BindEditors();
    void BindSecondaryLights(DuiLib::CContainerUI* container);
    void PrepareMode();
    void StoreLight(const profile::LightInfo& light);
    void StoreStages();
    void ShowStages();
    int SaveAndWrite();
    profile::LightInfo CurrentLight();
    void ShowTooltips();
    void FollowSelectedKey();
    bool HasStage(int stage) const;
    bool TakesDpi(int stage, const devices::DpiScale& scale);

    profile::CMouseProfiledata m_profile;
    devices::MouseTables m_tables;
    devices::MouseSystem m_system;
    std::vector<profile::DpiStage> m_stages;
    int m_currentStage = 0;
    KeyList m_keys;
    PageAnchors m_anchors;
    MouseDpiPanel m_panel;
    std::vector<DuiLib::CControlUI*> m_secondaryLights;
    std::vector<int> m_secondaryIndex;
    DuiLib::CControlUI* m_logo = nullptr;
    int m_logoLed = -1;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

}  // namespace pages
