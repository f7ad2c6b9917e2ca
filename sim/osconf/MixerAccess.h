// The few operations of a sound card's mixer the ALSA backend uses, so that
// it can be tested with a fake mixer. Elements are simple mixer controls
// named as ALSA names them ("PCM", "Mic", "Capture", ...).
#pragma once

#include <string>

namespace osconf {

enum class MixerDirection { kPlayback, kCapture };

class MixerAccess {
public:
    virtual ~MixerAccess() = default;

    // Opens card N's mixer (closing one opened before); false when it cannot.
    virtual bool Open(int card) = 0;
    virtual void Close() = 0;
    // Whether the element exists with a volume / a switch in that direction.
    virtual bool HasVolume(const std::string& element, MixerDirection direction) = 0;
    virtual bool HasSwitch(const std::string& element, MixerDirection direction) = 0;
    // The raw volume range and the same range in dB.
    virtual bool VolumeRange(const std::string& element, MixerDirection direction, long& min,
                             long& max) = 0;
    virtual bool VolumeRangeDb(const std::string& element, MixerDirection direction, double& minDb,
                               double& maxDb) = 0;
    // The first channel's raw volume; a write sets every channel.
    virtual bool GetVolume(const std::string& element, MixerDirection direction, long& value) = 0;
    virtual bool SetVolume(const std::string& element, MixerDirection direction, long value) = 0;
    // A switch is on when the sound passes (not muted).
    virtual bool GetSwitch(const std::string& element, MixerDirection direction, bool& on) = 0;
    virtual bool SetSwitch(const std::string& element, MixerDirection direction, bool on) = 0;
};

}  // namespace osconf
