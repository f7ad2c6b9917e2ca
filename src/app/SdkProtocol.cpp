/*
 * Implements the wire format the header declares. Reader and Writer handle little-endian integers,
 * counted strings and colour lists. Each Parse function runs one Reader over a payload, chaining
 * its reads with && so the first short or out-of-range field ends the parse, and ends with AtEnd
 * so trailing bytes fail too. PacketReader gathers incoming bytes and cuts whole packets off the
 * front of its buffer. The encoders build a payload with a Writer and EncodePacket puts the
 * 16-byte header before it; mode, zone and controller blocks add or leave out fields by protocol
 * version.
 */
#include "app/SdkProtocol.h"

#include <algorithm>
#include <cstring>

namespace app::sdk {
namespace {

// Every packet starts with these four bytes.
constexpr char kMagic[4] = {'O', 'R', 'G', 'B'};
// More colours than any mode of ours takes, far fewer than a payload holds.
constexpr uint16_t kMaxModeColours = 64;

// Little-endian: the bytes 01 02 00 00 give 0x0201 (513).
uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// Reads a payload from its start; any read past the end fails, and every
// later read too.
class Reader {
public:
    // Keeps a reference, so the payload must outlive the reader.
    explicit Reader(const std::vector<uint8_t>& bytes) : m_bytes(bytes) {}
    bool U16(uint16_t& value) {
        if (!Has(2)) {
            return false;
        }
        value = static_cast<uint16_t>(m_bytes[m_at] | m_bytes[m_at + 1] << 8);
        m_at += 2;
        return true;
    }
    bool U32(uint32_t& value) {
        if (!Has(4)) {
            return false;
        }
        value = LoadU32(m_bytes.data() + m_at);
        m_at += 4;
        return true;
    }
    bool I32(int32_t& value) {
        uint32_t raw = 0;
        if (!U32(raw)) {
            return false;
        }
        value = static_cast<int32_t>(raw);
        return true;
    }
    // A length-prefixed string; a length of 0 is an empty string, any other
    // must end in the NUL it counts.
    bool Str(std::string& text) {
        uint16_t length = 0;
        // The length is checked against the limit and against the bytes left before any byte of
        // the string is read.
        if (!U16(length) || length > kMaxStringLength || !Has(length)) {
            m_ok = false;
            return false;
        }
        // Example: length 5 is four characters plus the NUL as the fifth byte; a last byte that is
        // not 0 fails.
        if (length > 0 && m_bytes[m_at + length - 1] != 0) {
            m_ok = false;
            return false;
        }
        text.assign(reinterpret_cast<const char*>(m_bytes.data() + m_at),
                    length > 0 ? length - 1u : 0u);
        m_at += length;
        return true;
    }
    // The size field at the start of a packet that carries one: the payload
    // size, or four less.
    bool SizeField() {
        uint32_t size = 0;
        // Example: a 10-byte payload may carry 10 or 6 here.
        return U32(size) && (size == m_bytes.size() || size + 4 == m_bytes.size());
    }
    // True only when no read failed and every byte was used, so trailing bytes fail a parse.
    bool AtEnd() const { return m_ok && m_at == m_bytes.size(); }

private:
    // m_at never passes the size, so the subtraction cannot wrap; once false, m_ok stays false.
    bool Has(std::size_t n) {
        m_ok = m_ok && m_bytes.size() - m_at >= n;
        return m_ok;
    }
    const std::vector<uint8_t>& m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// Builds bytes in the same layout Reader takes apart.
class Writer {
public:
    void U16(uint16_t v) {
        m_bytes.push_back(static_cast<uint8_t>(v));
        m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        for (int shift = 0; shift < 32; shift += 8) {
            m_bytes.push_back(static_cast<uint8_t>(v >> shift));
        }
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void Str(const std::string& text) {
        // Cuts text to 1023 characters so the length with its NUL stays within kMaxStringLength,
        // as Reader requires.
        const std::size_t length = std::min<std::size_t>(text.size(), kMaxStringLength - 1);
        U16(static_cast<uint16_t>(length + 1));
        m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + static_cast<long>(length));
        m_bytes.push_back(0);
    }
    void Colours(const std::vector<uint32_t>& colours) {
        U16(static_cast<uint16_t>(colours.size()));
        for (uint32_t c : colours) {
            U32(c);
        }
    }
    std::vector<uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// colours is sized to count first; a short payload leaves it partly read, and the caller's parse
// fails.
bool ReadColours(Reader& in, uint16_t count, std::vector<uint32_t>& colours) {
    colours.assign(count, 0);
    for (uint32_t& c : colours) {
        if (!in.U32(c)) {
            return false;
        }
    }
    return true;
}

// Fields come in the order WriteMode writes them; protocol 3 adds the brightness bounds after the
// speed bounds and the brightness after the speed.
bool ReadMode(Reader& in, uint32_t version, Mode& mode) {
    const bool v3 = version >= 3;
    uint16_t count = 0;
    bool ok = in.Str(mode.name) && in.I32(mode.value) && in.U32(mode.flags) &&
              in.U32(mode.speedMin) && in.U32(mode.speedMax);
    ok = ok && (!v3 || (in.U32(mode.brightnessMin) && in.U32(mode.brightnessMax)));
    ok = ok && in.U32(mode.coloursMin) && in.U32(mode.coloursMax) && in.U32(mode.speed);
    ok = ok && (!v3 || in.U32(mode.brightness));
    ok = ok && in.U32(mode.direction) && in.U32(mode.colourMode) && in.U16(count);
    // The colour count is checked against kMaxModeColours before any colour is stored.
    return ok && count <= kMaxModeColours && ReadColours(in, count, mode.colours);
}

void WriteMode(Writer& out, const Mode& mode, uint32_t version) {
    out.Str(mode.name);
    out.I32(mode.value);
    out.U32(mode.flags);
    out.U32(mode.speedMin);
    out.U32(mode.speedMax);
    if (version >= 3) {
        out.U32(mode.brightnessMin);
        out.U32(mode.brightnessMax);
    }
    out.U32(mode.coloursMin);
    out.U32(mode.coloursMax);
    out.U32(mode.speed);
    if (version >= 3) {
        out.U32(mode.brightness);
    }
    out.U32(mode.direction);
    out.U32(mode.colourMode);
    out.Colours(mode.colours);
}

void WriteZone(Writer& out, const Zone& zone, uint32_t version) {
    out.Str(zone.name);
    out.I32(zone.type);
    out.U32(zone.ledCount);
    // ledCount fills all three count fields in a row.
    out.U32(zone.ledCount);
    out.U32(zone.ledCount);
    // Clients read a map only with matrix zones.
    const bool mapped = zone.type == kZoneMatrix &&
                        zone.matrix.size() == std::size_t{zone.matrixHeight} * zone.matrixWidth &&
                        !zone.matrix.empty();
    if (mapped) {
        // The map's size counts height and width (8 bytes) plus 4 bytes per cell, so a 6 by 23 map
        // is 8 + 138 * 4 = 560.
        out.U16(static_cast<uint16_t>(8 + 4 * zone.matrix.size()));
        out.U32(zone.matrixHeight);
        out.U32(zone.matrixWidth);
        for (uint32_t cell : zone.matrix) {
            out.U32(cell);
        }
    } else {
        // A zone without a valid matrix sends a map size of 0.
        out.U16(0);
    }
    if (version >= 4) {
        out.U16(0);  // no segments
    }
    if (version >= 5) {
        out.U32(0);  // zone flags
    }
}

}  // namespace

void PacketReader::Feed(const uint8_t* data, std::size_t n) {
    // After an error, further bytes are dropped.
    if (!m_bad) {
        m_buffer.insert(m_buffer.end(), data, data + n);
    }
}

PacketReader::Result PacketReader::Next(Packet& packet) {
    if (m_bad) {
        return Result::kBad;
    }
    if (m_buffer.empty()) {
        return Result::kNeedMore;
    }
    // Only the bytes already in are compared, so a wrong start is caught from its first byte,
    // without waiting for the whole header.
    const std::size_t magicBytes = std::min<std::size_t>(m_buffer.size(), sizeof kMagic);
    if (std::memcmp(m_buffer.data(), kMagic, magicBytes) != 0) {
        m_bad = true;
        m_buffer.clear();
        return Result::kBad;
    }
    if (m_buffer.size() < kHeaderSize) {
        return Result::kNeedMore;
    }
    // After the magic come the device index at offset 4, the packet id at 8 and the payload size
    // at 12.
    Header header{LoadU32(m_buffer.data() + 4), LoadU32(m_buffer.data() + 8),
                  LoadU32(m_buffer.data() + 12)};
    // A size that is too long fails at once, before its payload is waited for.
    if (header.size > kMaxPayload) {
        m_bad = true;
        m_buffer.clear();
        return Result::kBad;
    }
    // Example: a size of 8 needs 24 bytes in the buffer.
    if (m_buffer.size() < kHeaderSize + header.size) {
        return Result::kNeedMore;
    }
    packet.header = header;
    const auto payloadStart = m_buffer.begin() + static_cast<long>(kHeaderSize);
    const auto payloadEnd = payloadStart + static_cast<long>(header.size);
    packet.payload.assign(payloadStart, payloadEnd);
    // Bytes after this packet stay in the buffer as the start of the next one.
    m_buffer.erase(m_buffer.begin(), payloadEnd);
    return Result::kPacket;
}

// Lays out the header as Next reads it: magic, device index, id and payload size, then the
// payload.
std::vector<uint8_t> EncodePacket(uint32_t deviceIndex, uint32_t id,
                                  const std::vector<uint8_t>& payload) {
    Writer out;
    for (char c : kMagic) {
        out.Bytes().push_back(static_cast<uint8_t>(c));
    }
    out.U32(deviceIndex);
    out.U32(id);
    out.U32(static_cast<uint32_t>(payload.size()));
    out.Bytes().insert(out.Bytes().end(), payload.begin(), payload.end());
    return std::move(out.Bytes());
}

bool ParseProtocolVersion(const std::vector<uint8_t>& payload, uint32_t& clientVersion) {
    Reader in(payload);
    return in.U32(clientVersion) && in.AtEnd();
}

bool ParseDataRequest(const std::vector<uint8_t>& payload, uint32_t& version) {
    version = 0;
    Reader in(payload);
    // An empty payload is taken as version 0; any other must be exactly one 4-byte version.
    return payload.empty() || (in.U32(version) && in.AtEnd());
}

bool ParseUpdateLeds(const std::vector<uint8_t>& payload, std::size_t ledCount,
                     std::vector<uint32_t>& colours) {
    Reader in(payload);
    uint16_t count = 0;
    // Fewer colours than LEDs are allowed. Example: three colours make 4 + 2 + 12 = 18 bytes, with
    // 18 or 14 in the size field.
    return in.SizeField() && in.U16(count) && count <= ledCount &&
           ReadColours(in, count, colours) && in.AtEnd();
}

bool ParseUpdateZoneLeds(const std::vector<uint8_t>& payload,
                         const std::vector<uint32_t>& zoneLedCounts, uint32_t& zone,
                         std::vector<uint32_t>& colours) {
    Reader in(payload);
    uint16_t count = 0;
    // The zone is checked before zoneLedCounts is indexed with it, and && keeps that order.
    return in.SizeField() && in.U32(zone) && zone < zoneLedCounts.size() && in.U16(count) &&
           count <= zoneLedCounts[zone] && ReadColours(in, count, colours) && in.AtEnd();
}

bool ParseUpdateSingleLed(const std::vector<uint8_t>& payload, std::size_t ledCount, uint32_t& led,
                          uint32_t& colour) {
    Reader in(payload);
    // This packet has no size field: it is exactly the LED index and one colour, 8 bytes.
    return in.U32(led) && led < ledCount && in.U32(colour) && in.AtEnd();
}

bool ParseUpdateMode(const std::vector<uint8_t>& payload, uint32_t version, std::size_t modeCount,
                     uint32_t& modeIndex, Mode& mode) {
    Reader in(payload);
    // The mode index must name an existing controller mode.
    return in.SizeField() && in.U32(modeIndex) && modeIndex < modeCount &&
           ReadMode(in, version, mode) && in.AtEnd();
}

bool CheckShape(uint32_t id, const std::vector<uint8_t>& payload) {
    Reader in(payload);
    switch (id) {
        case kControllerCount:
        case kRescanDevices:
        case kProfileList:
        case kPluginList:
        case kSetCustomMode:
            // These packets carry nothing.
            return payload.empty();
        case kSetClientName:
        case kSaveProfile:
        case kLoadProfile:
        case kDeleteProfile:
            // A bare C string (its NUL counted in the packet's size).
            return payload.size() <= kMaxStringLength;
        case kResizeZone: {
            uint32_t zone = 0;
            uint32_t size = 0;
            return in.U32(zone) && in.U32(size) && in.AtEnd();
        }
        case kClearSegments: {
            uint32_t zone = 0;
            return in.U32(zone) && in.AtEnd();
        }
        case kAddSegment:
            return in.SizeField();
        default:
            // Other ids are not checked here.
            return true;
    }
}

std::vector<uint8_t> EncodeU32(uint32_t value) {
    Writer out;
    out.U32(value);
    return std::move(out.Bytes());
}

std::vector<uint8_t> EncodeEmptyList() {
    Writer out;
    // A size of 6 counts itself (4 bytes) and the 2-byte count of 0 entries.
    out.U32(6);
    out.U16(0);
    return std::move(out.Bytes());
}

std::vector<uint8_t> EncodeController(const Controller& c, uint32_t version) {
    // A client asking for a newer version gets the highest one the server lays out.
    version = std::min(version, kServerVersion);
    Writer out;
    out.U32(0);  // the block's size, filled in at the end
    out.I32(c.type);
    out.Str(c.name);
    // The vendor string is sent only from protocol 1 on.
    if (version >= 1) {
        out.Str(c.vendor);
    }
    out.Str(c.description);
    out.Str(c.version);
    out.Str(c.serial);
    out.Str(c.location);
    // Mode, zone and LED counts are 16-bit on the wire.
    out.U16(static_cast<uint16_t>(c.modes.size()));
    out.I32(c.activeMode);
    for (const Mode& mode : c.modes) {
        WriteMode(out, mode, version);
    }
    out.U16(static_cast<uint16_t>(c.zones.size()));
    for (const Zone& zone : c.zones) {
        WriteZone(out, zone, version);
    }
    out.U16(static_cast<uint16_t>(c.leds.size()));
    for (const Led& led : c.leds) {
        out.Str(led.name);
        out.U32(led.value);
    }
    out.Colours(c.colours);
    if (version >= 5) {
        out.U16(0);  // no alternate LED names
        out.U32(0);  // controller flags
    }
    std::vector<uint8_t>& bytes = out.Bytes();
    // The size written into the first four bytes counts the whole block, the size field included.
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    }
    return std::move(bytes);
}

}  // namespace app::sdk
