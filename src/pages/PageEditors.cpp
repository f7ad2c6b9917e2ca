/*
 * Sets up a page's editors and finds them in its layout. PageAnchors::Bind looks each editor's
 * anchor up by name below the page. Each accessor casts that anchor to its editor interface,
 * giving null when the anchor is missing or is not that editor. The two set-up functions give an
 * editor its folders before it loads, and do nothing for a null editor.
 */
#include "pages/PageEditors.h"

#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

// The function tab code the profile selector opens on.
constexpr int kLightingTab = 1;

}  // namespace

std::string SetUpProfileSelector(IPageProfileSelector* selector, int kind,
                                 const devices::DeviceFolders& folders) {
    if (selector == nullptr) {
        return {};
    }
    // The kind and the paths are set before LoadProfileList, because the list is read from the
    // user folder and the default profile.
    selector->SetDeviceKind(kind);
    selector->SetPaths(folders.UserDataFolder(), folders.DefaultProfilePath());
    selector->LoadProfileList();
    selector->SelectFunctionTab(kLightingTab);
    // Read after the list is loaded, so it names the profile the selector has chosen.
    return selector->GetCurrentId();
}

void BindRecoilEditor(IPageShootEditor* editor, const devices::DeviceFolders& folders) {
    if (editor == nullptr) {
        return;
    }
    // Both folders are set before Bind, because Bind gives every gun without a pattern its default
    // one.
    editor->SetUserFolder(folders.UserDataFolder());
    editor->SetDefaultFolder(folders.DefaultDataFolder());
    editor->Bind();
    editor->SelectGun(0);
    editor->SelectBullet(0);
}

void PageAnchors::Bind(DuiLib::CPaintManagerUI& pm, DuiLib::CControlUI* page) {
    profile = pm.FindSubControlByName(page, "DeviceProfileItem");
    light = pm.FindSubControlByName(page, "LightControlItem");
    keySet = pm.FindSubControlByName(page, "KeySetControlItem");
    macro = pm.FindSubControlByName(page, "MacroControlItem");
    shoot = pm.FindSubControlByName(page, "ShootControlItem");
    magic = pm.FindSubControlByName(page, "MagicControlItem");
    voice = pm.FindSubControlByName(page, "Voice6533ControlItem");
}

IPageProfileSelector* PageAnchors::ProfileSelector() const {
    // Null when the anchor is missing or its control is not a profile selector. The other
    // accessors work the same way for their interfaces.
    return dynamic_cast<IPageProfileSelector*>(profile);
}

IPageLightSetup* PageAnchors::LightSetup() const {
    return dynamic_cast<IPageLightSetup*>(light);
}

IPageKeyEditor* PageAnchors::KeyEditor() const {
    return dynamic_cast<IPageKeyEditor*>(keySet);
}

IPageMacroEditor* PageAnchors::MacroEditor() const {
    return dynamic_cast<IPageMacroEditor*>(macro);
}

IPageVoiceEditor* PageAnchors::VoiceEditor() const {
    return dynamic_cast<IPageVoiceEditor*>(voice);
}

IPageMagicEditor* PageAnchors::MagicEditor() const {
    return dynamic_cast<IPageMagicEditor*>(magic);
}

IPageShootEditor* PageAnchors::ShootEditor() const {
    return dynamic_cast<IPageShootEditor*>(shoot);
}

}  // namespace pages
