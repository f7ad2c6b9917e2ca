// The backend over the simulated headset: class 0 lists another playback
// device of type 7 (label 'O', which answers only its feature list) at index 0
// and the headset's playback device of type 1 ('A') at index 1; class 1 lists
// the headset's capture device of type 2 ('B').
#pragma once

#include "osconf/ConfBackend.h"
#include "osconf/SimHeadset.h"

namespace osconf {

class SimHeadsetBackend : public ConfBackend {
public:
    explicit SimHeadsetBackend(SimHeadset& headset) : m_headset(headset) {}

    ConfResult Open() override;
    void Close() override {}
    std::vector<BackendDevice> Enumerate() override;
    ConfResult ReadRange(const BackendDevice& device, Channel channel,
                         ChannelRange& range) override;
    ConfResult ReadScalar(const BackendDevice& device, Channel channel, double& scalar) override;
    ConfResult WriteScalar(const BackendDevice& device, Channel channel, double scalar) override;
    ConfResult ReadMute(const BackendDevice& device, Channel channel, int& muted) override;
    ConfResult WriteMute(const BackendDevice& device, Channel channel, int muted) override;
    ConfResult ReadInteger(const BackendDevice& device, std::string_view name, int& value) override;
    ConfResult WriteInteger(const BackendDevice& device, std::string_view name, int value) override;
    ConfResult ReadFeatures(const BackendDevice& device,
                            std::vector<std::string>& features) override;
    ConfResult Record(std::string_view call, std::string_view property) override;
    bool UnterminatedReplies() const override { return m_headset.Unterminated(); }

private:
    SimHeadset::ChannelState* ChannelOf(const BackendDevice& device, Channel channel);

    SimHeadset& m_headset;
};

}  // namespace osconf
