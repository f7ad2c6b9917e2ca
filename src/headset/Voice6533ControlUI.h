// CVoice6533ControlUI: the headset's equaliser, microphone and monitoring
// editor ("Voice6533ControlItem", layout skin/XML/CustomControlXML/
// Voice6533Control.xml): thirteen equaliser choices (twelve presets and
// custom), ten band sliders, the custom curves' list with its name field,
// and the microphone's and monitoring's switches and levels. A thin view:
// it holds no settings; the headset's session does, and the main window's
// handlers carry the user's changes there. Children are looked up by name
// once; a layout without one gives an editor without it.
#pragma once

#include <string>

#include "headset/EditorTree.h"
#include "pages/PageEditors.h"
#include "uilib/HorizontalLayoutUI.h"

namespace headset {

class CVoice6533ControlUI : public DuiLib::CHorizontalLayoutUI, public pages::IPageVoiceEditor {
public:
    static constexpr int kEqChoices = 13;

    std::string GetClass() const override { return "Voice6533Control"; }
    void* GetInterface(const std::string& name) override;

    // pages::IPageVoiceEditor
    void SelectEqOption(int choice) override;
    int SelectedEqOption() override { return m_eqChoice; }
    void SetBand(int band, int value) override;
    int GetBand(int band) override;
    void SetCustomLayoutEnabled(bool enabled) override;
    void SetCustomNames(const std::vector<std::wstring>& names, int selected) override;
    int SelectedCustomName() override;
    void SetMicOption(bool on) override;
    bool MicOptionOn() override { return OptionOn("6533_MicIn_option"); }
    void SetMicLevel(int percent) override;
    int GetMicLevel() override;
    void SetMonitorOption(bool on) override;
    bool MonitorOptionOn() override { return OptionOn("6533_MicMoniter_option"); }
    void SetMonitorLevel(int percent) override;
    int GetMonitorLevel() override;
    void ShowAvailable(bool equaliser, bool microphone, bool monitoring,
                       const std::string& note) override;

    std::string NameText() override;
    void SetNameText(const std::string& text);

private:
    DuiLib::CControlUI* Child(const std::string& name);
    void SetLevel(const char* slider, int percent);
    int GetLevel(const char* slider);
    void SetOption(const char* option, bool on);
    bool OptionOn(const char* option);

    EditorChildren m_children;
    int m_eqChoice = 0;
    // The custom curves' controls are usable in the custom choice, and only
    // while the headset has an equaliser.
    bool m_customEnabled = false;
    bool m_equaliserAvailable = true;
};

}  // namespace headset
