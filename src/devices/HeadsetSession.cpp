/*
 * Extends PadSession for the headset: the lighting path stays with PadSession, while the audio
 * settings live in m_settings and reach the headset through m_audio. ApplyProfile fills m_settings
 * from the CVo6533Profiledata document and repairs out-of-range stored values. The user's
 * equaliser, custom-curve, microphone, monitoring, surround and voice-effect actions change
 * m_settings under StateLock and write to the headset, and where they keep the change they store
 * the stages and save. First contact, profile writes and resets run HeadsetAudio::Apply through
 * RunApplyAudio, so only what differs reaches the headset.
 */
#include "devices/HeadsetSession.h"

#include <algorithm>
#include <cwctype>

#include "platform/Trace.h"

namespace devices {
namespace {

constexpr AudioDevice kA = AudioDevice::kPlayback;
constexpr AudioDevice kB = AudioDevice::kCapture;
// The equaliser type for the selected custom curve; choices below it are the built-in presets.
constexpr int kCustom = profile::CVo6533Profiledata::kCustomEqType;
constexpr int kFirstPreset = 1;
// Voice effects are numbered 1..4 in the stages and 0..3 on the headset.
constexpr int kEffects = 4;

int Clamped(int value, int low, int high) {
    return std::min(std::max(value, low), high);
}

// A short list leaves the remaining bands at 0, a long one is cut, and each gain is clamped to
// -20..20, so {25, -30} gives {20, -20, 0, ...}.
EqBands BandsOf(const std::vector<int>& values) {
    EqBands bands{};
    for (size_t b = 0; b < values.size() && b < bands.size(); ++b) {
        bands[b] = Clamped(values[b], kMinBandGain, kMaxBandGain);
    }
    return bands;
}

std::vector<int> ValuesOf(const EqBands& bands) {
    return std::vector<int>(bands.begin(), bands.end());
}

// Compares per character through towlower, so "Bass" and "BASS" count as the same name; the
// lengths must match.
bool SameName(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) ==
                      std::towlower(static_cast<wint_t>(y));
           });
}

// Values from a file held to what they may be before they choose anything.
void HoldStages(profile::SystemSetStages& s, int customCount) {
    // Any type outside 1..kCustom falls back to preset 1.
    if (s.eqType < 1 || s.eqType > kCustom) {
        s.eqType = kFirstPreset;
    }
    if (s.customEqSeletIndex < 0 || s.customEqSeletIndex >= customCount) {
        s.customEqSeletIndex = 0;
        // With no custom curves even index 0 is out of range, so a stored custom type falls back
        // to preset 1; when curves exist, the index is reset to 0 and the type stays custom.
        if (s.eqType == kCustom && customCount == 0) {
            s.eqType = kFirstPreset;
        }
    }
    if (s.magicType < 1 || s.magicType > kEffects) {
        s.magicType = 1;
    }
    // Both levels are clamped to 0..100 percent.
    s.micInValue = Clamped(s.micInValue, 0, 100);
    s.micMoniterValue = Clamped(s.micMoniterValue, 0, 100);
}

}  // namespace

// The profile document is created here as CVo6533Profiledata, which Vo6533Data's static_cast
// depends on.
HeadsetSession::HeadsetSession() : PadSession(kDeviceHeadset) {
    SetProfileData(std::make_unique<profile::CVo6533Profiledata>());
}

HeadsetSession::~HeadsetSession() {
    // Stopped here, before m_audio and m_settings are destroyed, because posted jobs capture this
    // and reach them.
    StopWorkers();
}

void HeadsetSession::SetAudioLibrary(IHeadsetAudioLibrary* library) {
    m_audio.SetLibrary(library);
}

profile::CVo6533Profiledata& HeadsetSession::Vo6533Data() {
    return static_cast<profile::CVo6533Profiledata&>(ProfileData());
}

HeadsetAudioSettings HeadsetSession::AudioSettings() const {
    // Copied under StateLock, so the worker's Apply works on a snapshot that UI edits cannot
    // change partway through.
    auto lock = StateLock();
    return m_settings;
}

// The stored values, the bands of the chosen equaliser (the selected custom
// curve's for the custom type) and the custom curves' names.
void HeadsetSession::ApplyProfile() {
    PadSession::ApplyProfile();
    profile::CVo6533Profiledata& data = Vo6533Data();
    HeadsetAudioSettings settings;
    settings.customNames = data.ReadCustomEqNames();
    // Any names beyond twice kMaxCustomCurves are dropped before the count is taken.
    if (settings.customNames.size() > static_cast<size_t>(kMaxCustomCurves) * 2) {
        settings.customNames.resize(static_cast<size_t>(kMaxCustomCurves) * 2);
    }
    const int count = static_cast<int>(settings.customNames.size());
    settings.stages = data.ReadSystemSetStages();
    // Repaired against the capped count before the bands are chosen, so the custom index read
    // below lies within the list.
    HoldStages(settings.stages, count);
    const profile::SystemSetStages& s = settings.stages;
    settings.bands = BandsOf(s.eqType == kCustom ? data.ReadCustomEqValues(s.customEqSeletIndex)
                                                 : data.ReadEqValues(s.eqType));
    // -1 tells the editor no curve is selected when the list is empty.
    settings.customSelected = count > 0 ? s.customEqSeletIndex : -1;
    m_settings = settings;
}

void HeadsetSession::KeepStages() {
    // Callers hold StateLock. The stages are written into the document and then saved.
    Vo6533Data().WriteSystemSetStages(m_settings.stages);
    Save();
}

void HeadsetSession::WriteShownBands() {
    // The result is ignored: without eq or a ready library nothing reaches the headset, yet
    // m_settings has already changed.
    m_audio.WriteEqualiser(m_settings.bands);
}

void HeadsetSession::SelectEqChoice(int choice) {
    // The choice is range-checked before the lock is taken.
    if (choice < 1 || choice > kCustom) {
        return;
    }
    auto lock = StateLock();
    NoteEdit();
    if (choice == kCustom) {
        m_settings.stages.eqType = kCustom;
        // With a curve selected, its values are loaded, written and saved; without one only the
        // type changes, and the shown bands stay.
        if (m_settings.customSelected >= 0) {
            LoadCustomCurve(m_settings.customSelected);
        } else {
            KeepStages();
        }
        return;
    }
    // The preset's built-in curve replaces the shown bands and is also stored in the document
    // under that type.
    m_settings.bands = EqPresetBands(choice);
    WriteShownBands();
    m_settings.stages.eqType = choice;
    Vo6533Data().WriteEqValues(choice, ValuesOf(m_settings.bands));
    KeepStages();
}

void HeadsetSession::ChangeBand(int band, int value) {
    if (band < 0 || band >= kEqBands) {
        return;
    }
    auto lock = StateLock();
    NoteEdit();
    // Editing a band makes the curve custom and unselected, so an empty-name SaveCustomCurve has
    // nothing to overwrite until a name is given.
    if (m_settings.stages.eqType != kCustom) {
        m_settings.stages.eqType = kCustom;
        m_settings.customSelected = -1;
    }
    value = Clamped(value, kMinBandGain, kMaxBandGain);
    m_settings.bands[static_cast<size_t>(band)] = value;
    // Only this band is sent, at once; nothing is saved here.
    m_audio.Write(kA, EqBandProperty(band), value);
}

void HeadsetSession::LoadCustomCurve(int index) {
    auto lock = StateLock();
    if (index < 0 || index >= static_cast<int>(m_settings.customNames.size())) {
        return;
    }
    NoteEdit();
    m_settings.bands = BandsOf(Vo6533Data().ReadCustomEqValues(index));
    WriteShownBands();
    m_settings.stages.eqType = kCustom;
    m_settings.stages.customEqSeletIndex = index;
    m_settings.customSelected = index;
    KeepStages();
}

// The curve's values and the names are in the document before it is saved:
// a save is never of a selection past the list.
HeadsetSession::CurveSave HeadsetSession::SaveCustomCurve(const std::wstring& name) {
    auto lock = StateLock();
    profile::CVo6533Profiledata& data = Vo6533Data();
    std::vector<std::wstring>& names = m_settings.customNames;
    int index = m_settings.customSelected;
    // An empty name overwrites the selected curve, so one must be selected.
    if (name.empty()) {
        if (index < 0) {
            return CurveSave::kNothing;
        }
    } else {
        // A new name needs room in the list and must not match an existing name
        // case-insensitively; with two curves, a new "Bass" becomes index 2.
        if (static_cast<int>(names.size()) >= kMaxCustomCurves) {
            return CurveSave::kNothing;
        }
        if (std::any_of(names.begin(), names.end(),
                        [&name](const std::wstring& n) { return SameName(n, name); })) {
            return CurveSave::kNameTaken;
        }
        names.push_back(name);
        index = static_cast<int>(names.size()) - 1;
        data.WriteCustomEqNames(names);
    }
    NoteEdit();
    data.WriteCustomEqValues(index, ValuesOf(m_settings.bands));
    m_settings.customSelected = index;
    m_settings.stages.customEqSeletIndex = index;
    m_settings.stages.eqType = kCustom;
    KeepStages();
    return CurveSave::kSaved;
}

void HeadsetSession::DeleteCustomCurve() {
    auto lock = StateLock();
    std::vector<std::wstring>& names = m_settings.customNames;
    const int index = m_settings.customSelected;
    if (index < 0 || index >= static_cast<int>(names.size())) {
        return;
    }
    NoteEdit();
    profile::CVo6533Profiledata& data = Vo6533Data();
    // Removing a curve renumbers the later ones. The selection falls back to the first curve, or
    // to preset 1 when none is left, with that preset's bands read from the document rather than
    // the built-in table.
    names.erase(names.begin() + index);
    data.RemoveCustomEqValues(index);
    data.WriteCustomEqNames(names);
    m_settings.stages.customEqSeletIndex = 0;
    if (names.empty()) {
        m_settings.stages.eqType = kFirstPreset;
        m_settings.customSelected = -1;
        m_settings.bands = BandsOf(data.ReadEqValues(kFirstPreset));
    } else {
        m_settings.customSelected = 0;
        m_settings.bands = BandsOf(data.ReadCustomEqValues(0));
    }
    // The headset plays what the editor now shows, not the deleted curve.
    WriteShownBands();
    KeepStages();
}

bool HeadsetSession::SetMicOn(bool on) {
    auto lock = StateLock();
    // The headset is written first; the stage changes and is saved only when that write returns
    // kOk, which also fails when no library is ready.
    if (m_audio.Write(kB, "MuteControl", on ? 0 : 1) != AudioResult::kOk) {
        return false;
    }
    NoteEdit();
    m_settings.stages.micInSelect = on ? 1 : 0;
    KeepStages();
    return true;
}

bool HeadsetSession::SetMicLevel(int percent) {
    percent = Clamped(percent, 0, 100);
    auto lock = StateLock();
    // WriteLevel also reads VolumeControl back into the values the UI shows.
    if (m_audio.WriteLevel(kB, "VolumeScalarControl", percent, {-1}, "VolumeControl", {-1}) !=
        AudioResult::kOk) {
        return false;
    }
    NoteEdit();
    m_settings.stages.micInValue = percent;
    KeepStages();
    return true;
}

bool HeadsetSession::SetMonitorOn(bool on) {
    auto lock = StateLock();
    if (m_audio.Write(kB, "AAMuteControl", on ? 0 : 1) != AudioResult::kOk) {
        return false;
    }
    NoteEdit();
    m_settings.stages.micMoniterSelect = on ? 1 : 0;
    KeepStages();
    return true;
}

bool HeadsetSession::SetMonitorLevel(int percent) {
    percent = Clamped(percent, 0, 100);
    auto lock = StateLock();
    // The read-back of AAVolumeControl lands in the monitor's volume text.
    if (m_audio.WriteLevel(kB, "AAVolumeScalarControl", percent, {0}, "AAVolumeControl", {1}) !=
        AudioResult::kOk) {
        return false;
    }
    NoteEdit();
    m_settings.stages.micMoniterValue = percent;
    KeepStages();
    return true;
}

bool HeadsetSession::SetSurroundOn(bool on) {
    auto lock = StateLock();
    const int32_t value = on ? 1 : 0;
    // If the first write fails, the second is skipped; either failure leaves the stage unchanged
    // and unsaved.
    if (m_audio.Write(kA, "XearSurrHP_Enable", value) != AudioResult::kOk ||
        m_audio.Write(kA, "VirtualSurroundEffectControl", value, {4, -1, 0}) != AudioResult::kOk) {
        return false;
    }
    NoteEdit();
    m_settings.stages.surroundEnable = value;
    KeepStages();
    return true;
}

bool HeadsetSession::SetVoiceEffectOn(bool on) {
    auto lock = StateLock();
    if (m_audio.Write(kB, "Enable_MAGICVOICE", on ? 1 : 0) != AudioResult::kOk) {
        return false;
    }
    if (on) {
        // The microphone's echo and a voice effect do not go together.
        m_audio.Write(kB, "Enable_MICECHO", 0);
    }
    NoteEdit();
    m_settings.stages.magicEnable = on ? 1 : 0;
    KeepStages();
    return true;
}

bool HeadsetSession::SelectVoiceEffect(int effect) {
    if (effect < 1 || effect > kEffects) {
        return false;
    }
    auto lock = StateLock();
    // Effect 1..4 is sent as selection 0..3.
    if (m_audio.Write(kB, "MagicVoice_Selection", effect - 1) != AudioResult::kOk) {
        return false;
    }
    NoteEdit();
    m_settings.stages.magicType = effect;
    KeepStages();
    return true;
}

void HeadsetSession::ResetProfile() {
    // The reset profile's audio settings go out through the worker, not at once.
    PadSession::ResetProfile();
    ApplyAudio();
}

Ticket HeadsetSession::ApplyAudio(DoneCallback done) {
    // The job ignores its stop event and returns a default outcome; done is passed through to
    // PostJob.
    return PostJob(
        "apply audio",
        [this](platform::Event&) {
            RunApplyAudio();
            return CommandOutcome{};
        },
        std::move(done), false);
}

void HeadsetSession::RunApplyAudio() {
    // 0 calls means the library was not ready or the headset already held everything, and nothing
    // is traced then.
    const int calls = m_audio.Apply(AudioSettings());
    m_lastApplyCalls = calls;
    if (calls > 0) {
        platform::TraceF("耳机音频设置已应用：%d 次调用", calls);
    }
}

// The audio side does not need the link: a headset whose lighting does not
// answer still has its sound settings brought to it.
CommandOutcome HeadsetSession::RunFirstContact(platform::Event& stop, uint64_t edits) {
    const CommandOutcome lighting = PadSession::RunFirstContact(stop, edits);
    // A stop request during the lighting part ends first contact before the audio library is
    // started.
    if (stop.IsSet()) {
        return lighting;
    }
    // Start clears what was held, so Apply compares against freshly read values.
    const AudioState state = m_audio.Start();
    if (state == AudioState::kReady) {
        RunApplyAudio();
    }
    // Observers are told whatever the audio state is, so they can refresh the features and values
    // shown.
    Tell([](ISessionObserver& o) { o.OnSessionRefresh(); });
    return lighting;
}

CommandOutcome HeadsetSession::RunWriteProfile() {
    // Audio goes first, then PadSession's write; the audio call count does not enter the returned
    // outcome.
    RunApplyAudio();
    return PadSession::RunWriteProfile();
}

}  // namespace devices
