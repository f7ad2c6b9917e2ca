// The lighting programs' network protocol: packets taken out of a byte stream
// in any pieces, every client packet taken apart with both size conventions
// and refused when malformed, and the controller block of each version
// byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SdkProtocol.h"

namespace {

using namespace app::sdk;
using Bytes = std::vector<uint8_t>;

// Little-endian pieces of a hand-made payload.
Bytes U16(uint16_t v) {
    // Least significant byte first: 0x0102 becomes {0x02, 0x01}.
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
}
// Four bytes, low first, the same order EncodeU32 is checked against below, where 0x01020304 gives
// {4, 3, 2, 1}.
Bytes U32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
// Joins the parts in the order given; no parts give an empty payload.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}
// A payload led by its size field: the payload's size, or four less.
Bytes Sized(const Bytes& rest, bool countsItself) {
    // The size is rest plus the four-byte field. For a 6-byte rest the field is 10 when it counts
    // itself and 6 when it leaves itself out: the two conventions the parsers must both accept.
    const uint32_t size = static_cast<uint32_t>(rest.size() + 4);
    return Cat({U32(countsItself ? size : size - 4), rest});
}
Bytes Colours(std::initializer_list<uint32_t> colours) {
    // A 16-bit count, then four bytes per colour: one colour makes 6 bytes and three make 14.
    Bytes out = U16(static_cast<uint16_t>(colours.size()));
    for (uint32_t c : colours) {
        out = Cat({out, U32(c)});
    }
    return out;
}
Bytes Str(const std::string& s) {
    // The 16-bit length counts the closing NUL, so "K" gives {2, 0, 'K', 0}. That is four bytes,
    // the size each one-letter string adds to the controller blocks below.
    Bytes out = U16(static_cast<uint16_t>(s.size() + 1));
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
    return out;
}

// A 16-byte header with 3 payload bytes, then an empty 16-byte packet: 35 bytes in all. Pieces of
// 1 and 5 bytes split headers. A 16-byte piece ends inside the second header, and the whole stream
// arrives in one feed.
TEST(SdkPacketReaderTest, TakesPacketsFromAnyPieces) {
    // Header: magic, device 2, packet 1050, 3 bytes; then a second packet, empty.
    const Bytes stream = Cat({{'O', 'R', 'G', 'B'},
                              U32(2),
                              U32(1050),
                              U32(3),
                              {7, 8, 9},
                              {'O', 'R', 'G', 'B'},
                              U32(0),
                              U32(0),
                              U32(0)});
    for (std::size_t piece : {std::size_t{1}, std::size_t{5}, std::size_t{16}, stream.size()}) {
        SCOPED_TRACE(piece);
        PacketReader reader;
        std::vector<Packet> got;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Feed(stream.data() + at, std::min(piece, stream.size() - at));
            Packet p;
            // Drained after each feed, since one feed can complete several packets, as the whole
            // stream does.
            while (reader.Next(p) == PacketReader::Result::kPacket) {
                got.push_back(p);
            }
        }
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].header.deviceIndex, 2u);
        EXPECT_EQ(got[0].header.id, 1050u);
        EXPECT_EQ(got[0].payload, (Bytes{7, 8, 9}));
        EXPECT_EQ(got[1].header.id, 0u);
        EXPECT_TRUE(got[1].payload.empty());
        // All 35 bytes went into packets; none are held as part of one.
        EXPECT_FALSE(reader.MidPacket());
    }
}

TEST(SdkPacketReaderTest, RefusesBadMagicAndOversizedPacketsAtOnce) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A wrong first byte is refused from that byte alone, and a size over kMaxPayload from the
    // header alone, before any payload arrives. 0xFFFFFFF0 checks that a size near the 32-bit
    // limit is refused the same way.
    const Case cases[] = {
        {"wrong first byte", {'X'}},
        {"wrong magic in a whole header", Cat({{'O', 'R', 'G', 'C'}, U32(0), U32(0), U32(0)})},
        {"payload over the cap, before any of it came",
         Cat({{'O', 'R', 'G', 'B'}, U32(0), U32(1050), U32(kMaxPayload + 1)})},
        {"size near 4 GB", Cat({{'O', 'R', 'G', 'B'}, U32(0), U32(1050), U32(0xFFFFFFF0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacketReader reader;
        reader.Feed(c.bytes.data(), c.bytes.size());
        Packet p;
        EXPECT_EQ(reader.Next(p), PacketReader::Result::kBad);
        // Good bytes after it change nothing: the connection is over.
        const Bytes good = EncodePacket(0, kControllerCount, {});
        reader.Feed(good.data(), good.size());
        EXPECT_EQ(reader.Next(p), PacketReader::Result::kBad);
    }
    // Ten of the sixteen header bytes cannot be judged yet, so the reader gives kNeedMore and
    // reports a packet under way.
    PacketReader half;
    const Bytes head = EncodePacket(0, kUpdateLeds, {1, 2, 3, 4});
    half.Feed(head.data(), 10);
    Packet p;
    EXPECT_EQ(half.Next(p), PacketReader::Result::kNeedMore);
    EXPECT_TRUE(half.MidPacket());
}

TEST(SdkProtocolTest, EncodesPacketHeader) {
    // The header fields in order are magic, device index 3, packet id (1 for kControllerData),
    // payload size 1, then the payload.
    EXPECT_EQ(EncodePacket(3, kControllerData, {0xAA}),
              Cat({{'O', 'R', 'G', 'B'}, U32(3), U32(1), U32(1), {0xAA}}));
}

// Each client packet the server reads, with both size conventions where the
// packet carries a size field, and the malformed variants it must refuse.
TEST(SdkProtocolTest, ParsesEveryClientPacket) {
    constexpr std::size_t kLeds = 3;
    // Zone 0 has two LEDs and zone 1 one, three in all like kLeds.
    const std::vector<uint32_t> zoneSizes = {2, 1};
    for (bool countsItself : {true, false}) {
        SCOPED_TRACE(countsItself ? "size counts itself" : "size leaves itself out");
        std::vector<uint32_t> colours;
        ASSERT_TRUE(ParseUpdateLeds(Sized(Colours({0x0000FF, 0x00FF00, 0xFF0000}), countsItself),
                                    kLeds, colours));
        EXPECT_EQ(colours, (std::vector<uint32_t>{0x0000FF, 0x00FF00, 0xFF0000}));
        // Fewer colours than LEDs is accepted and gives just that many.
        ASSERT_TRUE(ParseUpdateLeds(Sized(Colours({0x123456}), countsItself), kLeds, colours));
        EXPECT_EQ(colours, std::vector<uint32_t>{0x123456});

        // Starts at 9 so the check proves the parser wrote the zone. Zone 1 holds one LED, so its
        // one colour fits.
        uint32_t zone = 9;
        ASSERT_TRUE(ParseUpdateZoneLeds(Sized(Cat({U32(1), Colours({0xABCDEF})}), countsItself),
                                        zoneSizes, zone, colours));
        EXPECT_EQ(zone, 1u);
        EXPECT_EQ(colours, std::vector<uint32_t>{0xABCDEF});

        // Versions 0 and 2 lack the brightness fields, while 3 and 5 carry them: brightness
        // min/max after speed min/max and brightness after speed, 12 bytes in all.
        for (uint32_t version : {0u, 2u, 3u, 5u}) {
            SCOPED_TRACE(version);
            // Mode block: name, value, flags, speed min/max, [brightness
            // min/max], colours min/max, speed, [brightness], direction,
            // colour mode, one colour.
            Bytes block = Cat(
                {Str("Static"), U32(7), U32(kModeHasModeColour | kModeHasSpeed), U32(0), U32(4)});
            if (version >= 3) {
                block = Cat({block, U32(0), U32(4)});
            }
            block = Cat({block, U32(1), U32(1), U32(3)});
            if (version >= 3) {
                block = Cat({block, U32(2)});
            }
            block = Cat({block, U32(0), U32(kColourModeSpecific), Colours({0x00FF00})});
            uint32_t index = 0;
            Mode mode;
            // 2 is the mode index and 3 the number of modes, so index 2 is the last valid one; the
            // malformed cases show index 3 refused.
            ASSERT_TRUE(ParseUpdateMode(Sized(Cat({U32(2), block}), countsItself), version, 3,
                                        index, mode));
            EXPECT_EQ(index, 2u);
            EXPECT_EQ(mode.name, "Static");
            EXPECT_EQ(mode.value, 7);
            EXPECT_EQ(mode.speed, 3u);
            // Below version 3 no brightness is read, so it stays 0.
            EXPECT_EQ(mode.brightness, version >= 3 ? 2u : 0u);
            EXPECT_EQ(mode.colourMode, kColourModeSpecific);
            EXPECT_EQ(mode.colours, std::vector<uint32_t>{0x00FF00});
            // The same block read with another version's layout is refused.
            EXPECT_FALSE(ParseUpdateMode(Sized(Cat({U32(2), block}), countsItself),
                                         version >= 3 ? 2 : 3, 3, index, mode));
        }
        // An add-segment packet only has its shape checked, with its size field in both
        // conventions.
        EXPECT_TRUE(CheckShape(
            kAddSegment, Sized(Cat({U32(0), Str("s"), U32(1), U32(0), U32(2)}), countsItself)));
    }
    uint32_t value = 0;
    // A protocol version is exactly four bytes. A data request is either empty, read as 0, or four
    // bytes.
    EXPECT_TRUE(ParseProtocolVersion(U32(4), value));
    EXPECT_EQ(value, 4u);
    EXPECT_TRUE(ParseDataRequest({}, value));
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(ParseDataRequest(U32(3), value));
    EXPECT_EQ(value, 3u);
    uint32_t led = 0;
    uint32_t colour = 0;
    // No size field here, just the LED index and then its colour; 2 is the last of the three LEDs.
    EXPECT_TRUE(ParseUpdateSingleLed(Cat({U32(2), U32(0xFFFFFF)}), kLeds, led, colour));
    EXPECT_EQ(led, 2u);
    EXPECT_EQ(colour, 0xFFFFFFu);
    // These packets carry no payload, so even one byte is refused.
    for (uint32_t id :
         {kControllerCount, kRescanDevices, kProfileList, kPluginList, kSetCustomMode}) {
        EXPECT_TRUE(CheckShape(id, {})) << id;
        EXPECT_FALSE(CheckShape(id, {0})) << id;
    }
    const Bytes name = {'o', 'p', 'e', 'n', 0};
    // The client name is NUL-terminated text; a resize-zone packet takes two u32 and a
    // clear-segments packet one.
    EXPECT_TRUE(CheckShape(kSetClientName, name));
    EXPECT_TRUE(CheckShape(kResizeZone, Cat({U32(0), U32(5)})));
    EXPECT_TRUE(CheckShape(kClearSegments, U32(0)));
}

TEST(SdkProtocolTest, RefusesMalformedClientPackets) {
    constexpr std::size_t kLeds = 3;
    const std::vector<uint32_t> zoneSizes = {2, 1};
    std::vector<uint32_t> colours;
    uint32_t zone = 0;
    uint32_t led = 0;
    uint32_t colour = 0;
    uint32_t value = 0;
    Mode mode;
    struct Case {
        const char* name;
        bool accepted;
    };
    // A version-3 mode block that parses: name, value, flags, nine zero fields from speed min to
    // direction, the per-LED colour mode and no colours. Each mode variant below breaks it in one
    // way.
    const Bytes goodMode =
        Cat({Str("Direct"), U32(0), U32(kModeHasPerLedColour), U32(0), U32(0), U32(0), U32(0),
             U32(0), U32(0), U32(0), U32(0), U32(0), U32(kColourPerLed), U16(0)});
    // Every parse runs while the array is built; the loop then only checks that none was accepted,
    // naming any that was.
    const Case cases[] = {
        {"more colours than LEDs",
         ParseUpdateLeds(Sized(Colours({1, 2, 3, 4}), true), kLeds, colours)},
        {"size field off by one", ParseUpdateLeds(Cat({U32(11), Colours({1})}), kLeds, colours)},
        {"size field far too large",
         ParseUpdateLeds(Cat({U32(9999), Colours({1})}), kLeds, colours)},
        {"count over the bytes given",
         ParseUpdateLeds(Sized(Cat({U16(3), U32(1)}), true), kLeds, colours)},
        {"bytes after the colours",
         ParseUpdateLeds(Sized(Cat({Colours({1}), {0}}), true), kLeds, colours)},
        {"no size field", ParseUpdateLeds({1, 0}, kLeds, colours)},
        {"zone out of range",
         ParseUpdateZoneLeds(Sized(Cat({U32(2), Colours({1})}), true), zoneSizes, zone, colours)},
        {"zone index near 4 G",
         ParseUpdateZoneLeds(Sized(Cat({U32(0xFFFFFFFF), Colours({1})}), true), zoneSizes, zone,
                             colours)},
        {"more colours than the zone",
         ParseUpdateZoneLeds(Sized(Cat({U32(1), Colours({1, 2})}), true), zoneSizes, zone,
                             colours)},
        {"single LED out of range",
         ParseUpdateSingleLed(Cat({U32(3), U32(0)}), kLeds, led, colour)},
        {"single LED negative",
         ParseUpdateSingleLed(Cat({U32(0xFFFFFFFF), U32(0)}), kLeds, led, colour)},
        {"single LED short", ParseUpdateSingleLed(U32(0), kLeds, led, colour)},
        {"mode index out of range",
         ParseUpdateMode(Sized(Cat({U32(3), goodMode}), true), 3, 3, value, mode)},
        {"mode name without its NUL",
         ParseUpdateMode(Sized(Cat({U32(0), U16(3), {'a', 'b', 'c'}, goodMode}), true), 3, 3, value,
                         mode)},
        {"mode name longer than the payload",
         ParseUpdateMode(Sized(Cat({U32(0), U16(500), {'a', 0}}), true), 3, 3, value, mode)},
        {"mode cut short",
         ParseUpdateMode(Sized(Cat({U32(0), Bytes(goodMode.begin(), goodMode.end() - 3)}), true), 3,
                         3, value, mode)},
        {"protocol version short", ParseProtocolVersion({1, 0}, value)},
        {"protocol version long", ParseProtocolVersion(Cat({U32(1), {0}}), value)},
        {"data request of two bytes", ParseDataRequest({1, 0}, value)},
        {"client name over the cap", CheckShape(kSetClientName, Bytes(kMaxStringLength + 1, 'a'))},
        {"resize zone short", CheckShape(kResizeZone, U32(0))},
        {"clear segments long", CheckShape(kClearSegments, Cat({U32(0), U32(0)}))},
        {"add segment with a wrong size", CheckShape(kAddSegment, Cat({U32(40), U32(0)}))},
    };
    // As an example, Colours({1}) is 6 bytes, so a valid size field is 10 or 6, and 11 fits
    // neither. Zone 2 lies past the two zones, and 0xFFFFFFFF must not wrap into range.
    for (const Case& c : cases) {
        EXPECT_FALSE(c.accepted) << c.name;
    }
}

// A controller small enough to write out by hand: one mode, one matrix zone
// of two cells, one LED.
Controller Tiny() {
    // Every string is one letter, so each adds four bytes to the encoded blocks.
    Controller c;
    c.type = kTypeKeyboard;
    c.name = "K";
    c.vendor = "V";
    c.description = "D";
    c.version = "1";
    c.serial = "S";
    c.location = "L";
    c.activeMode = 0;
    Mode direct;
    direct.name = "Direct";
    direct.flags = kModeHasPerLedColour;
    direct.colourMode = kColourPerLed;
    c.modes = {direct};
    Zone zone;
    zone.name = "Z";
    zone.type = kZoneMatrix;
    zone.ledCount = 1;
    zone.matrixHeight = 1;
    zone.matrixWidth = 2;
    // Two cells for one LED: the first holds LED 0 and kNoLed leaves the second empty, matching
    // width 2 times height 1.
    zone.matrix = {0, kNoLed};
    c.zones = {zone};
    c.leds = {{"A", 4}};
    c.colours = {0x0000FF};
    return c;
}

TEST(SdkProtocolTest, EncodesControllerOfVersionFive) {
    // 165 bytes, the size field included. Its own 4 and the type's 4, six strings 24, mode count
    // and active mode 6, the mode 59, the zone list 46, LEDs 10, colours 6, then alternate names
    // and flags 6.
    const Bytes expected = Cat({
        U32(165),            // data size: the whole block
        U32(kTypeKeyboard),  // type
        Str("K"),
        Str("V"),  // name, vendor (1+)
        Str("D"),
        Str("1"),
        Str("S"),
        Str("L"),  // description, version, serial, location
        U16(1),
        U32(0),  // modes, active mode
        Str("Direct"),
        U32(0),
        U32(kModeHasPerLedColour),  // name, value, flags
        U32(0),
        U32(0),
        U32(0),
        U32(0),  // speed min/max, brightness min/max (3+)
        U32(0),
        U32(0),
        U32(0),
        U32(0),  // colours min/max, speed, brightness (3+)
        U32(0),
        U32(kColourPerLed),
        U16(0),  // direction, colour mode, no colours
        U16(1),  // zones
        Str("Z"),
        U32(kZoneMatrix),
        U32(1),
        U32(1),
        U32(1),  // name, type, LEDs min/max/count
        U16(16),
        U32(1),
        U32(2),
        U32(0),
        U32(kNoLed),  // matrix: size, height, width, cells
        U16(0),
        U32(0),  // segments (4+), zone flags (5+)
        U16(1),
        Str("A"),
        U32(4),  // LEDs
        U16(1),
        U32(0x0000FF),  // colours
        U16(0),
        U32(0),  // alternate names, flags (5+)
    });
    EXPECT_EQ(EncodeController(Tiny(), 5), expected);
    // A client of a later version gets what this server speaks.
    EXPECT_EQ(EncodeController(Tiny(), 6), expected);
}

TEST(SdkProtocolTest, EncodesControllerOfVersionZero) {
    // 137 is version 5's 165 less 4 for the vendor, 12 for the brightness fields, 2 for the
    // segment count and 10 for zone flags, alternate names and controller flags.
    const Bytes expected = Cat({
        U32(137),
        U32(kTypeKeyboard),
        Str("K"),  // no vendor before 1
        Str("D"),
        Str("1"),
        Str("S"),
        Str("L"),
        U16(1),
        U32(0),
        Str("Direct"),
        U32(0),
        U32(kModeHasPerLedColour),
        U32(0),
        U32(0),  // no brightness
        U32(0),
        U32(0),
        U32(0),
        U32(0),
        U32(kColourPerLed),
        U16(0),
        U16(1),
        Str("Z"),
        U32(kZoneMatrix),
        U32(1),
        U32(1),
        U32(1),
        U16(16),
        U32(1),
        U32(2),
        U32(0),
        U32(kNoLed),  // no segments, no flags
        U16(1),
        Str("A"),
        U32(4),
        U16(1),
        U32(0x0000FF),  // no alternate names
    });
    EXPECT_EQ(EncodeController(Tiny(), 0), expected);
}

TEST(SdkProtocolTest, ControllerSizeFieldFollowsEachVersion) {
    // Each version adds its fields: the vendor adds 4 at 1, nothing changes at 2, brightness adds
    // 12 at 3, the segment count 2 at 4, and zone flags, alternate names and flags 10 at 5.
    const uint32_t sizes[] = {137, 141, 141, 153, 155, 165};
    for (uint32_t version = 0; version <= 5; ++version) {
        const Bytes block = EncodeController(Tiny(), version);
        EXPECT_EQ(block.size(), sizes[version]) << version;
        // The leading size field equals the whole block, itself included.
        EXPECT_EQ(Bytes(block.begin(), block.begin() + 4), U32(sizes[version])) << version;
    }
    // A zone that is not a matrix carries no map, whatever it holds.
    Controller linear = Tiny();
    // 165 less the 16 bytes of height, width and cells is 149, so the two-byte map size is still
    // written.
    linear.zones[0].type = kZoneLinear;
    EXPECT_EQ(EncodeController(linear, 5).size(), 165u - 16u);
}

TEST(SdkProtocolTest, EncodesEmptyListsAndNumbers) {
    // An empty list is a size field of 6, counting itself and the count, followed by a count of 0.
    EXPECT_EQ(EncodeEmptyList(), Cat({U32(6), U16(0)}));
    EXPECT_EQ(EncodeU32(0x01020304), (Bytes{4, 3, 2, 1}));
}

}  // namespace
