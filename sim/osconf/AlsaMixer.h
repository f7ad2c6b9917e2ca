// MixerAccess on ALSA's simple mixer interface (snd_mixer_*) of one card.
#pragma once

#include "osconf/MixerAccess.h"

typedef struct _snd_mixer snd_mixer_t;
typedef struct _snd_mixer_elem snd_mixer_elem_t;

namespace osconf {

class AlsaMixer : public MixerAccess {
public:
    AlsaMixer() = default;
    ~AlsaMixer() override { Close(); }
    AlsaMixer(const AlsaMixer&) = delete;
    AlsaMixer& operator=(const AlsaMixer&) = delete;

    bool Open(int card) override;
    void Close() override;
    bool HasVolume(const std::string& element, MixerDirection direction) override;
    bool HasSwitch(const std::string& element, MixerDirection direction) override;
    bool VolumeRange(const std::string& element, MixerDirection direction, long& min,
                     long& max) override;
    bool VolumeRangeDb(const std::string& element, MixerDirection direction, double& minDb,
                       double& maxDb) override;
    bool GetVolume(const std::string& element, MixerDirection direction, long& value) override;
    bool SetVolume(const std::string& element, MixerDirection direction, long value) override;
    bool GetSwitch(const std::string& element, MixerDirection direction, bool& on) override;
    bool SetSwitch(const std::string& element, MixerDirection direction, bool on) override;

private:
    // The element, with the mixer's pending events taken in so that values
    // changed elsewhere (another mixer, the headset's own buttons) are current.
    snd_mixer_elem_t* Find(const std::string& element);

    snd_mixer_t* m_mixer = nullptr;
};

}  // namespace osconf
