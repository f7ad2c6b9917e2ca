// MouseSession: a mouse. It reads the mouse's button layout and sensor
// scale, keeps five DPI stages, the report rate and the pointer settings in
// the profile, writes the lighting, stages and report rate as the settings
// block of the mouse's profile slot, writes the button table, the macros the
// buttons refer to and the recoil patterns, and follows the stage changes
// the mouse reports. Through the receiver every transfer first asks whether
// the mouse is there.
#pragma once

#include "devices/KeyedSession.h"
#include "devices/MouseSettings.h"
#include "devices/MouseTables.h"
#include "profile/CMouseProfiledata.h"

namespace devices {

class MouseSession : public KeyedSession {
public:
    MouseSession();
    ~MouseSession() override;

    void SetScreenSize(int width, int height) override;

    MouseTables Tables();
    std::vector<profile::DpiStage> Stages() const;
    int CurrentStage() const;
    MouseSystem System() const;

    // The DPI stages as the user changes them, into the profile document
    // (then Save, Commit). Each is false when the stage does not exist or
    // the change is refused.
    // New slider units for a stage (X, and Y while the stage has no separate
    // values); false too when the stage holds them already.
    bool SetStageUnits(int stage, int units);
    // The current stage and the last enabled one stay on.
    bool SetStageEnabled(int stage, bool enabled);
    // Only an enabled stage becomes the current one.
    bool SelectStage(int stage);
    bool SetStageColour(int stage, uint8_t red, uint8_t green, uint8_t blue);
    // The report rate and the Windows-style pointer settings.
    void SetSystem(const MouseSystem& system);

    // Queued: the four guns' recoil patterns to the mouse.
    Ticket WriteRecoilPatterns(DoneCallback done = {});

protected:
    void ApplyProfile() override;
    CommandOutcome RunCommit() override;

    // The mouse's tables (the observer gives the sliders its range), and the
    // active slot's block into the lighting and the current stage.
    int ReadTables() override;
    int ReadSettings(uint64_t edits) override;
    int ReadMacroCapacity(int& capacity) override;
    int WriteMacroImageNow(const std::vector<uint8_t>& image) override;
    DeviceKeys KeysOfDevice() override;
    // The mouse tells its device information again before it takes a key table.
    int PrepareKeyTable() override;
    int WriteTableNow(const std::vector<uint8_t>& table, int slot) override;

private:
    profile::CMouseProfiledata& Data() { return *m_data; }
    bool HasStage(int stage) const;
    void StoreStages();

    profile::CMouseProfiledata* m_data = nullptr;
    MouseTables m_tables;
    MouseSystem m_system;
    std::vector<profile::DpiStage> m_stages;
    int m_currentStage = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

}  // namespace devices
