// The firmware of one simulated device: its memory (device information, key
// and LED tables, parameter memory with the settings slots, key map, custom
// colour groups, macro and recoil areas, status block, host lighting flag,
// the last streamed frame) and its answers to the 64-byte command packets,
// with faults that tests switch on.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class SimKind { kKeyboard, kMouse, kMousePad, kHeadset };

// "keyboard", "mouse", "pad", "headset"; false for anything else.
bool ParseSimKind(const std::string& text, SimKind& kind);
const char* SimKindName(SimKind kind);

// Faults of the firmware itself. Each applies to every packet once
// `afterPackets` further packets have been answered normally.
struct FirmwareFaults {
    int latencyMs = 0;           // time the device takes per report, each direction
    int replyDelayMs = 0;        // the answer comes this much later than the request went
    bool noReply = false;        // requests are swallowed
    bool wrongEcho = false;      // the reply carries another command byte
    int otherRepliesFirst = 0;   // unrelated replies (another command byte) before the answer
    bool extraStatusFE = false;  // after its answer the device sends a second one, status 0xFE
    uint8_t status = 0;          // forced reply status (0xFF, 0xFE); 0 = normal
    int afterPackets = 0;
};

// The settings of its active slot a keyboard's own keys change (the Fn
// combinations of a real keyboard), by what they change.
enum class SimSetting : int {
    kMode = 1,
    kBrightness = 2,
    kSpeed = 3,
    kWinLock = 4,
    kWLock = 5,
    kSixKey = 6,
    kPolling = 7,
};

// "mode", "brightness", "speed", "winlock", "wlock", "sixkey", "polling";
// false for anything else.
bool ParseSimSetting(const std::string& text, SimSetting& setting);
const char* SimSettingName(SimSetting setting);

class FirmwareModel {
public:
    static constexpr std::size_t kPacket = 64;
    static constexpr std::size_t kInfoSize = 34;
    static constexpr std::size_t kParamSize = 1024;
    static constexpr std::size_t kKeyMapSize = 512;
    static constexpr std::size_t kCustomLightSize = 8 * 512;
    // Four guns of thirty bullets of six events: 16 + 24 + 4 × 720 bytes.
    static constexpr std::size_t kRecoilSize = 2920;
    static constexpr std::size_t kStatusSize = 6;
    static constexpr uint8_t kStatusOk = 0x00;
    static constexpr uint8_t kStatusRejected = 0xFF;
    // The data bytes of an unrelated reply (FirmwareFaults::otherRepliesFirst).
    static constexpr uint8_t kOtherReplyData = 0xEE;
    static constexpr std::size_t kRequestLog = 1024;

    explicit FirmwareModel(SimKind kind);

    SimKind Kind() const { return m_kind; }

    // Answers one request written to the vendor collection; empty when the
    // device stays silent. Each answer is one 64-byte input report.
    std::vector<std::vector<uint8_t>> Handle(const uint8_t* request, std::size_t length);

    FirmwareFaults& Faults() { return m_faults; }
    int LatencyMs() const { return m_faults.latencyMs; }
    // How much later than usual the answers of the last Handle call come.
    int LastReplyDelayMs() const { return m_lastReplyDelayMs; }

    // Memory, for tests and the demo mode to look at and change.
    std::array<uint8_t, kInfoSize>& Info() { return m_info; }
    std::vector<uint8_t>& DefaultKeyTable() { return m_keyTable; }
    std::vector<uint8_t>& LedTable() { return m_ledTable; }
    std::vector<uint8_t>& Params() { return m_params; }
    std::vector<uint8_t>& KeyMap() { return m_keyMap; }
    std::vector<uint8_t>& CustomLight() { return m_customLight; }
    std::vector<uint8_t>& Macros() { return m_macros; }
    std::vector<uint8_t>& Recoil() { return m_recoil; }
    std::array<uint8_t, kStatusSize>& Status() { return m_status; }
    std::vector<uint8_t>& LastFrame() { return m_frame; }

    // What the keyboard's own keys (and the mouse pad's button: mode,
    // brightness, speed) do to its memory. The settings block of a slot is
    // 26 bytes at slot * 25 of the parameter memory (so byte 25 of a slot is
    // byte 0 of the next, and byte 0 of slot 0 is the active slot).
    // False when the kind has no such setting or the value is out of range
    // (brightness and speed levels 0..4, flags 0..1, polling rate 0..3).
    bool ChangeSetting(SimSetting setting, int value);
    // A slot key: the active slot becomes slot (0..15); with a sub-mode
    // (0..15, -1 for none) the slot's byte 17 takes it.
    bool ChooseSlot(int slot, int subMode);
    // The mouse's sensor as its device information tells it: sensor code
    // (bytes 9-10), DPI per slider unit (11), the largest slider unit (12-13)
    // and the DPI of unit 0 (14-15). False for another kind.
    bool SetSensor(uint16_t code, uint8_t step, uint16_t sliderMax, uint16_t minimum);
    // The mouse's DPI button: the active slot's current stage (byte 12 of its
    // 128-byte block) moves on to the next enabled stage. The new stage, or -1
    // for another kind or a mouse without an enabled stage.
    int PressDpiButton();
    // Back to the memory of a new device (its settings, key map, macros and
    // custom colours), as a reset on the device does.
    void FactoryReset() { LoadDefaults(); }

    int KeyCount() const { return m_info[5]; }
    int LedCount() const { return m_ledCount; }
    bool HostLighting() const { return m_hostLight; }
    bool InTransaction() const { return m_inTransaction; }
    uint16_t FirmwareVersion() const { return static_cast<uint16_t>(m_info[1] | m_info[2] << 8); }

    // Counters and the log of the last kRequestLog requests.
    int Transactions() const { return m_transactions; }
    int ChecksumErrors() const { return m_checksumErrors; }
    int FrameChunks() const { return m_frameChunks; }
    // Streamed frames whose first chunk (offset 0) arrived; readable while
    // the host streams, whatever the request log still holds.
    int FramesBegun() const { return m_framesBegun.load(); }
    const std::deque<std::vector<uint8_t>>& Requests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }

private:
    void LoadDefaults();
    int LoadKeyboardDefaults(int slots);
    uint8_t Apply(uint8_t command, uint8_t length, uint16_t offset, const uint8_t* data,
                  uint8_t* replyData);

    SimKind m_kind;
    FirmwareFaults m_faults;
    int m_lastReplyDelayMs = 0;
    std::array<uint8_t, kInfoSize> m_info{};
    std::vector<uint8_t> m_keyTable;
    std::vector<uint8_t> m_ledTable;
    std::vector<uint8_t> m_params;
    std::vector<uint8_t> m_keyMap;
    std::vector<uint8_t> m_customLight;
    std::vector<uint8_t> m_macros;
    std::vector<uint8_t> m_recoil;
    std::array<uint8_t, kStatusSize> m_status{};
    std::vector<uint8_t> m_frame;
    int m_ledCount = 0;
    bool m_hostLight = false;
    bool m_inTransaction = false;
    int m_transactions = 0;
    int m_checksumErrors = 0;
    int m_frameChunks = 0;
    std::atomic<int> m_framesBegun = 0;
    std::deque<std::vector<uint8_t>> m_requests;
};

}  // namespace sim
