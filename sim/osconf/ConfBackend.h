// What the library asks of a backend (the simulated headset or a USB headset
// behind ALSA): its devices, and the values behind the properties. Arguments,
// descriptors, value ranges and reply texts are checked and formed by
// ConfLibrary before a backend sees them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "osconf/OsConfLib.h"
#include "osconf/VolumeChannel.h"

namespace osconf {

// One device as the backend lists it; `label` names it in the simulated
// headset's call log ('A' the headset's playback device, 'B' its capture device).
struct BackendDevice {
    int deviceClass = 0;
    uint32_t type = 0;
    uint32_t state = 0;
    char label = '?';
};

class ConfBackend {
public:
    virtual ~ConfBackend() = default;

    // ConfLibInit: kConfSuccess or the failure to report.
    virtual ConfResult Open() = 0;
    virtual void Close() = 0;
    // CreateDeviceList: finds the devices again.
    virtual std::vector<BackendDevice> Enumerate() = 0;

    virtual ConfResult ReadRange(const BackendDevice& device, Channel channel,
                                 ChannelRange& range) = 0;
    virtual ConfResult ReadScalar(const BackendDevice& device, Channel channel, double& scalar) = 0;
    virtual ConfResult WriteScalar(const BackendDevice& device, Channel channel, double scalar) = 0;
    virtual ConfResult ReadMute(const BackendDevice& device, Channel channel, int& muted) = 0;
    virtual ConfResult WriteMute(const BackendDevice& device, Channel channel, int muted) = 0;
    // The headset's effect settings (equaliser, surround, reverb, noise
    // cancellation, voice effects), by property name; values already in range.
    virtual ConfResult ReadInteger(const BackendDevice& device, std::string_view name,
                                   int& value) = 0;
    virtual ConfResult WriteInteger(const BackendDevice& device, std::string_view name,
                                    int value) = 0;
    virtual ConfResult ReadFeatures(const BackendDevice& device,
                                    std::vector<std::string>& features) = 0;

    // Every call that passed the argument checks, as a log line ("init",
    // "read B VolumeControl", ...). A property call goes on only when this
    // returns kConfSuccess.
    virtual ConfResult Record(std::string_view call, std::string_view property) = 0;
    // Whether text replies are to fill the caller's buffer without a terminator.
    virtual bool UnterminatedReplies() const = 0;
};

}  // namespace osconf
