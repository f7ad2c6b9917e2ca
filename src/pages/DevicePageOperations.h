// The operations through which the main window, device discovery and the
// selector entry drive a device page without knowing its kind, with what a
// page does that has no support for them: nothing, or 0. The page base fills
// in those that need its state; each device page the rest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "profile/ProfileRecords.h"

namespace pages {

class DevicePageOperations {
public:
    using KeyList = std::vector<profile::KeyEntry>;

    virtual ~DevicePageOperations() = default;

    // Profile and device.
    virtual int ApplyProfile() { return 0; }
    virtual void ReadDevice() {}
    virtual void SyncFromDevice() {}
    virtual void AuxTick1() {}
    virtual void AuxTick2() {}
    virtual void PollStatus() {}
    virtual int IsWirelessOnline() { return 1; }
    virtual int LoadProfile() { return 0; }
    virtual void RefreshUi() {}
    virtual void OnMacrosChanged() {}
    virtual void ResetProfile() {}
    virtual std::vector<int> CollectMacroRefs() { return {}; }
    virtual int WriteKeyTable(int, const KeyList&) { return 0; }
    virtual int WriteKeyTableSlot(int) { return 0; }
    virtual int WriteMacros(const std::vector<int>&) { return 0; }
    virtual int WriteSettings(int, int, int, int, int) { return 0; }
    virtual void SetProfilePaths() {}
    virtual std::string GetProfileName() { return {}; }
    virtual void SaveProfile() {}
    // The screen size in pixels, measured when the program starts (the
    // mouse's settings carry it).
    virtual void SetScreenSize(int, int) {}
    // The colour (0xAARRGGBB, alpha ignored) of DPI stage `stage` of a mouse,
    // taken into the stage, saved with the profile and written to the mouse;
    // 1 when it reached the mouse.
    virtual int SetDpiStageColor(int /*stage*/, uint32_t /*argb*/) { return 0; }

    // The key assignments of a keyboard or mouse: the list (nullptr for a
    // page without one), and a new entry for the selected key, taken into
    // the profile document (not yet saved) and shown in the key tooltips.
    virtual const KeyList* KeyAssignments() const { return nullptr; }
    virtual void StoreSelectedKey(const profile::KeyEntry&) {}
    // The whole list, taken into the profile document (not yet saved).
    virtual void ReplaceKeyAssignments(const KeyList&) {}

    // The keyboard's key reactions and audio lighting.
    virtual void RingToKeys() {}
    virtual void RotateRing(int) {}
    virtual void OnAudioSpectrum(const int*, int) {}
    virtual void SetAudioGroups(const int*, int) {}
};

}  // namespace pages
