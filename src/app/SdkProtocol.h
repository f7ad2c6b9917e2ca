// The network protocol other lighting programs speak to drive our devices
// (the SDK protocol of OpenRGB): its packet header, the packets a client
// sends, taken apart with every count and size checked, and the controller
// block the server describes a device with, as each protocol version 0..5
// lays it out. Integers are little-endian; a string is a 16-bit length that
// counts its closing NUL, then its bytes with the NUL; a colour is the four
// bytes red, green, blue, 0. Nothing here knows the program's devices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace app::sdk {

constexpr std::size_t kHeaderSize = 16;
// The highest protocol version the server speaks.
constexpr uint32_t kServerVersion = 5;
// No packet of a client may be longer: a whole-device colour update of 170
// LEDs is under 700 bytes, a mode block well under 1 KB.
constexpr uint32_t kMaxPayload = 64 * 1024;
// The longest string a client may send (a client or mode name).
constexpr uint16_t kMaxStringLength = 1024;
// An index of a zone's matrix map without an LED.
constexpr uint32_t kNoLed = 0xFFFFFFFF;

enum PacketId : uint32_t {
    kControllerCount = 0,
    kControllerData = 1,
    kProtocolVersion = 40,
    kSetClientName = 50,
    kDeviceListUpdated = 100,
    kRescanDevices = 140,
    kProfileList = 150,
    kSaveProfile = 151,
    kLoadProfile = 152,
    kDeleteProfile = 153,
    kPluginList = 200,
    kPluginSpecific = 201,
    kResizeZone = 1000,
    kClearSegments = 1001,
    kAddSegment = 1002,
    kUpdateLeds = 1050,
    kUpdateZoneLeds = 1051,
    kUpdateSingleLed = 1052,
    kSetCustomMode = 1100,
    kUpdateMode = 1101,
    kSaveMode = 1102,
};

enum DeviceType : int32_t {
    kTypeKeyboard = 5,
    kTypeMouse = 6,
    kTypeMousemat = 7,
    kTypeHeadset = 8
};
enum ZoneType : int32_t { kZoneSingle = 0, kZoneLinear = 1, kZoneMatrix = 2 };
// Mode flags.
constexpr uint32_t kModeHasSpeed = 1u << 0;
constexpr uint32_t kModeHasDirectionLR = 1u << 1;
constexpr uint32_t kModeHasBrightness = 1u << 4;
constexpr uint32_t kModeHasPerLedColour = 1u << 5;
constexpr uint32_t kModeHasModeColour = 1u << 6;
constexpr uint32_t kModeHasRandomColour = 1u << 7;
enum ColourMode : uint32_t {
    kColourNone = 0,
    kColourPerLed = 1,
    kColourModeSpecific = 2,
    kColourRandom = 3
};

// A colour as the protocol carries it: 0x00BBGGRR.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint32_t>(r) | static_cast<uint32_t>(g) << 8 |
           static_cast<uint32_t>(b) << 16;
}
constexpr uint8_t Red(uint32_t c) {
    return static_cast<uint8_t>(c);
}
constexpr uint8_t Green(uint32_t c) {
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t Blue(uint32_t c) {
    return static_cast<uint8_t>(c >> 16);
}

struct Header {
    uint32_t deviceIndex = 0;
    uint32_t id = 0;
    uint32_t size = 0;
};

struct Packet {
    Header header;
    std::vector<uint8_t> payload;
};

struct Mode {
    std::string name;
    int32_t value = 0;
    uint32_t flags = 0;
    uint32_t speedMin = 0;
    uint32_t speedMax = 0;
    uint32_t brightnessMin = 0;
    uint32_t brightnessMax = 0;
    uint32_t coloursMin = 0;
    uint32_t coloursMax = 0;
    uint32_t speed = 0;
    uint32_t brightness = 0;
    uint32_t direction = 0;
    uint32_t colourMode = kColourNone;
    std::vector<uint32_t> colours;
};

struct Zone {
    std::string name;
    int32_t type = kZoneLinear;
    uint32_t ledCount = 0;
    // A matrix zone's map, row by row: the zone's LED at each cell or kNoLed.
    uint32_t matrixHeight = 0;
    uint32_t matrixWidth = 0;
    std::vector<uint32_t> matrix;
};

struct Led {
    std::string name;
    uint32_t value = 0;
};

struct Controller {
    int32_t type = kTypeKeyboard;
    std::string name;
    std::string vendor;
    std::string description;
    std::string version;
    std::string serial;
    std::string location;
    int32_t activeMode = 0;
    std::vector<Mode> modes;
    std::vector<Zone> zones;
    std::vector<Led> leds;
    std::vector<uint32_t> colours;
};

// Takes a client's packets out of the bytes it sends, which may come in any
// pieces. A packet whose magic is not "ORGB" or whose payload is longer than
// kMaxPayload is an error the moment its header is in; the reader keeps no
// more than one packet's bytes.
class PacketReader {
public:
    enum class Result { kNeedMore, kPacket, kBad };
    void Feed(const uint8_t* data, std::size_t n);
    // The next whole packet into packet; kBad once, and for ever after.
    Result Next(Packet& packet);
    // Whether part of a packet is in (a client that stops here stalls).
    bool MidPacket() const { return !m_buffer.empty(); }

private:
    std::vector<uint8_t> m_buffer;
    bool m_bad = false;
};

// A packet: its header, then the payload.
std::vector<uint8_t> EncodePacket(uint32_t deviceIndex, uint32_t id,
                                  const std::vector<uint8_t>& payload);

// What a client's packets carry. Each Parse... returns false for a payload
// of the wrong size or with a count or index out of range; the caller then
// ends the connection. A size field may equal the payload size or the
// payload size less four (older clients did not count the field itself).
bool ParseProtocolVersion(const std::vector<uint8_t>& payload, uint32_t& clientVersion);
// A controller data request: the version asked for (0 when the payload is
// empty, as protocol 0 clients send it).
bool ParseDataRequest(const std::vector<uint8_t>& payload, uint32_t& version);
// Colours of every LED from the first: at most ledCount of them.
bool ParseUpdateLeds(const std::vector<uint8_t>& payload, std::size_t ledCount,
                     std::vector<uint32_t>& colours);
// Colours of a zone's LEDs from its first: zoneLedCounts gives each zone's size.
bool ParseUpdateZoneLeds(const std::vector<uint8_t>& payload,
                         const std::vector<uint32_t>& zoneLedCounts, uint32_t& zone,
                         std::vector<uint32_t>& colours);
bool ParseUpdateSingleLed(const std::vector<uint8_t>& payload, std::size_t ledCount, uint32_t& led,
                          uint32_t& colour);
// A mode update or save as the negotiated version lays out the mode block.
bool ParseUpdateMode(const std::vector<uint8_t>& payload, uint32_t version, std::size_t modeCount,
                     uint32_t& modeIndex, Mode& mode);
// The packets whose content the server does not use still have a shape:
// a string (client name, profile names), two integers (resize zone), one
// (clear segments), a sized block (add segment), nothing (rescan, custom
// mode). False when the payload does not have its packet's shape.
bool CheckShape(uint32_t id, const std::vector<uint8_t>& payload);

// The answers.
std::vector<uint8_t> EncodeU32(uint32_t value);
// An empty profile or plugin list.
std::vector<uint8_t> EncodeEmptyList();
// The controller block of version (at most kServerVersion).
std::vector<uint8_t> EncodeController(const Controller& controller, uint32_t version);

}  // namespace app::sdk
