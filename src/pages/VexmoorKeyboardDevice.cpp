#include "pages/VexmoorKeyboardDevice.h"

#include <algorithm>
#include <new>

#include "devices/KeyboardMacros.h"
#include "devices/KeyboardTransfers.h"
#include "devices/LightTables.h"
#include "pages/FunctionTabs.h"
#include "pages/KeyNames.h"
#include "pages/PageKeys.h"
#include "platform/Trace.h"
#include "profile/JsonAccess.h"
#include "uilib/ContainerUI.h"
#include "uilib/PaintManagerUI.h"

namespace pages {
namespace {

constexpr int kCodeDeviceReset = 0x0402;
constexpr int kSlotCode = 0x10;
constexpr int kSlotModeCode = 0x11;
constexpr int kFnPosition = 110;
constexpr int kLightingPanel = 1;
constexpr int kKeysPanel = 2;
// The byte of the block the sub-mode of a slot key goes to.
constexpr int kBlockSubMode = 17;
constexpr int kBlockReserved = 16;
// The lighting worker's time between two looks at a page nobody sees.
constexpr int kIdlePassMs = 100;

}  // namespace

CVexmoorKeyboardDevice::CVexmoorKeyboardDevice() {
    m_deviceKind = kDeviceKeyboard;
}

CVexmoorKeyboardDevice::~CVexmoorKeyboardDevice() {
    StopWorkers();
}

std::string CVexmoorKeyboardDevice::GetClass() const {
    return "VexmoorKeyboardDevice";
}

void* CVexmoorKeyboardDevice::GetInterface(const std::string& name) {
    if (name == "VexmoorKeyboardDevice") {
        return this;
    }
    return CVexmoorUSBDevice::GetInterface(name);
}

void CVexmoorKeyboardDevice::InitPage() {
    if (m_pageXml.empty() || m_pManager == nullptr) {
        ClearPicture();
        m_fit.Forget();
        return;
    }
    auto* container = dynamic_cast<DuiLib::CContainerUI*>(
        m_pManager->FindSubControlByName(this, "keyboard_device_key_light"));
    if (m_picture.Container() == nullptr) {
        m_picture.SetContainer(container);
    }
    if (container != nullptr) {
        m_picture.Bind(container, true);
    }
    std::vector<DuiLib::CControlUI*> keys;
    for (int n = 0; n < m_picture.KeyCount(); ++n) {
        keys.push_back(m_picture.KeyButton(n));
    }
    m_fit.Remember(keys);
    m_options.Bind(*m_pManager, this);
    LoadNameLists();
    BindEditors();
}

// The editors the layout has; each takes the page's kind and what it lists.
void CVexmoorKeyboardDevice::BindEditors() {
    m_anchors.Bind(*m_pManager, this);
    const std::string selected =
        SetUpProfileSelector(m_anchors.ProfileSelector(), m_deviceKind, Folders());
    if (!selected.empty()) {
        m_profileName = selected;
    }
    m_lightEditor = m_anchors.light;
    if (IPageLightSetup* light = m_anchors.LightSetup()) {
        light->SetEditorKind(m_deviceKind);
        light->SetModeNames(m_names.lightModes, m_names.lightModeVisible);
    }
    IPageMacroEditor* macros = m_anchors.MacroEditor();
    if (macros != nullptr) {
        macros->SetFolder(Folders().UserDataFolder());
        macros->LoadStore();
    }
    if (IPageKeyEditor* keys = m_anchors.KeyEditor()) {
        keys->FindControls();
        keys->SetEditorKind(m_deviceKind);
        m_anchors.keySet->SetVisible(false);
        keys->SetMainWindow(m_mainWnd);
        // Without a macro editor the store's own names are the list.
        keys->SetMacroList(macros != nullptr ? macros->MacroNames() : m_names.macros);
    }
}

void CVexmoorKeyboardDevice::FitPicture() {
    if (m_tables.read) {
        m_fit.Show([this](int n) { return m_tables.HasKey(n); });
    } else {
        m_fit.ShowLayout();
    }
}

void CVexmoorKeyboardDevice::ReadDevice() {
    ReadTables();
    LoadProfile();
    ReadSettings();
    RefreshUi();
    StartLightWorker();
}

int CVexmoorKeyboardDevice::ReadTables() {
    if (!m_link.IsOpen()) {
        return device::kResultFailed;
    }
    // The lighting worker streams through the LED map: the tables change
    // under the frame lock.
    devices::KeyboardTables tables = m_tables;
    const int result = devices::ReadKeyboardTables(m_link, tables);
    {
        auto lock = LockFrame();
        m_tables = tables;
    }
    if (result != device::kResultSuccess) {
        platform::TraceF("键盘表读取失败：%d", result);
    }
    FitPicture();
    return result;
}

int CVexmoorKeyboardDevice::ReadSettings() {
    m_link.SetSync(false);
    m_mirrorBefore = m_mirror;
    if (!m_link.IsOpen()) {
        return device::kResultFailed;
    }
    uint8_t slot = 0;
    devices::SettingsBlock block{};
    const int result = devices::ReadSettingsBlock(m_link, slot, block);
    if (result != device::kResultSuccess) {
        platform::TraceF("键盘设置读取失败：%d", result);
        return result;
    }
    block[0] = slot;
    block[kBlockReserved] = 0;
    m_mirror.slot = slot;
    m_mirror.block = block;
    LightSettings light = CurrentLight();
    const uint8_t before = light.selectItem;
    devices::SystemSettings system = m_system;
    devices::DecodeSettingsBlock(block, m_names.deviceModeCodes, light, system);
    m_mirror.Take(light);
    StoreLight(light);
    StoreSystem(system);
    if (light.selectItem != before || light.selectItem == devices::kCustomColourMode) {
        PrepareMode();
    }
    SaveProfile();
    return result;
}

int CVexmoorKeyboardDevice::WriteSettings(int slot, int, int, int, int) {
    if (!m_link.IsOpen()) {
        return device::kResultFailed;
    }
    const LightSettings light = m_profile.ReadLightInfo();
    const devices::SystemSettings system =
        devices::SystemSettings::FromWords(m_profile.ReadSystemStages());
    const devices::SettingsBlock block =
        devices::EncodeSettingsBlock(light, system, m_names.deviceModeCodes, 0);
    const int result = devices::WriteSettingsBlock(m_link, slot, block);
    if (result == device::kResultSuccess && slot == m_mirror.slot) {
        std::copy(block.begin() + 1, block.end(), m_mirror.block.begin() + 1);
        m_mirror.Take(light);
    }
    return result;
}

void CVexmoorKeyboardDevice::SyncFromDevice() {
    // The keyboard tells through the interface it is connected by.
    const int slot = m_link.IsWireless() ? 1 : 0;
    if (EventReaders().LastCode(slot) == kCodeDeviceReset) {
        if (IPageProfileSelector* profiles = m_anchors.ProfileSelector()) {
            profiles->ResetSelectedProfile();
            LoadProfile();
        } else {
            ResetProfile();
        }
    }
    if (!m_tables.read) {
        ReadTables();
    }
    ReadSettings();
    RefreshUi();
}

void CVexmoorKeyboardDevice::OnDeviceCode(int, int code) {
    const int family = code >> 8;
    if (!m_link.IsOpen() || (family != kSlotCode && family != kSlotModeCode)) {
        return;
    }
    m_mirror.slot = static_cast<uint8_t>(code & 0x0F);
    m_mirror.block[0] = m_mirror.slot;
    if (family == kSlotModeCode) {
        m_mirror.block[kBlockSubMode] = static_cast<uint8_t>((code >> 4) & 0x0F);
    }
    RefreshUi();
}

void CVexmoorKeyboardDevice::SetProfilePaths() {
    if (m_profileName.empty()) {
        m_profileName = kFallbackProfileName;
    }
    m_profile.SetDefaultPath(Folders().DefaultProfilePath());
    m_profile.SetProfilePath(ProfilePath());
    m_profile.SetLightConfigPath(LightConfigPath());
}

int CVexmoorKeyboardDevice::LoadProfile() {
    SetProfilePaths();
    m_profile.LoadDocument(m_profile.GetProfilePath());
    m_keys = m_profile.ReadKeyList();
    FollowSelectedKey();
    ApplyProfile();
    m_system = devices::SystemSettings::FromWords(m_profile.ReadSystemStages());
    return 1;
}

int CVexmoorKeyboardDevice::ApplyProfile() {
    LightSettings light = m_profile.ReadLightInfo();
    light.light = std::min(light.light, devices::kMaxLevel);
    light.speed = std::min(light.speed, devices::kMaxLevel);
    if (light.customGroup >= devices::kCustomGroupCount) {
        light.customGroup = 0;
    }
    const uint8_t before = CurrentLight().selectItem;
    const profile::LightWords words = profile::ToWords(light);
    CVexmoorUSBDevice::SetLightSettings(words.w1, words.w2, words.w3, words.w4);
    const profile::AudioLightInfo audio = m_profile.ReadAudioLightInfo();
    {
        auto lock = LockFrame();
        m_audioLight[0] = audio.audioMode | audio.bkColorR << 8 | audio.bkColorG << 16 |
                          static_cast<int>(static_cast<uint32_t>(audio.bkColorB) << 24);
        m_audioLight[1] = audio.fgColorR | audio.fgColorG << 8 | audio.fgColorB << 16 |
                          static_cast<int>(static_cast<uint32_t>(audio.sevenColorFlags) << 24);
        m_audioLight[2] = audio.colorTypeFlags;
    }
    // The areas' own lighting and the user's effect sequence.
    m_lighting.engine.Regions().Load(m_profile.ReadLightList());
    m_profile.LoadLightConfig(LightConfigPath());
    m_lighting.engine.Sequence().Load(m_profile.LoadCustomEffect());
    if (light.selectItem != before || light.selectItem == devices::kCustomColourMode) {
        PrepareMode();
    }
    return 1;
}

void CVexmoorKeyboardDevice::ResetProfile() {
    m_profile.LoadDefaultDocument(m_profile.GetDefaultPath());
    m_profile.TakeDefaultDocument();
    m_keys = m_profile.ReadKeyList();
    FollowSelectedKey();
    ApplyProfile();
    m_system = devices::SystemSettings::FromWords(m_profile.ReadSystemStages());
    SaveProfile();
    RefreshUi();
}

CVexmoorUSBDevice::LightSettings CVexmoorKeyboardDevice::CurrentLight() {
    auto lock = LockFrame();
    return m_lightSettings;
}

void CVexmoorKeyboardDevice::StoreLight(const LightSettings& light) {
    const profile::LightWords words = profile::ToWords(light);
    SetLightSettings(words.w1, words.w2, words.w3, words.w4);
}

void CVexmoorKeyboardDevice::StoreSystem(const devices::SystemSettings& system) {
    m_system = system;
    const profile::SystemWords words = system.ToWords();
    m_profile.WriteSystemStages(words.a, words.b, words.c);
}

void CVexmoorKeyboardDevice::SetLightSettings(uint32_t w1, uint32_t w2, uint32_t w3, uint32_t w4) {
    CVexmoorUSBDevice::SetLightSettings(w1, w2, w3, w4);
    m_profile.WriteLightInfo(w1, w2, w3, static_cast<uint16_t>(w4));
}

void CVexmoorKeyboardDevice::SetAudioLight(int a, int b, int c) {
    CVexmoorUSBDevice::SetAudioLight(a, b, c);
    m_profile.WriteAudioLightInfo(static_cast<uint32_t>(a), static_cast<uint32_t>(b),
                                  static_cast<uint8_t>(c));
}

void CVexmoorKeyboardDevice::SetModelIndex(int index) {
    CVexmoorUSBDevice::SetModelIndex(index);
    m_profile.SetDeviceIndex(0);
}

// A new mode starts its effect from the beginning; the custom colour mode
// shows (and gives the keyboard) the colours of its group.
void CVexmoorKeyboardDevice::PrepareMode() {
    {
        auto lock = LockFrame();
        m_lighting.engine.SetKind(m_deviceKind);
        m_lighting.engine.Prepare(m_lightSettings.selectItem, m_frame.leds);
        ++m_lighting.generation;
    }
    if (CurrentLight().selectItem == devices::kCustomColourMode) {
        LoadCustomGroup();
    }
}

bool CVexmoorKeyboardDevice::SetCustomGroup(int group) {
    if (group < 0 || group >= devices::kCustomGroupCount) {
        return false;
    }
    if (IPageLightSetup* editor = m_anchors.LightSetup()) {
        editor->SelectCustomGroup(group);
    }
    m_profile.WriteCustomGroupIndex(group);
    LightSettings light = CurrentLight();
    light.customGroup = static_cast<uint8_t>(group);
    StoreLight(light);
    SaveProfile();
    return true;
}

void CVexmoorKeyboardDevice::LoadCustomGroup() {
    ReloadCustomGroup();
    if (IPageLightSetup* editor = m_anchors.LightSetup()) {
        editor->SelectCustomGroup(CurrentLight().customGroup);
    }
}

void CVexmoorKeyboardDevice::ReloadCustomGroup() {
    const LightSettings light = CurrentLight();
    if (light.selectItem != devices::kCustomColourMode) {
        return;
    }
    m_custom.Load(m_profile, light.customGroup);
    ShowCustomColours(light);
    WriteCustomColours(light.customGroup);
}

void CVexmoorKeyboardDevice::FillCustomColor(int lit) {
    const LightSettings light = CurrentLight();
    if (light.selectItem != devices::kCustomColourMode) {
        return;
    }
    if (lit != 0) {
        m_custom.Fill(light.red, light.green, light.blue);
    } else {
        m_custom.Fill(0, 0, 0);
    }
    ShowCustomColours(light);
    WriteCustomColours(light.customGroup);
    KeepCustomColours(light.customGroup);
}

void CVexmoorKeyboardDevice::PaintKeys(const std::vector<int>& positions) {
    const LightSettings light = CurrentLight();
    if (light.selectItem != devices::kCustomColourMode) {
        return;
    }
    bool painted = false;
    for (int p : positions) {
        if (p < m_picture.LedCount()) {
            painted = m_custom.Paint(p, light.red, light.green, light.blue) || painted;
        }
    }
    if (!painted) {
        return;
    }
    ShowCustomColours(light);
    KeepCustomColours(light.customGroup);
    // Over the receiver the group follows with the next reload of it: a
    // group per click would keep the radio link busy while the user paints.
    if (!m_link.IsWireless()) {
        WriteCustomColours(light.customGroup);
    }
}

void CVexmoorKeyboardDevice::ShowCustomColours(const LightSettings& light) {
    const uint8_t strength = devices::kBrightnessValues[std::min(light.light, devices::kMaxLevel)];
    const std::vector<profile::CustomColor>& colours = m_custom.Colours();
    for (int i = 0; i < static_cast<int>(colours.size()); ++i) {
        const profile::CustomColor& c = colours[static_cast<std::size_t>(i)];
        SetLedColor(i, {c.red, c.green, c.blue, strength});
    }
}

// Only a group the editor shows is one the user meant to change.
void CVexmoorKeyboardDevice::KeepCustomColours(int group) {
    IPageLightSetup* editor = m_anchors.LightSetup();
    if (editor == nullptr || editor->GetCustomModeIndex() < 0) {
        return;
    }
    m_custom.Store(m_profile, group);
    SaveProfile();
}

int CVexmoorKeyboardDevice::WriteCustomColours(int group) {
    if (!m_link.IsOpen() || !m_tables.read || m_tables.KeyCount() == 0) {
        return device::kResultFailed;
    }
    std::vector<uint8_t> bytes;
    {
        // The lighting worker replaces the tables under the frame lock.
        auto lock = LockFrame();
        bytes = m_custom.DeviceBytes(m_tables);
    }
    const int result = devices::WriteCustomGroup(m_link, bytes, group);
    m_frame.backoff.Note(result);
    return result;
}

// The frame is indexed by key position. Off the lighting panel the keys show
// no light; the lights that changed are repainted while the picture is shown.
bool CVexmoorKeyboardDevice::ShowLights() {
    const bool lightingPanel = m_functionPanel == kLightingPanel;
    const bool shown = m_lighting.pictureShown.load();
    bool changed = false;
    const int count = std::min<int>(static_cast<int>(m_frame.leds.size()), devices::kKeyPositions);
    for (int i = 0; i < count; ++i) {
        IKeyLightButton* light = m_picture.LightKey(i);
        if (light == nullptr) {
            continue;
        }
        const LedColor c = m_frame.leds[i];
        const bool lit = lightingPanel && m_picture.LightButton(i)->IsVisible();
        const uint32_t rgb = lit ? c.Rgb() : 0;
        const int alpha = lit ? c.A : 0;
        if (light->GetKeyLightColor() != rgb || light->GetKeyLightAlpha() != alpha ||
            !light->IsKeyLit()) {
            light->SetKeyLight(rgb, alpha, true);
            changed = true;
            if (shown) {
                m_picture.LightButton(i)->Invalidate();
            }
        }
    }
    return changed;
}

bool CVexmoorKeyboardDevice::WantsStream() {
    return m_frame.streaming != 0 && !m_link.IsWireless() && m_tables.KeyCount() > 0 &&
           devices::IsHostRenderedMode(m_deviceKind, m_lightSettings.selectItem);
}

// The keyboard's LED of each position takes the position's colour; N LEDs.
int CVexmoorKeyboardDevice::FillStreamBuffer(std::array<uint8_t, 512>& buffer) {
    buffer.fill(0);
    const int count = std::min<int>(static_cast<int>(m_frame.leds.size()), devices::kKeyPositions);
    for (int i = 0; i < count; ++i) {
        const uint8_t led = m_tables.ledMap[i];
        if (led != devices::kNoKey && 3 * led + 2 < static_cast<int>(buffer.size())) {
            const LedColor c = m_frame.leds[i];
            buffer[3 * led] = static_cast<uint8_t>(c.R * c.A >> 8);
            buffer[3 * led + 1] = static_cast<uint8_t>(c.G * c.A >> 8);
            buffer[3 * led + 2] = static_cast<uint8_t>(c.B * c.A >> 8);
        }
    }
    return std::min<int>(3 * m_tables.KeyCount(), static_cast<int>(buffer.size()));
}

int CVexmoorKeyboardDevice::LightPass(int passes, uint64_t nowMs) {
    const int mode = m_lightSettings.selectItem;
    const bool seen = GetWindowActive() != 0 && m_lighting.pictureShown.load();
    if (!seen && !devices::IsHostRenderedMode(m_deviceKind, mode)) {
        return kIdlePassMs;
    }
    return CVexmoorUSBDevice::LightPass(passes, nowMs);
}

void CVexmoorKeyboardDevice::RefreshUi() {
    LoadNameLists();
    ShowTooltips();
    const LightSettings light = CurrentLight();
    if (IPageLightSetup* editor = m_anchors.LightSetup()) {
        editor->ShowLightSettings(light);
        editor->SelectCustomGroup(light.customGroup);
    }
    if (auto* editor = dynamic_cast<IPageLightEditor*>(m_lightEditor)) {
        editor->SetAudioLight(m_audioLight[0], m_audioLight[1],
                              static_cast<uint8_t>(m_audioLight[2]));
    }
    m_options.Show(m_system);
}

void CVexmoorKeyboardDevice::SelectFunctionPanel(int code) {
    CVexmoorUSBDevice::SelectFunctionPanel(code);
    if (DuiLib::CControlUI* fn = m_picture.KeyButton(kFnPosition)) {
        if (code == kLightingPanel || code == kKeysPanel) {
            fn->SetEnabled(code == kLightingPanel);
        }
    }
}

void CVexmoorKeyboardDevice::SelectKey(int index) {
    CVexmoorUSBDevice::SelectKey(index);
    ShowKeyEntry(m_anchors, m_keys, index);
}

void CVexmoorKeyboardDevice::StoreSelectedKey(const profile::KeyEntry& entry) {
    if (PutKeyEntry(m_keys, m_currentKey, entry)) {
        m_profile.WriteKeyList(m_keys);
        ShowTooltips();
    }
}

void CVexmoorKeyboardDevice::ReplaceKeyAssignments(const KeyList& keys) {
    m_keys = keys;
    m_profile.WriteKeyList(m_keys);
    ShowTooltips();
    FollowSelectedKey();
}

// Otherwise the editor would go on showing the previous profile's
// assignment, and a change made there would carry that profile's code into
// this one.
void CVexmoorKeyboardDevice::FollowSelectedKey() {
    if (KeyEditorOpen(m_anchors)) {
        SelectKey(m_currentKey);
    }
}

// The names come from the key assignment editor; a layout without one has
// no tooltips to give.
void CVexmoorKeyboardDevice::ShowTooltips() {
    if (IPageKeyEditor* editor = m_anchors.KeyEditor()) {
        pages::ShowKeyTooltips(m_picture, m_keys, m_names.macros, editor->Namer());
    }
}

void CVexmoorKeyboardDevice::OnMacrosChanged() {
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

std::vector<int> CVexmoorKeyboardDevice::CollectMacroRefs() {
    const int count = MacroStoreCount(Folders().MacroStorePath());
    return count < 0 ? std::vector<int>{} : devices::CollectMacroRefs(m_keys, m_tables, count);
}

int CVexmoorKeyboardDevice::WriteKeyTable(int slot, const KeyList& keys) {
    if (!m_link.IsOpen() || !m_tables.read) {
        return device::kResultFailed;
    }
    std::vector<devices::MacroStoreEntry> store;
    if (devices::ReadMacroStore(Folders().MacroStorePath(), store) ==
        devices::StoreRead::kUnreadable) {
        return kMacroStoreUnreadable;
    }
    const std::vector<uint8_t> table =
        devices::BuildKeyTable(keys, m_tables, static_cast<int>(store.size()));
    return devices::WriteKeyTableBytes(m_link, table, slot);
}

int CVexmoorKeyboardDevice::WriteMacros(const std::vector<int>& refs) {
    if (refs.empty()) {
        return 0;
    }
    if (!m_link.IsOpen() || devices::ReadDeviceInfo(m_link, m_tables) != device::kResultSuccess) {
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
    return devices::WriteMacroImage(m_link, image) == device::kResultSuccess ? 0 : kMacrosNotTaken;
}

int CVexmoorKeyboardDevice::TakeOptions() {
    StoreSystem(m_options.Read(m_system));
    SaveProfile();
    m_options.Show(m_system);
    return WriteSettings(0, 0, 1, 0, 0);
}

int CVexmoorKeyboardDevice::RestoreSystemDefaults(bool repeatOnly) {
    m_profile.LoadDefaultDocument(m_profile.GetDefaultPath());
    const devices::SystemSettings defaults = devices::SystemSettings::FromWords(
        profile::CKeyboardProfiledata::SystemStagesOf(m_profile.DefaultDocument()));
    devices::SystemSettings system = repeatOnly ? m_system : defaults;
    system.repeat = defaults.repeat;
    system.repeatDelay = defaults.repeatDelay;
    StoreSystem(system);
    SaveProfile();
    m_options.Show(m_system);
    return WriteSettings(0, 0, 1, 0, 0);
}

}  // namespace pages
