// The backend over a USB headset's sound card: the speaker is the card's
// playback control ("PCM", "Headset", "Speaker" or "Master", the first
// present), the microphone its capture control ("Mic", else "Capture") and
// the monitoring the "Mic" playback control where the card has one. The
// headset's effects (equaliser, surround, reverb, noise cancellation, voice
// effects) are not reachable through the mixer and answer kConfUnsupported.
#pragma once

#include <memory>
#include <string>

#include "osconf/ConfBackend.h"
#include "osconf/MixerAccess.h"
#include "osconf/UsbCardFinder.h"

namespace osconf {

class AlsaBackend : public ConfBackend {
public:
    AlsaBackend(std::unique_ptr<MixerAccess> mixer, UsbCardFinder finder)
        : m_mixer(std::move(mixer)), m_finder(std::move(finder)) {}

    ConfResult Open() override { return kConfSuccess; }
    void Close() override { m_mixer->Close(); }
    // Finds the headset's card again and opens its mixer.
    std::vector<BackendDevice> Enumerate() override;
    ConfResult ReadRange(const BackendDevice& device, Channel channel,
                         ChannelRange& range) override;
    ConfResult ReadScalar(const BackendDevice& device, Channel channel, double& scalar) override;
    ConfResult WriteScalar(const BackendDevice& device, Channel channel, double scalar) override;
    ConfResult ReadMute(const BackendDevice& device, Channel channel, int& muted) override;
    ConfResult WriteMute(const BackendDevice& device, Channel channel, int muted) override;
    ConfResult ReadInteger(const BackendDevice&, std::string_view, int&) override {
        return kConfUnsupported;
    }
    ConfResult WriteInteger(const BackendDevice&, std::string_view, int) override {
        return kConfUnsupported;
    }
    ConfResult ReadFeatures(const BackendDevice& device,
                            std::vector<std::string>& features) override;
    ConfResult Record(std::string_view, std::string_view) override { return kConfSuccess; }
    bool UnterminatedReplies() const override { return false; }

private:
    struct Control {
        std::string element;  // empty: the card has none
        MixerDirection direction = MixerDirection::kPlayback;
    };

    const Control& ControlOf(Channel channel) const {
        return m_controls[static_cast<int>(channel)];
    }
    std::string FirstWithVolume(std::initializer_list<const char*> names, MixerDirection direction);
    bool RawRange(const Control& control, long& min, long& max);

    std::unique_ptr<MixerAccess> m_mixer;
    UsbCardFinder m_finder;
    Control m_controls[3];
};

}  // namespace osconf
