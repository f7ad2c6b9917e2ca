#include "pages/PageSequences.h"

#include "pages/VexmoorUSBDevice.h"

namespace pages {

ProfileWriteResult WriteProfileToDevice(CVexmoorUSBDevice& page, const std::string& profileName) {
    ProfileWriteResult outcome;
    page.SetCurrentProfileName(profileName);
    page.LoadProfile();
    page.OnMacrosChanged();
    page.RefreshUi();
    page.WriteSettings(0, 0, 1, 0, 0);
    const std::vector<int> macros = page.CollectMacroRefs();
    outcome.macroResult = page.WriteMacros(macros);
    // Without its macros on the device the key table would refer to macros
    // the device does not hold, so it is not written.
    if (outcome.macroResult > 0) {
        outcome.messageKey = "message_text_16";
        return outcome;
    }
    if (outcome.macroResult == kMacroStoreUnreadable) {
        outcome.messageKey = "macro_store_unreadable_text";
        return outcome;
    }
    if (outcome.macroResult == kMacrosNotTaken) {
        outcome.messageKey = "device_write_failed_text";
        return outcome;
    }
    if (outcome.macroResult == -1) {
        outcome.messageKey = "message_text_7";
    }
    const int keys = page.WriteKeyTableSlot(0);
    outcome.keyTableWritten = keys == device::kResultSuccess;
    if (keys == kMacroStoreUnreadable) {
        outcome.messageKey = "macro_store_unreadable_text";
    }
    return outcome;
}

}  // namespace pages
