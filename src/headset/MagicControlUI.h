// CMagicControlUI: the headset's voice effect editor ("MagicControlItem",
// layout skin/XML/CustomControlXML/MagicControl.xml): the switch
// "magic_enable_option" and the four effects "magic_option_1".."4" in
// "magic_option_layout", enabled only while the switch is on. A thin view
// like the equaliser editor.
#pragma once

#include <string>

#include "headset/EditorTree.h"
#include "pages/PageEditors.h"
#include "uilib/HorizontalLayoutUI.h"

namespace headset {

class CMagicControlUI : public DuiLib::CHorizontalLayoutUI, public pages::IPageMagicEditor {
public:
    static constexpr int kEffects = 4;

    std::string GetClass() const override { return "MagicControl"; }
    void* GetInterface(const std::string& name) override;

    // pages::IPageMagicEditor
    void SetEffectOn(bool on) override;
    bool IsEffectOn() override;
    void SelectEffect(int effect) override;
    int SelectedEffect() override { return m_effect; }
    void ShowAvailable(bool available, const std::string& note) override;

    void SetLayoutEnabled(bool enabled);

private:
    DuiLib::CControlUI* Child(const std::string& name);

    EditorChildren m_children;
    int m_effect = 0;
    // The effects are usable while the switch is on and the headset has them.
    bool m_layoutEnabled = false;
    bool m_available = true;
};

}  // namespace headset
