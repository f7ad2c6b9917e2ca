// The simulated headset: its two audio devices' state (volumes, mutes,
// effect settings), the faults a test arms, and the log of the library calls
// it received. One instance lives for the process, so its state survives
// ConfLibInit as a real headset's does; ConfSimCommand drives it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "osconf/OsConfLib.h"
#include "osconf/VolumeChannel.h"

namespace osconf {

class SimHeadset {
public:
    struct ChannelState {
        ChannelRange range;
        double scalar = 0;
        int muted = 0;
    };

    SimHeadset() { Reset(); }

    // The initial state: volumes and ranges set, effects without value, no
    // faults, an empty log.
    void Reset();

    // Runs one control command and gives its single-byte answer.
    ConfResult Command(std::string_view command, std::string& reply);

    // Each consumes or reads the faults.
    bool TakeInitFault();
    bool NoDevice() const { return m_noDevice; }
    bool TakeOnceFault(std::string_view property);
    bool Unterminated() const { return m_unterminated; }
    std::vector<std::string> Features() const;

    ChannelState& ChannelAt(Channel channel) { return m_channels[static_cast<int>(channel)]; }
    // Effect settings by side ('A' or 'B') and name; none until written.
    std::optional<int> Integer(char side, std::string_view name) const;
    void SetInteger(char side, std::string_view name, int value);

    void Log(std::string_view call);

private:
    ConfResult Fault(const std::vector<std::string>& words, std::string& reply);
    ConfResult Get(const std::vector<std::string>& words, std::string& reply);
    ConfResult Set(const std::vector<std::string>& words, std::string& reply);
    std::optional<std::string> ValueText(char side, std::string_view name);

    ChannelState m_channels[3];
    std::map<std::string, int, std::less<>> m_integers;
    bool m_initFault = false;
    bool m_noDevice = false;
    bool m_unterminated = false;
    std::string m_onceFault;
    std::optional<int> m_featureLimit;
    std::vector<std::string> m_log;
    uint64_t m_calls = 0;
};

// The process's simulated headset.
SimHeadset& TheSimHeadset();

}  // namespace osconf
