#include "pages/VexmoorUSBDevice.h"

#include <algorithm>

#include "pages/PageEditors.h"
#include "profile/JsonAccess.h"
#include "profile/JsonFile.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/TabLayoutUI.h"

namespace pages {
namespace {

// Battery level, power state, ..., the wireless flag at 3, the phone type at 5.
constexpr uint8_t kStatusBytes = 6;

std::vector<std::string> NamesOf(const Json::Value& array) {
    std::vector<std::string> names;
    for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
        names.push_back(profile::StringOf(profile::MemberOf(array[i], "LightName")));
    }
    return names;
}

}  // namespace

CVexmoorUSBDevice::CVexmoorUSBDevice() {
    m_workers.channel->Open([this](DuiLib::UINT msg, DuiLib::WPARAM wParam, DuiLib::LPARAM lParam) {
        return OnPageMessage(msg, wParam, lParam);
    });
}

CVexmoorUSBDevice::~CVexmoorUSBDevice() {
    StopWorkers();
    m_workers.channel->Shut();
    if (m_pManager != nullptr) {
        m_pManager->RemoveNotifier(this);
    }
}

void* CVexmoorUSBDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorUSBDevice") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

void CVexmoorUSBDevice::AttachManager(DuiLib::CPaintManagerUI* manager) {
    SetManager(manager, GetParent(), false);
}

void CVexmoorUSBDevice::SetKeyButtonCount(int count) {
    m_picture.SetKeyCount(count);
}

void CVexmoorUSBDevice::SetLedCount(int count) {
    m_picture.SetLedCount(count);
    const int leds = m_picture.LedCount();
    auto lock = LockFrame();
    m_frame.leds.assign(leds, LedColor{});
    ++m_lighting.generation;
}

void CVexmoorUSBDevice::SetHasPowerStatus(int flag) {
    m_hasPowerStatus = flag;
    if (auto* power = dynamic_cast<IPagePowerControl*>(m_powerControl)) {
        power->SetHasPowerStatus(flag);
    }
}

void CVexmoorUSBDevice::SetPowerControl(DuiLib::CControlUI* control) {
    m_powerControl = control;
}

void CVexmoorUSBDevice::SetDeviceRecord(const device::DeviceIdentity& record) {
    m_deviceRecord = record;
    m_deviceKind = record.kind;
    m_secondKind = record.role;
}

// A keyboard whose streaming comes back on is told that the host drives its
// lights again.
void CVexmoorUSBDevice::SetStreaming(int flag) {
    const bool resumed = flag != 0 && m_frame.streaming == 0;
    m_frame.streaming = flag;
    if (resumed && m_deviceKind == kDeviceKeyboard) {
        m_link.HostLight();
    }
    m_lighting.wake.Set();
}

void CVexmoorUSBDevice::SetDataRoots(const std::filesystem::path& defaultData,
                                     const std::filesystem::path& userData) {
    m_folders.SetRoots(defaultData, userData);
}

bool CVexmoorUSBDevice::OpenEventInterface(int slot, const std::string& path) {
    return m_events.Open(slot, path);
}

platform::WorkerThread::StopOutcome CVexmoorUSBDevice::CloseEventInterface(int slot) {
    return m_events.Close(slot);
}

std::filesystem::path CVexmoorUSBDevice::ProfilePath() const {
    return m_folders.UserDataFolder() / (m_profileName + ".Json");
}

std::filesystem::path CVexmoorUSBDevice::LightConfigPath() const {
    return m_folders.UserDataFolder() / (m_lightConfigName + ".config");
}

void CVexmoorUSBDevice::StopWorkers() {
    StopLightWorker();
    m_events.CloseAll();
}

void CVexmoorUSBDevice::ClearPicture() {
    m_picture.Clear();
    auto lock = LockFrame();
    m_frame.leds.clear();
    ++m_lighting.generation;
}

void CVexmoorUSBDevice::InitPage() {
    if (m_pageXml.empty()) {
        ClearPicture();
        return;
    }
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* child = GetItemAt(i);
        if (child->GetClass() == "SelectPanel") {
            m_picture.SetContainer(dynamic_cast<DuiLib::CContainerUI*>(child));
            break;
        }
    }
    if (m_picture.Container() != nullptr) {
        m_picture.Bind(m_picture.Container(), false);
    }
    if (m_pManager != nullptr) {
        PageAnchors anchors;
        anchors.Bind(*m_pManager, this);
        const std::string selected =
            SetUpProfileSelector(anchors.ProfileSelector(), m_deviceKind, m_folders);
        if (!selected.empty()) {
            m_profileName = selected;
        }
        // The lighting editor's sections follow the page's kind and modes.
        m_lightEditor = anchors.light;
        if (IPageLightSetup* light = anchors.LightSetup()) {
            LoadNameLists();
            light->SetEditorKind(m_deviceKind);
            light->SetModeNames(m_names.lightModes, m_names.lightModeVisible);
        }
    }
}

// A frame written here (a custom colour, the synchronised lighting) reaches
// the device through the lighting worker, which is woken for it.
void CVexmoorUSBDevice::SetLedColor(int index, LedColor color) {
    {
        auto lock = LockFrame();
        if (index < 0 || index >= static_cast<int>(m_frame.leds.size()) ||
            m_frame.leds[index] == color) {
            return;
        }
        m_frame.leds[index] = color;
        ++m_lighting.generation;
    }
    m_lighting.wake.Set();
}

LedColor CVexmoorUSBDevice::GetLedColor(int index) {
    auto lock = LockFrame();
    if (index >= 0 && index < static_cast<int>(m_frame.leds.size())) {
        return m_frame.leds[index];
    }
    return {};
}

// The lights that changed are repainted, and only while the picture is shown:
// a hidden page's buttons lie under the page on screen.
bool CVexmoorUSBDevice::ShowLights() {
    const bool shown = m_lighting.pictureShown.load();
    bool changed = false;
    const int count = static_cast<int>(m_frame.leds.size());
    for (int i = 0; i < count; ++i) {
        const LedColor c = m_frame.leds[i];
        IKeyLightButton* light = m_picture.LightKey(i);
        if (light == nullptr || !m_picture.LightButton(i)->IsVisible()) {
            continue;
        }
        if (light->GetKeyLightColor() != c.Rgb() || light->GetKeyLightAlpha() != c.A ||
            !light->IsKeyLit()) {
            light->SetKeyLight(c.Rgb(), c.A, true);
            changed = true;
            if (shown) {
                m_picture.LightButton(i)->Invalidate();
            }
        }
    }
    return changed;
}

void CVexmoorUSBDevice::ReadPowerStatus() {
    if (!m_link.IsOpen()) {
        return;
    }
    uint8_t status[kStatusBytes] = {};
    if (m_link.ReadStatus(status, kStatusBytes, 0) != device::kResultSuccess) {
        return;
    }
    status[3] = m_link.IsWireless() ? 1 : 0;
    if (auto* power = dynamic_cast<IPagePowerControl*>(m_powerControl)) {
        power->ShowStatus(status, kStatusBytes);
    }
}

void CVexmoorUSBDevice::PollStatusWhenPresent() {
    if (m_link.IsOpen() && m_statusHold == 0 && m_link.QueryWireless()) {
        ReadPowerStatus();
    }
}

int CVexmoorUSBDevice::WirelessDeviceOnline() {
    return m_link.IsOpen() && m_link.IsWireless() && m_link.QueryWireless() ? 1 : 0;
}

void CVexmoorUSBDevice::LoadNameLists() {
    const Json::Value macros = profile::ReadJsonFile(m_folders.MacroStorePath());
    m_names.macros.clear();
    const Json::Value& macroInfo = profile::MemberOf(macros, "MacroInfo");
    if (macroInfo.isArray()) {
        for (Json::ArrayIndex i = 0; i < macroInfo.size(); ++i) {
            m_names.macros.push_back(
                profile::StringOf(profile::MemberOf(macroInfo[i], "MacroName")));
        }
    }

    const Json::Value definitions = profile::ReadJsonFile(m_folders.LightDefinitionsPath());
    const Json::Value& modes =
        profile::ElementOf(profile::MemberOf(definitions, "DefaultLightName"), m_modelIndex);
    if (modes.isArray()) {
        m_names.lightModes.clear();
        m_names.lightModeVisible.clear();
        m_names.deviceModeCodes.clear();
        for (Json::ArrayIndex i = 0; i < modes.size(); ++i) {
            m_names.lightModes.push_back(
                profile::StringOf(profile::MemberOf(modes[i], "LightName")));
            m_names.lightModeVisible.push_back(
                profile::FlagOf(profile::MemberOf(modes[i], "visible")));
            m_names.deviceModeCodes.push_back(
                static_cast<int>(profile::IntegerOf(profile::MemberOf(modes[i], "value"))));
        }
    }
    const Json::Value& areas =
        profile::ElementOf(profile::MemberOf(definitions, "AreaLightName"), m_modelIndex);
    if (areas.isArray()) {
        m_names.areaLights = NamesOf(areas);
    }

    const Json::Value presets = profile::ReadJsonFile(m_folders.UserPresetsPath());
    const Json::Value& userPresets =
        profile::ElementOf(profile::MemberOf(presets, "LightInfo"), m_modelIndex);
    if (userPresets.isArray()) {
        m_names.userPresets = NamesOf(userPresets);
    }
}

void CVexmoorUSBDevice::SelectFunctionPanel(int code) {
    m_functionPanel = code;
    if (m_pManager != nullptr && (m_functionTab == nullptr || m_keyFunctionTab == nullptr)) {
        m_functionTab = dynamic_cast<DuiLib::CTabLayoutUI*>(
            m_pManager->FindSubControlByName(this, "device_function_switch"));
        m_keyFunctionTab = dynamic_cast<DuiLib::CTabLayoutUI*>(
            m_pManager->FindSubControlByName(this, "device_key_function_switch"));
    }
    if (m_functionTab == nullptr || m_keyFunctionTab == nullptr) {
        return;
    }
    if (code == 4 && m_deviceKind != kDeviceKeyboard && m_deviceKind != kDeviceMouse) {
        code = 7;
    }
    switch (code) {
        case 3:
        case 8:
            m_functionTab->SelectItem(1);
            return;
        case 5:
            m_functionTab->SelectItem(2);
            return;
        case 4:
            m_functionTab->SelectItem(3);
            return;
        default:
            break;
    }
    int keyTab = 0;
    if (code == 2 || code == 6) {
        keyTab = 1;
    } else if (code == 7) {
        keyTab = 2;
    }
    m_functionTab->SelectItem(0);
    m_keyFunctionTab->SelectItem(keyTab);
}

// New settings give a new frame: the device gets it even when the lights
// come out the same (a mode the device now takes from the host).
void CVexmoorUSBDevice::SetLightSettings(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    {
        auto lock = LockFrame();
        m_lightSettings = profile::FromWords({w1, w2, w3, static_cast<uint16_t>(w4)});
        ++m_lighting.generation;
    }
    m_lighting.wake.Set();
}

void CVexmoorUSBDevice::PreviewLightSettings(const LightSettings& settings) {
    const profile::LightWords words = profile::ToWords(settings);
    CVexmoorUSBDevice::SetLightSettings(words.w1, words.w2, words.w3, words.w4);
}

void CVexmoorUSBDevice::SetAudioLight(int a, int b, int c) {
    {
        auto lock = LockFrame();
        m_audioLight[0] = a;
        m_audioLight[1] = b;
        m_audioLight[2] = c;
    }
    m_lighting.wake.Set();
    if (auto* editor = dynamic_cast<IPageLightEditor*>(m_lightEditor)) {
        editor->SetAudioLight(a, b, static_cast<uint8_t>(c));
    }
}

void CVexmoorUSBDevice::GetAudioLight(int& a, int& b, int& c) {
    if (auto* editor = dynamic_cast<IPageLightEditor*>(m_lightEditor)) {
        int values[3] = {};
        editor->GetAudioLight(values[0], values[1], values[2]);
        auto lock = LockFrame();
        std::copy(values, values + 3, m_audioLight);
    }
    a = m_audioLight[0];
    b = m_audioLight[1];
    c = m_audioLight[2];
}

}  // namespace pages
