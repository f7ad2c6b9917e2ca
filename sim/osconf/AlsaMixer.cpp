/*
 * Wraps ALSA's simple-mixer API for one card behind MixerAccess. Open attaches the mixer to "hw:N"
 * and loads its elements. Every query then looks its element up by name through Find, which first
 * takes in pending events, and picks the capture or playback call by direction. Reads take the
 * front-left channel only, while writes set every channel of the element.
 */
#include "osconf/AlsaMixer.h"

#include <alsa/asoundlib.h>

#include <string>

namespace osconf {

namespace {

// The channel read by GetVolume and GetSwitch; a stereo element whose sides differ reports its
// left side.
constexpr auto kFirstChannel = SND_MIXER_SCHN_FRONT_LEFT;

bool Capture(MixerDirection direction) {
    return direction == MixerDirection::kCapture;
}

}  // namespace

bool AlsaMixer::Open(int card) {
    // Releases any previous handle, so reopening on another card doesn't leak the old one.
    Close();
    const std::string name = "hw:" + std::to_string(card);
    if (snd_mixer_open(&m_mixer, 0) < 0) {
        // Keeps m_mixer null after a failed open, so Close and Find treat the mixer as closed.
        m_mixer = nullptr;
        return false;
    }
    // Attach, register and load run in this order because the simple-element layer is registered
    // on the attached card and load fills in its elements; any failure closes the half-built
    // handle.
    if (snd_mixer_attach(m_mixer, name.c_str()) < 0 ||
        snd_mixer_selem_register(m_mixer, nullptr, nullptr) < 0 || snd_mixer_load(m_mixer) < 0) {
        Close();
        return false;
    }
    return true;
}

void AlsaMixer::Close() {
    if (m_mixer != nullptr) {
        snd_mixer_close(m_mixer);
        m_mixer = nullptr;
    }
}

snd_mixer_elem_t* AlsaMixer::Find(const std::string& element) {
    if (m_mixer == nullptr) {
        return nullptr;
    }
    snd_mixer_handle_events(m_mixer);
    snd_mixer_selem_id_t* id = nullptr;
    // The id lives on the stack through alloca and is freed when Find returns; the element found
    // belongs to the mixer handle and stays valid until Close.
    snd_mixer_selem_id_alloca(&id);
    // Index 0, so only the first element of a given name is ever reached.
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, element.c_str());
    return snd_mixer_find_selem(m_mixer, id);
}

bool AlsaMixer::HasVolume(const std::string& element, MixerDirection direction) {
    snd_mixer_elem_t* elem = Find(element);
    return elem != nullptr && (Capture(direction) ? snd_mixer_selem_has_capture_volume(elem)
                                                  : snd_mixer_selem_has_playback_volume(elem));
}

bool AlsaMixer::HasSwitch(const std::string& element, MixerDirection direction) {
    snd_mixer_elem_t* elem = Find(element);
    return elem != nullptr && (Capture(direction) ? snd_mixer_selem_has_capture_switch(elem)
                                                  : snd_mixer_selem_has_playback_switch(elem));
}

bool AlsaMixer::VolumeRange(const std::string& element, MixerDirection direction, long& min,
                            long& max) {
    snd_mixer_elem_t* elem = Find(element);
    if (elem == nullptr) {
        return false;
    }
    const int result = Capture(direction)
                           ? snd_mixer_selem_get_capture_volume_range(elem, &min, &max)
                           : snd_mixer_selem_get_playback_volume_range(elem, &min, &max);
    return result >= 0;
}

bool AlsaMixer::VolumeRangeDb(const std::string& element, MixerDirection direction, double& minDb,
                              double& maxDb) {
    snd_mixer_elem_t* elem = Find(element);
    if (elem == nullptr) {
        return false;
    }
    long min = 0;
    long max = 0;
    const int result = Capture(direction) ? snd_mixer_selem_get_capture_dB_range(elem, &min, &max)
                                          : snd_mixer_selem_get_playback_dB_range(elem, &min, &max);
    // ALSA gives dB in hundredths.
    minDb = static_cast<double>(min) / 100.0;
    // For example, -4650 hundredths from ALSA give -46.5 dB.
    maxDb = static_cast<double>(max) / 100.0;
    return result >= 0;
}

bool AlsaMixer::GetVolume(const std::string& element, MixerDirection direction, long& value) {
    snd_mixer_elem_t* elem = Find(element);
    if (elem == nullptr) {
        return false;
    }
    const int result = Capture(direction)
                           ? snd_mixer_selem_get_capture_volume(elem, kFirstChannel, &value)
                           : snd_mixer_selem_get_playback_volume(elem, kFirstChannel, &value);
    return result >= 0;
}

bool AlsaMixer::SetVolume(const std::string& element, MixerDirection direction, long value) {
    snd_mixer_elem_t* elem = Find(element);
    if (elem == nullptr) {
        return false;
    }
    // The _all setters write the same value to every channel, so a later read of the front-left
    // channel returns it.
    const int result = Capture(direction) ? snd_mixer_selem_set_capture_volume_all(elem, value)
                                          : snd_mixer_selem_set_playback_volume_all(elem, value);
    return result >= 0;
}

bool AlsaMixer::GetSwitch(const std::string& element, MixerDirection direction, bool& on) {
    snd_mixer_elem_t* elem = Find(element);
    if (elem == nullptr) {
        return false;
    }
    int value = 0;
    const int result = Capture(direction)
                           ? snd_mixer_selem_get_capture_switch(elem, kFirstChannel, &value)
                           : snd_mixer_selem_get_playback_switch(elem, kFirstChannel, &value);
    // Any non-zero switch value counts as on.
    on = value != 0;
    return result >= 0;
}

bool AlsaMixer::SetSwitch(const std::string& element, MixerDirection direction, bool on) {
    snd_mixer_elem_t* elem = Find(element);
    if (elem == nullptr) {
        return false;
    }
    // on becomes 1 or 0 for ALSA's int argument, written to every channel.
    const int result = Capture(direction) ? snd_mixer_selem_set_capture_switch_all(elem, on)
                                          : snd_mixer_selem_set_playback_switch_all(elem, on);
    return result >= 0;
}

}  // namespace osconf
