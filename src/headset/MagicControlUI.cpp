/*
 * Drives the voice effect editor's named controls: a switch, four exclusive effect options and a
 * note line. The effects panel is enabled from two flags, the switch state and the headset's
 * availability, and it is recomputed whenever either changes. The chosen effect is kept as 1 to 4,
 * or 0 for none.
 */
#include "headset/MagicControlUI.h"

#include "headset/EditorTree.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"

namespace headset {

void* CMagicControlUI::GetInterface(const std::string& name) {
    if (name == "MagicControl") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

DuiLib::CControlUI* CMagicControlUI::Child(const std::string& name) {
    return m_children.Find(*this, name);
}

void CMagicControlUI::SetEffectOn(bool on) {
    if (auto* option = dynamic_cast<DuiLib::COptionUI*>(Child("magic_enable_option"))) {
        option->Selected(on, false);
    }
    SetLayoutEnabled(on);
}

bool CMagicControlUI::IsEffectOn() {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(Child("magic_enable_option"));
    // A layout without the switch reads as off.
    return option != nullptr && option->IsSelected();
}

void CMagicControlUI::SetLayoutEnabled(bool enabled) {
    m_layoutEnabled = enabled;
    SetTreeEnabled(Child("magic_option_layout"), enabled && m_available);
}

void CMagicControlUI::SelectEffect(int effect) {
    // All four options are cleared first, so at most one stays selected. An effect outside 1..4,
    // such as 0 or 5, leaves none selected and m_effect at 0.
    for (int n = 1; n <= kEffects; ++n) {
        if (auto* option =
                dynamic_cast<DuiLib::COptionUI*>(Child("magic_option_" + std::to_string(n)))) {
            option->Selected(false, false);
        }
    }
    m_effect = effect >= 1 && effect <= kEffects ? effect : 0;
    if (m_effect == 0) {
        return;
    }
    if (auto* option =
            dynamic_cast<DuiLib::COptionUI*>(Child("magic_option_" + std::to_string(m_effect)))) {
        option->Selected(true, false);
    }
}

void CMagicControlUI::ShowAvailable(bool available, const std::string& note) {
    SetTreeEnabled(Child("magic_card"), available);
    // m_available is stored before SetLayoutEnabled reruns with the kept switch state, so the
    // effects panel reflects the new availability. An empty note hides the note line.
    m_available = available;
    SetLayoutEnabled(m_layoutEnabled);
    if (DuiLib::CControlUI* line = Child("magic_note")) {
        line->SetText(note);
        line->SetVisible(!note.empty());
    }
}

}  // namespace headset
