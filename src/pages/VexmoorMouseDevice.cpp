#include "pages/VexmoorMouseDevice.h"

#include <algorithm>
#include <new>

#include "devices/KeyboardMacros.h"
#include "devices/KeyboardSettings.h"
#include "devices/MouseRecoil.h"
#include "devices/MouseTransfers.h"
#include "pages/KeyNames.h"
#include "pages/NumberedName.h"
#include "pages/PageKeys.h"
#include "pages/PageSequences.h"
#include "platform/Trace.h"
#include "uilib/ContainerUI.h"
#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

constexpr const char* kSettingLayout = "mouse_device_seting_layout";
constexpr const char* kSecondaryPrefix = "light_0_";

// The slider and the edit show X; without separate values Y follows it.
void TakeUnits(profile::DpiStage& stage, int units) {
    stage.stageDPIX = static_cast<uint16_t>(units);
    if (stage.stageXY == 0) {
        stage.stageDPIY = static_cast<uint16_t>(units);
    }
}

devices::KeyTableMap MouseMap(const devices::MouseTables& tables) {
    return {tables.keyTable, tables.buttonMap.data(), devices::kMouseButtonCount,
            devices::kNoMouseKey};
}

}  // namespace

CVexmoorMouseDevice::CVexmoorMouseDevice() {
    m_deviceKind = kDeviceMouse;
}

CVexmoorMouseDevice::~CVexmoorMouseDevice() {
    StopWorkers();
}

std::string CVexmoorMouseDevice::GetClass() const {
    return "VexmoorUSBDevice";
}

void* CVexmoorMouseDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorMouseDevice") {
        return this;
    }
    return CVexmoorUSBDevice::GetInterface(name);
}

// The picture is the "SelectPanel" of the setting layout: its keys, its
// lights by name or user data, the secondary lights and the logo.
void CVexmoorMouseDevice::InitPage() {
    if (m_pageXml.empty() || m_pManager == nullptr) {
        ClearPicture();
        return;
    }
    auto* layout =
        dynamic_cast<DuiLib::CContainerUI*>(m_pManager->FindSubControlByName(this, kSettingLayout));
    for (int i = 0; layout != nullptr && i < layout->GetCount(); ++i) {
        auto* child = dynamic_cast<DuiLib::CContainerUI*>(layout->GetItemAt(i));
        if (child != nullptr && child->GetClass() == "SelectPanel") {
            m_picture.SetContainer(child);
            break;
        }
    }
    if (m_picture.Container() != nullptr) {
        m_picture.Bind(m_picture.Container(), true);
        BindSecondaryLights(m_picture.Container());
    }
    m_panel.Bind(*m_pManager, this);
    LoadNameLists();
    BindEditors();
}

void CVexmoorMouseDevice::BindSecondaryLights(DuiLib::CContainerUI* container) {
    m_secondaryLights.clear();
    m_secondaryIndex.clear();
    m_logo = nullptr;
    m_logoLed = -1;
    std::string prefix;
    int n = 0;
    for (int i = 0; i < container->GetCount(); ++i) {
        DuiLib::CControlUI* child = container->GetItemAt(i);
        if (child->GetClass() != "DeviceKeyButton") {
            continue;
        }
        if (SplitNumberedName(child->GetName(), prefix, n) && prefix == kSecondaryPrefix) {
            m_secondaryLights.push_back(child);
            m_secondaryIndex.push_back(n);
        } else if (child->GetName() == "logo") {
            m_logo = child;
            if (SplitNumberedName(child->GetUserData(), prefix, n) && prefix == "light_") {
                m_logoLed = n;
            }
        }
    }
}

void CVexmoorMouseDevice::BindEditors() {
    m_anchors.Bind(*m_pManager, this);
    const std::string selected =
        SetUpProfileSelector(m_anchors.ProfileSelector(), m_deviceKind, Folders());
    if (!selected.empty()) {
        m_profileName = selected;
    }
    m_lightEditor = m_anchors.light;
    if (IPageLightSetup* light = m_anchors.LightSetup()) {
        light->SetEditorKind(kDeviceMouse);
        light->SetModeNames(m_names.lightModes, m_names.lightModeVisible);
    }
    IPageMacroEditor* macros = m_anchors.MacroEditor();
    if (macros != nullptr) {
        macros->SetFolder(Folders().UserDataFolder());
        macros->LoadStore();
    }
    if (IPageKeyEditor* keys = m_anchors.KeyEditor()) {
        keys->FindControls();
        keys->SetEditorKind(kDeviceMouse);
        m_anchors.keySet->SetVisible(false);
        keys->SetMainWindow(m_mainWnd);
        keys->SetMacroList(macros != nullptr ? macros->MacroNames() : m_names.macros);
    }
    BindRecoilEditor(
        dynamic_cast<IPageShootEditor*>(m_pManager->FindSubControlByName(this, "ShootControlItem")),
        Folders());
}

void CVexmoorMouseDevice::ReadDevice() {
    ReadTables();
    LoadProfile();
    ReadSettings();
    RefreshUi();
    StartLightWorker();
}

int CVexmoorMouseDevice::ReadTables() {
    devices::MouseTables tables = m_tables;
    const int result = devices::ReadMouseTables(m_link, tables);
    if (result != device::kResultSuccess) {
        // The controls keep the range they had.
        platform::TraceF("鼠标表读取失败：%d", result);
        return result;
    }
    m_tables = tables;
    m_panel.SetRange(m_tables.Scale());
    return result;
}

int CVexmoorMouseDevice::ReadSettings() {
    m_link.SetSync(false);
    uint8_t slot = 0;
    devices::MouseBlockRead block{};
    const int result = devices::ReadMouseBlock(m_link, slot, block);
    if (result != device::kResultSuccess) {
        platform::TraceF("鼠标设置读取失败：%d", result);
        return result;
    }
    profile::LightInfo light = CurrentLight();
    const uint8_t before = light.selectItem;
    int stage = m_currentStage;
    devices::DecodeMouseBlock(block, m_names.deviceModeCodes, light, stage);
    StoreLight(light);
    m_currentStage = stage;
    m_profile.WriteActiveStage(stage);
    if (light.selectItem != before) {
        PrepareMode();
    }
    SaveProfile();
    return result;
}

int CVexmoorMouseDevice::WriteSettings(int slot, int value, int flag, int width, int height) {
    if (width > 0 && height > 0) {
        SetScreenSize(width, height);
    }
    devices::MouseBlockContent content;
    content.light = m_profile.ReadLightInfo();
    content.reportRate = devices::MouseSystem::FromWords(m_profile.ReadMouseSystem()).reportRate;
    content.stages = m_profile.ReadDPIStages();
    content.currentStage = m_profile.GetActiveStage();
    content.screenWidth = static_cast<uint16_t>(m_screenWidth);
    content.screenHeight = static_cast<uint16_t>(m_screenHeight);
    devices::TakeCorrection(m_profile.ReadCorrectInfo(), content);
    const devices::MouseBlock block = devices::EncodeMouseBlock(
        content, m_names.deviceModeCodes, static_cast<uint8_t>(value), static_cast<uint8_t>(flag));
    const int result = devices::WriteMouseBlock(m_link, slot, block);
    // Through the receiver an absent mouse gets nothing and the write fails.
    return result == device::kResultSuccess ? result : device::kResultFailed;
}

void CVexmoorMouseDevice::SyncFromDevice() {
    if (!m_tables.read) {
        ReadTables();
    }
    ReadSettings();
    RefreshUi();
}

void CVexmoorMouseDevice::SetProfilePaths() {
    if (m_profileName.empty()) {
        m_profileName = kFallbackProfileName;
    }
    m_profile.SetDefaultPath(Folders().DefaultProfilePath());
    m_profile.SetProfilePath(ProfilePath());
    m_profile.SetLightConfigPath(LightConfigPath());
}

int CVexmoorMouseDevice::LoadProfile() {
    SetProfilePaths();
    m_profile.LoadDocument(m_profile.GetProfilePath());
    m_keys = m_profile.ReadKeyList();
    FollowSelectedKey();
    ApplyProfile();
    return 1;
}

int CVexmoorMouseDevice::ApplyProfile() {
    profile::LightInfo light = m_profile.ReadLightInfo();
    light.light = std::min(light.light, devices::kMaxLevel);
    light.speed = std::min(light.speed, devices::kMaxLevel);
    const uint8_t before = CurrentLight().selectItem;
    const profile::LightWords words = profile::ToWords(light);
    CVexmoorUSBDevice::SetLightSettings(words.w1, words.w2, words.w3, words.w4);
    m_lighting.engine.Regions().Load(m_profile.ReadLightList());
    m_profile.LoadLightConfig(LightConfigPath());
    m_lighting.engine.Sequence().Load(m_profile.LoadCustomEffect());
    if (light.selectItem != before) {
        PrepareMode();
    }
    m_stages = m_profile.ReadDPIStages();
    m_currentStage = devices::StageIndex(m_profile.GetActiveStage());
    m_system = devices::MouseSystem::FromWords(m_profile.ReadMouseSystem());
    return 1;
}

void CVexmoorMouseDevice::ResetProfile() {
    m_profile.LoadDefaultDocument(m_profile.GetDefaultPath());
    m_profile.TakeDefaultDocument();
    m_keys = m_profile.ReadKeyList();
    FollowSelectedKey();
    ApplyProfile();
    SaveProfile();
    RefreshUi();
}

void CVexmoorMouseDevice::SetModelIndex(int index) {
    CVexmoorUSBDevice::SetModelIndex(index);
    m_profile.SetDeviceIndex(0);
}

void CVexmoorMouseDevice::SetScreenSize(int width, int height) {
    m_screenWidth = std::clamp(width, 0, 0xFFFF);
    m_screenHeight = std::clamp(height, 0, 0xFFFF);
}

profile::LightInfo CVexmoorMouseDevice::CurrentLight() {
    auto lock = LockFrame();
    return m_lightSettings;
}

void CVexmoorMouseDevice::StoreLight(const profile::LightInfo& light) {
    const profile::LightWords words = profile::ToWords(light);
    SetLightSettings(words.w1, words.w2, words.w3, words.w4);
}

void CVexmoorMouseDevice::SetLightSettings(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    CVexmoorUSBDevice::SetLightSettings(w1, w2, w3, w4);
    m_profile.WriteLightInfo(w1, w2, w3, static_cast<uint16_t>(w4));
}

// A new mode starts its effect from the beginning.
void CVexmoorMouseDevice::PrepareMode() {
    auto lock = LockFrame();
    m_lighting.engine.SetKind(m_deviceKind);
    m_lighting.engine.Prepare(m_lightSettings.selectItem, m_frame.leds);
    ++m_lighting.generation;
}

bool CVexmoorMouseDevice::ShowLights() {
    bool changed = CVexmoorUSBDevice::ShowLights();
    const bool shown = m_lighting.pictureShown.load();
    const int leds = static_cast<int>(m_frame.leds.size());
    auto show = [&](DuiLib::CControlUI* button, int index) {
        auto* light = dynamic_cast<IKeyLightButton*>(button);
        if (light == nullptr || !button->IsVisible() || index < 0 || index >= leds) {
            return;
        }
        const LedColor c = m_frame.leds[static_cast<std::size_t>(index)];
        if (light->GetKeyLightColor() != c.Rgb() || light->GetKeyLightAlpha() != c.A ||
            !light->IsKeyLit()) {
            light->SetKeyLight(c.Rgb(), c.A, true);
            changed = true;
            if (shown) {
                button->Invalidate();
            }
        }
    };
    for (std::size_t i = 0; i < m_secondaryLights.size(); ++i) {
        show(m_secondaryLights[i], m_secondaryIndex[i]);
    }
    show(m_logo, m_logoLed);
    return changed;
}

void CVexmoorMouseDevice::RefreshUi() {
    LoadNameLists();
    ShowTooltips();
    if (IPageLightSetup* editor = m_anchors.LightSetup()) {
        editor->ShowLightSettings(CurrentLight());
    }
    ShowStages();
    m_panel.ShowSystem(m_system);
}

void CVexmoorMouseDevice::ShowStages() {
    m_panel.ShowStages(m_stages, m_currentStage, m_tables.Scale());
}

bool CVexmoorMouseDevice::HasStage(int stage) const {
    return stage >= 0 && stage < devices::kDpiStageCount &&
           stage < static_cast<int>(m_stages.size());
}

// Without the mouse's DPI step nothing the user moved or typed can be
// converted: the stage's controls go back to what it holds.
bool CVexmoorMouseDevice::TakesDpi(int stage, const devices::DpiScale& scale) {
    if (!HasStage(stage)) {
        return false;
    }
    if (!scale.Known()) {
        m_panel.ShowStageUnits(stage, m_stages[static_cast<std::size_t>(stage)].stageDPIX, scale);
        return false;
    }
    return true;
}

void CVexmoorMouseDevice::StoreStages() {
    m_profile.WriteDPIStages(m_stages);
    m_profile.WriteActiveStage(m_currentStage);
}

int CVexmoorMouseDevice::SaveAndWrite() {
    StoreStages();
    SaveProfile();
    return WriteSettings(0, 0, 1, 0, 0);
}

void CVexmoorMouseDevice::PreviewStageSlider(int stage) {
    if (HasStage(stage)) {
        m_panel.ShowStageUnits(stage, m_panel.SliderUnits(stage), m_tables.Scale());
    }
}

int CVexmoorMouseDevice::TakeStageSlider(int stage) {
    const devices::DpiScale scale = m_tables.Scale();
    if (!TakesDpi(stage, scale)) {
        return device::kResultFailed;
    }
    const int units = std::clamp(m_panel.SliderUnits(stage), 0, static_cast<int>(scale.sliderMax));
    profile::DpiStage& s = m_stages[static_cast<std::size_t>(stage)];
    if (s.stageDPIX == units && (s.stageXY != 0 || s.stageDPIY == units)) {
        // Let go where it was taken up (or left after a drag already taken).
        m_panel.ShowStageUnits(stage, units, scale);
        return device::kResultSuccess;
    }
    TakeUnits(s, units);
    m_panel.ShowStageUnits(stage, units, scale);
    return SaveAndWrite();
}

int CVexmoorMouseDevice::TakeStageEdit(int stage) {
    const devices::DpiScale scale = m_tables.Scale();
    if (!TakesDpi(stage, scale)) {
        return device::kResultFailed;
    }
    const std::optional<int> units =
        devices::UnitsOfDpi(scale, devices::ParseTypedDpi(m_panel.EditText(stage)));
    profile::DpiStage& s = m_stages[static_cast<std::size_t>(stage)];
    TakeUnits(s, *units);
    m_panel.ShowStageUnits(stage, *units, scale);
    return SaveAndWrite();
}

int CVexmoorMouseDevice::TakeStageEnabled(int stage) {
    if (!HasStage(stage)) {
        return device::kResultFailed;
    }
    const bool enabled = m_panel.EnableChecked(stage);
    int count = 0;
    for (int i = 0; i < static_cast<int>(m_stages.size()) && i < devices::kDpiStageCount; ++i) {
        count += (i == stage ? enabled : m_stages[static_cast<std::size_t>(i)].stageActive != 0);
    }
    // The current stage and the last enabled one stay on.
    if (!enabled && (stage == m_currentStage || count == 0)) {
        ShowStages();
        return device::kResultFailed;
    }
    m_stages[static_cast<std::size_t>(stage)].stageActive = enabled ? 1 : 0;
    ShowStages();
    return SaveAndWrite();
}

int CVexmoorMouseDevice::SelectStage(int stage) {
    if (!HasStage(stage) || m_stages[static_cast<std::size_t>(stage)].stageActive == 0) {
        ShowStages();
        return device::kResultFailed;
    }
    m_currentStage = stage;
    m_panel.ShowCurrent(stage);
    return SaveAndWrite();
}

int CVexmoorMouseDevice::SetDpiStageColor(int stage, uint32_t colour) {
    if (!HasStage(stage)) {
        return device::kResultFailed;
    }
    profile::DpiStage& s = m_stages[static_cast<std::size_t>(stage)];
    s.stageColorR = static_cast<uint8_t>(colour >> 16);
    s.stageColorG = static_cast<uint8_t>(colour >> 8);
    s.stageColorB = static_cast<uint8_t>(colour);
    m_panel.ShowStageColour(stage, s.stageColorR, s.stageColorG, s.stageColorB);
    return SaveAndWrite();
}

int CVexmoorMouseDevice::TakeReportRate() {
    m_system = m_panel.ReadSystem(m_system);
    const profile::SystemWords words = m_system.ToWords();
    m_profile.WriteMouseSystem(words.a, words.b, words.c);
    SaveProfile();
    return WriteSettings(0, 0, 1, 0, 0);
}

void CVexmoorMouseDevice::TakePointerSettings() {
    m_system = m_panel.ReadSystem(m_system);
    const profile::SystemWords words = m_system.ToWords();
    m_profile.WriteMouseSystem(words.a, words.b, words.c);
    SaveProfile();
}

void CVexmoorMouseDevice::SelectKey(int index) {
    CVexmoorUSBDevice::SelectKey(index);
    ShowKeyEntry(m_anchors, m_keys, index);
}

void CVexmoorMouseDevice::StoreSelectedKey(const profile::KeyEntry& entry) {
    if (PutKeyEntry(m_keys, m_currentKey, entry)) {
        m_profile.WriteKeyList(m_keys);
        ShowTooltips();
    }
}

void CVexmoorMouseDevice::ReplaceKeyAssignments(const KeyList& keys) {
    m_keys = keys;
    m_profile.WriteKeyList(m_keys);
    ShowTooltips();
    FollowSelectedKey();
}

void CVexmoorMouseDevice::FollowSelectedKey() {
    if (KeyEditorOpen(m_anchors)) {
        SelectKey(m_currentKey);
    }
}

void CVexmoorMouseDevice::ShowTooltips() {
    if (IPageKeyEditor* editor = m_anchors.KeyEditor()) {
        pages::ShowKeyTooltips(m_picture, m_keys, m_names.macros, editor->Namer());
    }
}

void CVexmoorMouseDevice::OnMacrosChanged() {
    LoadNameLists();
    switch (ForgetDeletedMacros(m_keys, Folders().MacroStorePath())) {
        case MacroRepair::kStoreUnreadable:
            platform::Trace("宏文件无法读取");
            return;
        case MacroRepair::kChanged:
            m_profile.WriteKeyList(m_keys);
            ShowTooltips();
            break;
        case MacroRepair::kUnchanged:
            break;
    }
    LoadNameLists();
}

std::vector<int> CVexmoorMouseDevice::CollectMacroRefs() {
    const int count = MacroStoreCount(Folders().MacroStorePath());
    return count < 0 ? std::vector<int>{}
                     : devices::CollectMacroRefs(m_keys, MouseMap(m_tables), count);
}

int CVexmoorMouseDevice::WriteKeyTable(int slot, const KeyList& keys) {
    if (!m_link.IsOpen() || !m_tables.read) {
        return device::kResultFailed;
    }
    if (devices::ReadMouseInfo(m_link, m_tables) != device::kResultSuccess) {
        return device::kResultFailed;
    }
    std::vector<devices::MacroStoreEntry> store;
    if (devices::ReadMacroStore(Folders().MacroStorePath(), store) ==
        devices::StoreRead::kUnreadable) {
        return kMacroStoreUnreadable;
    }
    const std::vector<uint8_t> table =
        devices::BuildKeyTable(keys, MouseMap(m_tables), static_cast<int>(store.size()));
    return devices::WriteMouseKeyTable(m_link, table, slot);
}

int CVexmoorMouseDevice::WriteMacros(const std::vector<int>& refs) {
    if (refs.empty()) {
        return 0;
    }
    if (!m_link.IsOpen() || devices::ReadMouseInfo(m_link, m_tables) != device::kResultSuccess) {
        return kMacrosNotTaken;
    }
    std::vector<devices::MacroStoreEntry> store;
    std::vector<std::vector<devices::MacroEventBytes>> macros;
    if (devices::ReadMacroStore(Folders().MacroStorePath(), store) != devices::StoreRead::kRead ||
        !devices::ReadReferencedMacros(Folders().UserDataFolder(), store, refs, macros)) {
        return kMacroStoreUnreadable;
    }
    const std::size_t size = devices::MacroImageSize(macros);
    const std::size_t capacity = static_cast<std::size_t>(m_tables.MacroCapacity());
    if (size > capacity) {
        return static_cast<int>((size - capacity) >> 2) + 1;
    }
    std::vector<uint8_t> image;
    try {
        image = devices::BuildMacroImage(macros);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return devices::WriteMouseMacroImage(m_link, image) == device::kResultSuccess ? 0
                                                                                  : kMacrosNotTaken;
}

int CVexmoorMouseDevice::WriteRecoilPatterns() {
    std::vector<uint8_t> image;
    if (!devices::BuildRecoilImage(Folders().UserDataFolder(), image)) {
        return device::kResultFailed;
    }
    return devices::WriteRecoilImage(m_link, image);
}

}  // namespace pages
