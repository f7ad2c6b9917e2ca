// The library's exports as the program sees them: the built libosConfLib.so
// loaded with dlopen, on the simulated headset. Result codes, descriptors,
// reply forms and buffer bounds.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <variant>

#include "SimulatedLibraryFixture.h"

namespace {

using namespace osconf_test;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

using OsConfExportsTest = SimulatedLibraryTest;

// A property call with full control over the buffers.
int32_t Raw(const OsConfLibrary& lib, const ConfDevice& device, const ConfChar* name, void** value,
            uint32_t valueSize, int32_t direction, void** parameter = nullptr,
            uint32_t parameterSize = 0) {
    // Reorders the arguments into the export's order, with the parameter block before the
    // direction. The defaults pass no parameter block and a parameter size of 0.
    return lib.propertyControl(device, name, value, valueSize, parameter, parameterSize, direction);
}

// Count(0) and Count(1) are the two device classes. O is the non-headset playback device and A and
// B are the headset's two descriptors. Their second words differ (7, 1, 2) while their fourth
// words are all 1.
TEST_F(OsConfExportsTest, ListsTwoPlaybackDevicesWithTheHeadsetSecondAndOneCaptureDevice) {
    ASSERT_EQ(lib.Count(0), 2u);
    ASSERT_EQ(lib.Count(1), 1u);
    EXPECT_EQ(O.words[1], 7u);
    EXPECT_EQ(O.words[3], 1u);
    EXPECT_EQ(A.words[1], 1u);
    EXPECT_EQ(A.words[3], 1u);
    EXPECT_EQ(B.words[1], 2u);
    EXPECT_EQ(B.words[3], 1u);
    // The other playback device is no headset: too few features, no equaliser.
    EXPECT_EQ(calls.ReadWide(O, "GetSupportFeature"), "Volume,Mute");
    std::string text;
    // On O the equaliser is kConfUnsupported, meaning the property does not exist there; on the
    // headset it would read kConfNoValue before any write.
    EXPECT_EQ(calls.Read(O, "EQ_Slider1", text, false), kConfUnsupported);
}

// After unInit every export answers kConfNotInitialised. That includes a second unInit, so
// uninitialising twice is reported as an error rather than ignored.
TEST_F(OsConfExportsTest, EveryExportRefusesCallsBeforeInitialisation) {
    ASSERT_EQ(lib.unInit(), kConfSuccess);
    uint32_t count = 0;
    ConfDevice device{};
    std::string text;
    const struct {
        const char* name;
        std::function<int32_t()> call;
    } rows[] = {
        {"ConfLibUnInit", [&] { return lib.unInit(); }},
        {"CreateDeviceList", [&] { return lib.createDeviceList(); }},
        {"GetDeviceCount", [&] { return lib.getDeviceCount(0, &count); }},
        {"GetDeviceById", [&] { return lib.getDeviceById(0, 0, &device); }},
        {"PropertyControl", [&] { return calls.Read(A, "GetMaxVol", text, true); }},
        {"RegisterCallbackFunction", [&] { return lib.registerCallback(nullptr, nullptr); }},
        {"ShowAsioPanel", [&] { return lib.showAsioPanel(); }},
        {"PlayTestSound", [&] { return lib.playTestSound(A); }},
        {"StopTestSound", [&] { return lib.stopTestSound(A); }},
        {"CloseTestSound", [&] { return lib.closeTestSound(A); }},
    };
    // The row name goes into the failure message, so a failure names the export that misbehaved.
    for (const auto& row : rows) {
        EXPECT_EQ(row.call(), kConfNotInitialised) << row.name;
    }
}

// Descriptors are checked against the current device list. before was taken from the fixture's
// list and is stale once CreateDeviceList runs again. fresh is class 0, index 1, the headset's
// playback device. Each altered copy changes one word and must be rejected as kConfBadDevice.
TEST_F(OsConfExportsTest, ChecksDescriptorsAndArguments) {
    const ConfDevice before = A;
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    const ConfDevice fresh = lib.Device(0, 1);
    ConfDevice otherIndex = fresh;
    otherIndex.words[0] += 5;
    ConfDevice otherType = fresh;
    otherType.words[1] = 7;
    ConfDevice forged = fresh;
    forged.words[0] = 1;

    uint8_t buffer[64] = {};
    void* value = buffer;
    void* noBuffer = nullptr;
    const auto name = Wide("GetMaxVol");
    // 64 units plus a terminator puts the terminator outside the first 64 units, which is
    // kConfOutOfRange. longestName has 63 units plus a terminator, so it fits, passes the name
    // check and only fails as an unknown name with kConfUnsupported.
    std::vector<ConfChar> longName(64, 'x');  // no terminator within 64 units
    longName.push_back(0);
    std::vector<ConfChar> longestName(63, 'x');
    longestName.push_back(0);
    // The non-ASCII unit does not make the call fail as malformed: the name is simply not found.
    const auto accented = std::vector<ConfChar>{'E', 'Q', 0x00E9, 0};
    uint32_t count = 0;
    ConfDevice device{};

    // The expected codes give an order of checks: a bad descriptor gives kConfBadDevice, malformed
    // arguments give kConfOutOfRange, and only well-formed calls reach property lookup and
    // kConfUnsupported.
    const struct {
        const char* name;
        std::function<int32_t()> call;
        int32_t expected;
    } rows[] = {
        {"zero descriptor", [&] { return Raw(lib, ConfDevice{}, name.data(), &value, 64, 0); },
         kConfBadDevice},
        {"descriptor from before CreateDeviceList",
         [&] { return Raw(lib, before, name.data(), &value, 64, 0); }, kConfBadDevice},
        {"index beyond the list", [&] { return Raw(lib, otherIndex, name.data(), &value, 64, 0); },
         kConfBadDevice},
        {"type changed", [&] { return Raw(lib, otherType, name.data(), &value, 64, 0); },
         kConfBadDevice},
        {"forged first word", [&] { return Raw(lib, forged, name.data(), &value, 64, 0); },
         kConfBadDevice},
        {"test sound on a stale descriptor", [&] { return lib.playTestSound(before); },
         kConfBadDevice},
        {"the fresh descriptor", [&] { return Raw(lib, fresh, name.data(), &value, 64, 0); },
         kConfSuccess},

        {"count of class 2", [&] { return lib.getDeviceCount(2, &count); }, kConfOutOfRange},
        {"count of class -1", [&] { return lib.getDeviceCount(-1, &count); }, kConfOutOfRange},
        {"count into null", [&] { return lib.getDeviceCount(0, nullptr); }, kConfOutOfRange},
        {"device index 2 of class 0", [&] { return lib.getDeviceById(0, 2, &device); },
         kConfOutOfRange},
        {"device index 1 of class 1", [&] { return lib.getDeviceById(1, 1, &device); },
         kConfOutOfRange},
        {"device of class 2", [&] { return lib.getDeviceById(2, 0, &device); }, kConfOutOfRange},
        {"device into null", [&] { return lib.getDeviceById(0, 0, nullptr); }, kConfOutOfRange},
        {"null name", [&] { return Raw(lib, fresh, nullptr, &value, 64, 0); }, kConfOutOfRange},
        {"name without terminator in 64 units",
         [&] { return Raw(lib, fresh, longName.data(), &value, 64, 0); }, kConfOutOfRange},
        {"unknown name of 63 units",
         [&] { return Raw(lib, fresh, longestName.data(), &value, 64, 0); }, kConfUnsupported},
        {"name beyond ASCII", [&] { return Raw(lib, fresh, accented.data(), &value, 64, 0); },
         kConfUnsupported},
        {"null value reference", [&] { return Raw(lib, fresh, name.data(), nullptr, 64, 0); },
         kConfOutOfRange},
        {"null value buffer", [&] { return Raw(lib, fresh, name.data(), &noBuffer, 64, 0); },
         kConfOutOfRange},
        {"direction 2", [&] { return Raw(lib, fresh, name.data(), &value, 64, 2); },
         kConfOutOfRange},
        {"direction -1", [&] { return Raw(lib, fresh, name.data(), &value, 64, -1); },
         kConfOutOfRange},
        {"parameter size without parameter",
         [&] { return Raw(lib, fresh, name.data(), &value, 64, 0, nullptr, 4); }, kConfOutOfRange},
        {"write of 3 bytes",
         [&] { return Raw(lib, fresh, Wide("EQ_Slider1").data(), &value, 3, 1); }, kConfOutOfRange},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.call(), row.expected) << row.name;
    }
}

// The variant picks the C++ type for each written value, and std::visit then instantiates
// ConfCalls::Write for int32_t or float, so the value buffer starts with the bytes of that type.
// Written rows give inclusive ranges: EQ sliders -20..20, MagicVoice_Selection 0..3, mutes 0..1,
// scalars 0.0..1.0, with NaN refused.
TEST_F(OsConfExportsTest, PropertiesAnswerOnTheirDeviceWithinTheirRanges) {
    using Value = std::variant<int32_t, float>;
    const struct {
        const char* device;
        const char* name;
        int direction;
        Value value;
        std::vector<int32_t> parameters;
        int32_t expected;
    } rows[] = {
        // Effects have no value until written; volumes have one from the start.
        {"A", "Enable_EQ_GFX", 0, 0, {}, kConfNoValue},
        {"A", "EQ_Slider5", 0, 0, {}, kConfNoValue},
        {"A", "Enable_RFX_GFX", 0, 0, {}, kConfNoValue},
        {"A", "RFX_ENVIRONMENT", 0, 0, {}, kConfNoValue},
        {"A", "RFX_ROOMSIZE", 0, 0, {}, kConfNoValue},
        {"A", "VirtualSurroundEffectControl", 0, 0, {4, -1, 0}, kConfNoValue},
        {"A", "XearSurrHP_Mode", 0, 0, {}, kConfNoValue},
        {"B", "Enable_MAGICVOICE", 0, 0, {}, kConfNoValue},
        {"B", "MagicVoice_Selection", 0, 0, {}, kConfNoValue},
        {"B", "Enable_MICECHO", 0, 0, {}, kConfNoValue},
        {"B", "Enable_ENC_LFX", 0, 0, {0}, kConfNoValue},
        {"B", "ENC_SELFCALIB", 0, 0, {}, kConfNoValue},
        {"B", "AAMuteControl", 0, 0, {}, kConfSuccess},
        {"A", "VolumeScalarControl", 0, 0, {-1}, kConfSuccess},
        // Ranges of written values.
        {"A", "EQ_Slider1", 1, 20, {}, kConfSuccess},
        {"A", "EQ_Slider1", 1, 21, {}, kConfOutOfRange},
        {"A", "EQ_Slider10", 1, -20, {}, kConfSuccess},
        {"A", "EQ_Slider10", 1, -21, {}, kConfOutOfRange},
        {"B", "MagicVoice_Selection", 1, 3, {}, kConfSuccess},
        {"B", "MagicVoice_Selection", 1, 4, {}, kConfOutOfRange},
        {"A", "MuteControl", 1, 2, {}, kConfOutOfRange},
        {"B", "AAMuteControl", 1, -1, {}, kConfOutOfRange},
        {"B", "VolumeScalarControl", 1, 1.0f, {-1}, kConfSuccess},
        {"B", "VolumeScalarControl", 1, 1.5f, {-1}, kConfOutOfRange},
        {"A", "VolumeScalarControl", 1, -0.01f, {}, kConfOutOfRange},
        {"B", "AAVolumeScalarControl", 1, std::nanf(""), {0}, kConfOutOfRange},
        // Writes on first use, with the program's parameters.
        {"B", "VolumeControl", 1, 0, {-1}, kConfSuccess},
        {"A", "VolumeControl", 1, 0, {-1}, kConfSuccess},
        {"B", "AAVolumeControl", 1, 0, {1}, kConfSuccess},
        {"A", "VirtualSurroundEffectControl", 1, 0, {4, -1, 0}, kConfSuccess},
        {"B", "Enable_ENC_LFX", 1, 0, {0}, kConfSuccess},
        // Properties of the other device, unknown ones, read-only ones.
        {"A", "AAVolumeControl", 0, 0, {}, kConfUnsupported},
        {"A", "Enable_MAGICVOICE", 0, 0, {}, kConfUnsupported},
        {"B", "EQ_Slider1", 0, 0, {}, kConfUnsupported},
        {"B", "XearSurrHP_Enable", 1, 0, {}, kConfUnsupported},
        {"A", "Bass", 0, 0, {}, kConfUnsupported},
        {"A", "GetMaxVol", 1, 0, {}, kConfUnsupported},
        {"B", "GetSupportFeature", 1, 0, {}, kConfUnsupported},
        {"O", "VolumeControl", 0, 0, {}, kConfUnsupported},
    };
    for (const auto& row : rows) {
        // Only the first letter of the row's device is looked at.
        const ConfDevice& device = row.device[0] == 'A' ? A : row.device[0] == 'B' ? B : O;
        int32_t result = 0;
        // Reads are built by hand because ConfCalls::Read always passes no parameter block, and
        // several properties here are read with parameters.
        if (row.direction == 0) {
            // A mutable copy gives a non-const data() for the void* parameter, and it lives until
            // the call returns. The parameter size is in bytes, 4 per int32_t.
            std::vector<int32_t> parameters = row.parameters;
            void* parameter = parameters.empty() ? nullptr : parameters.data();
            uint8_t buffer[1024] = {};
            void* value = buffer;
            result = Raw(lib, device, Wide(row.name).data(), &value, sizeof buffer, kConfRead,
                         parameters.empty() ? nullptr : &parameter,
                         static_cast<uint32_t>(parameters.size() * 4));
        } else {
            // Writes go through ConfCalls::Write, which copies the number into a zeroed 1024-byte
            // buffer and passes a parameter block only when the row has parameters.
            result = std::visit(
                [&](auto number) { return calls.Write(device, row.name, number, row.parameters); },
                row.value);
        }
        EXPECT_EQ(result, row.expected)
            << row.device << " " << row.name << (row.direction ? " write" : " read");
    }
}

// Each property replies in its form: single-byte text for the volumes,
// UTF-16 for the rest; the bytes after the terminator stay untouched.
TEST_F(OsConfExportsTest, RepliesInEachPropertysTextForm) {
    // Narrow rows expect one byte per character. Wide rows expect each character followed by a
    // zero byte, which is little-endian UTF-16 for ASCII. B's VolumeControl of 9.00 is -12 + 0.5 x
    // 42, with B's scalar at its starting 0.50.
    const struct {
        const char* device;
        const char* name;
        bool narrow;
        const char* text;
    } rows[] = {
        {"A", "GetMaxVol", true, "0.00"},
        {"A", "GetMinVol", true, "-46.50"},
        {"A", "GetVolStep", true, "0.50"},
        {"A", "VolumeScalarControl", true, "0.50"},
        {"A", "VolumeControl", true, "-23.00"},  // -46.50 + 0.5 x 46.50 on 0.50 steps
        {"A", "MuteControl", false, "0"},
        {"B", "GetMaxVol", true, "30.00"},
        {"B", "GetMinVol", true, "-12.00"},
        {"B", "VolumeControl", true, "9.00"},
        {"B", "GetAAMaxVol", true, "12.00"},
        {"B", "GetAAMinVol", true, "-34.50"},
        {"B", "GetAAVolStep", true, "0.50"},
        {"B", "AAVolumeScalarControl", true, "0.25"},
        {"B", "AAVolumeControl", true, "-23.00"},  // 11.625 dB up rounds to 11.50
        {"B", "AAMuteControl", false, "0"},
        {"A", "GetSupportFeature", false,
         "Volume,Mute,MicVolume,MicMute,MicMonitor,EQ,Surround,Reverb,NoiseCancel,MagicVoice"},
        {"B", "GetSupportFeature", false,
         "Volume,Mute,MicVolume,MicMute,MicMonitor,EQ,Surround,Reverb,NoiseCancel,MagicVoice"},
    };
    for (const auto& row : rows) {
        // The buffer is prefilled with 0xAB so that any byte the library did not write is
        // recognisable.
        std::vector<uint8_t> buffer(1024, 0xAB);
        void* value = buffer.data();
        const ConfDevice& device = row.device[0] == 'A' ? A : B;
        ASSERT_EQ(Raw(lib, device, Wide(row.name).data(), &value, 1024, kConfRead), kConfSuccess)
            << row.name;
        std::vector<uint8_t> expected;
        // The terminator is appended as well before the loop stops, so expected holds the whole
        // terminated reply.
        for (const char* c = row.text;; ++c) {
            expected.push_back(static_cast<uint8_t>(*c));
            if (!row.narrow) {
                expected.push_back(0);
            }
            if (*c == 0) {
                break;
            }
        }
        // One 0xAB after the terminator checks that the byte right after the reply was left alone.
        expected.push_back(0xAB);
        // Only the expected prefix is compared, since the rest of the buffer is not part of the
        // check.
        EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + expected.size()), expected)
            << row.device << " " << row.name;
    }
}

// Each write must show up only on its own property and device. B's mute stays 0 after A's is set
// to 1, and the AA values are separate from the main volume.
TEST_F(OsConfExportsTest, WrittenValuesReadBackOnTheirOwnChannel) {
    ASSERT_EQ(calls.Write(B, "VolumeScalarControl", 0.55f, {-1}), kConfSuccess);
    ASSERT_EQ(calls.Write(B, "AAVolumeScalarControl", 0.8f, {0}), kConfSuccess);
    ASSERT_EQ(calls.Write(A, "VolumeScalarControl", 1.0f), kConfSuccess);
    ASSERT_EQ(calls.Write(A, "MuteControl", 1), kConfSuccess);
    ASSERT_EQ(calls.Write(B, "AAMuteControl", 1), kConfSuccess);
    ASSERT_EQ(calls.Write(A, "EQ_Slider3", -7), kConfSuccess);
    ASSERT_EQ(calls.Write(B, "MagicVoice_Selection", 2), kConfSuccess);
    // The integer write on first use leaves the level alone.
    ASSERT_EQ(calls.Write(B, "VolumeControl", 0, {-1}), kConfSuccess);

    // AAVolumeControl 2.50 comes from -34.50 + 0.8 x 46.50 = 2.70, which sits on 0.50 steps at
    // 2.50. A's VolumeControl 0.00 is -46.50 + 1.0 x 46.50.
    const struct {
        const ConfDevice& device;
        const char* name;
        bool narrow;
        const char* text;
    } rows[] = {
        {B, "VolumeScalarControl", true, "0.55"},
        {B, "VolumeControl", true, "11.00"},  // -12 + 0.55 x 42 = 11.10, on 0.50 steps
        {B, "AAVolumeScalarControl", true, "0.80"},
        {B, "AAVolumeControl", true, "2.50"},
        {A, "VolumeScalarControl", true, "1.00"},
        {A, "VolumeControl", true, "0.00"},
        {A, "MuteControl", false, "1"},
        {B, "MuteControl", false, "0"},
        {B, "AAMuteControl", false, "1"},
        {A, "EQ_Slider3", false, "-7"},
        {B, "MagicVoice_Selection", false, "2"},
    };
    for (const auto& row : rows) {
        std::string text;
        EXPECT_EQ(calls.Read(row.device, row.name, text, row.narrow), kConfSuccess) << row.name;
        EXPECT_EQ(text, row.text) << row.name;
    }
    // Sim asks the simulated headset itself, so these check that the writes reached the device's
    // state and not only the library's replies.
    EXPECT_EQ(lib.Sim("get EQ_Slider3"), "-7");
    EXPECT_EQ(lib.Sim("get B MuteControl"), "0");
}

// A buffer too small for the reply gets the longest terminated prefix that
// fits and kConfOutOfRange; nothing lands beyond valueSize.
TEST_F(OsConfExportsTest, ShortBuffersGetATruncatedReplyAndNothingBeyond) {
    // A reply needs its terminator to count as fitting. "-46.50" needs 7 bytes, and a wide "0"
    // needs 4. A wide reply is cut to whole 2-byte units, so 3 bytes hold only the terminator, and
    // 1 byte holds nothing at all. "Vol" plus its terminator takes 8 of the 9 bytes.
    const struct {
        const char* name;
        uint32_t size;
        std::vector<uint8_t> bytes;
        int32_t expected;
    } rows[] = {
        {"GetMinVol", 7, {'-', '4', '6', '.', '5', '0', 0}, kConfSuccess},
        {"GetMinVol", 6, {'-', '4', '6', '.', '5', 0}, kConfOutOfRange},
        {"GetMinVol", 1, {0}, kConfOutOfRange},
        {"GetMinVol", 0, {}, kConfOutOfRange},
        {"MuteControl", 4, {'0', 0, 0, 0}, kConfSuccess},
        {"MuteControl", 3, {0, 0, 0xAB}, kConfOutOfRange},
        {"MuteControl", 1, {0xAB}, kConfOutOfRange},
        {"GetSupportFeature", 9, {'V', 0, 'o', 0, 'l', 0, 0, 0, 0xAB}, kConfOutOfRange},
    };
    for (const auto& row : rows) {
        // The 32-byte buffer is larger than any tested size, so writes past valueSize would show
        // up as changed 0xAB bytes.
        std::vector<uint8_t> buffer(32, 0xAB);
        void* value = buffer.data();
        EXPECT_EQ(Raw(lib, A, Wide(row.name).data(), &value, row.size, kConfRead), row.expected)
            << row.name << " in " << row.size;
        std::vector<uint8_t> expected = row.bytes;
        // Padding with 0xAB makes the comparison cover the whole buffer, including everything past
        // valueSize.
        expected.resize(buffer.size(), 0xAB);
        EXPECT_EQ(buffer, expected) << row.name << " in " << row.size;
    }
}

// Decimal numbers are written with a point whatever the process's locale.
TEST_F(OsConfExportsTest, NumbersIgnoreTheProcessLocale) {
    TempFolder locales;
    // LOCPATH is set only when localedef succeeds, so the second setlocale can find the locale
    // that was just built.
    std::optional<ScopedEnv> localePath;
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        // Build the German locale where none is installed.
        const std::string command = "localedef -i de_DE -f UTF-8 '" +
                                    (locales.Path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            localePath.emplace("LOCPATH", locales.Path().string());
        }
    }
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale here and none could be built";
    }
    char formatted[16];
    // The comma shows the process locale really affects printf-style formatting before the
    // library's output is checked against it.
    std::snprintf(formatted, sizeof formatted, "%.2f", 0.5);
    EXPECT_STREQ(formatted, "0,50") << "the locale is in effect";

    EXPECT_EQ(calls.ReadNarrow(A, "GetMinVol"), "-46.50");
    ASSERT_EQ(calls.Write(B, "VolumeScalarControl", 0.55f, {-1}), kConfSuccess);
    EXPECT_EQ(calls.ReadNarrow(B, "VolumeScalarControl"), "0.55");
    // The simulator's log records the written value with a point as well.
    EXPECT_NE(lib.Sim("log").find("write B VolumeScalarControl=0.55\n"), std::string::npos);
    // Changes the simulated headset's maximum, so the library must format a value it did not
    // produce itself: 24.5 reads back as 24.50.
    EXPECT_EQ(lib.Sim("set B GetMaxVol 24.5"), "ok");
    EXPECT_EQ(calls.ReadNarrow(B, "GetMaxVol"), "24.50");
    // Puts the process back in the C locale so later tests format numbers as before.
    std::setlocale(LC_ALL, "C");
}

// A second init without unInit succeeds and invalidates the old descriptors (A now gives
// kConfBadDevice). The headset's written values remain: EQ_Slider1 still reads 5 through a
// descriptor from the new list.
TEST_F(OsConfExportsTest, ReinitialisingKeepsTheHeadsetsStateAndRetiresDescriptors) {
    ASSERT_EQ(calls.Write(A, "EQ_Slider1", 5), kConfSuccess);
    ASSERT_EQ(lib.init(), kConfSuccess);
    std::string text;
    EXPECT_EQ(calls.Read(A, "EQ_Slider1", text, false), kConfBadDevice);
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    EXPECT_EQ(calls.ReadWide(lib.Device(0, 1), "EQ_Slider1"), "5");
}

TEST_F(OsConfExportsTest, TheRegisteredCallbackHearsOfEachNewDeviceList) {
    struct Heard {
        int calls = 0;
        int32_t event = 0;
    } heard;
    // A lambda with no captures converts to the ConfCallback function pointer. The state it
    // updates arrives through the context pointer given at registration.
    const ConfCallback callback = [](void* context, int32_t event) {
        auto* h = static_cast<Heard*>(context);
        ++h->calls;
        h->event = event;
    };
    // Each CreateDeviceList calls the callback once with event 1. Registering null afterwards
    // stops the calls, so the count stays at 1.
    ASSERT_EQ(lib.registerCallback(callback, &heard), kConfSuccess);
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    EXPECT_EQ(heard.calls, 1);
    EXPECT_EQ(heard.event, 1);
    ASSERT_EQ(lib.registerCallback(nullptr, nullptr), kConfSuccess);
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    EXPECT_EQ(heard.calls, 1);
}

// The program's audio initialisation: every property is read and, where the
// read fails, written with 0 on its device; afterwards each has a value.
TEST_F(OsConfExportsTest, EveryPropertyTheProgramInitialisesTakesItsFirstValue) {
    const struct {
        const ConfDevice& device;
        const char* name;
        std::vector<int32_t> parameters;
    } rows[] = {
        {A, "XearSurrHP_Enable", {}},
        {A, "XearSurrHP_Room", {}},
        {A, "XearSurrHP_Mode", {}},
        {A, "VirtualSurroundEffectControl", {4, -1, 0}},
        {B, "Enable_ENC_LFX", {0}},
        {B, "ENC_SELFCALIB", {}},
        {B, "VolumeControl", {-1}},
        {A, "Enable_EQ_GFX", {}},
        {A, "EQ_Slider1", {}},
        {A, "EQ_Slider2", {}},
        {A, "EQ_Slider3", {}},
        {A, "EQ_Slider4", {}},
        {A, "EQ_Slider5", {}},
        {A, "EQ_Slider6", {}},
        {A, "EQ_Slider7", {}},
        {A, "EQ_Slider8", {}},
        {A, "EQ_Slider9", {}},
        {A, "EQ_Slider10", {}},
        {A, "Enable_RFX_GFX", {}},
        {A, "RFX_ENVIRONMENT", {}},
        {A, "RFX_ROOMSIZE", {}},
        {B, "MuteControl", {}},
        {B, "VolumeScalarControl", {-1}},
        {B, "AAVolumeControl", {0}},
        {B, "AAMuteControl", {}},
        {B, "AAVolumeScalarControl", {0}},
        {B, "Enable_MAGICVOICE", {}},
        {B, "MagicVoice_Selection", {}},
        {B, "Enable_MICECHO", {}},
    };
    // Mirrors the program's pattern of read, then write 0 on failure, then read again. Volumes
    // already have values, so their reads succeed, they are never written, and B's scalar keeps
    // 0.50.
    for (const auto& row : rows) {
        std::string text;
        if (calls.Read(row.device, row.name, text, false) != kConfSuccess) {
            EXPECT_EQ(calls.Write(row.device, row.name, 0, row.parameters), kConfSuccess)
                << row.name;
        }
        EXPECT_EQ(calls.Read(row.device, row.name, text, false), kConfSuccess) << row.name;
    }
    EXPECT_EQ(calls.ReadWide(A, "EQ_Slider10"), "0");
    EXPECT_EQ(calls.ReadWide(B, "MagicVoice_Selection"), "0");
    EXPECT_EQ(calls.ReadNarrow(B, "VolumeScalarControl"), "0.50") << "volumes keep theirs";
}

// These exports are refused with kConfUnsupported on either headset descriptor.
TEST_F(OsConfExportsTest, TestSoundsAndTheAsioPanelAreNotOffered) {
    EXPECT_EQ(lib.showAsioPanel(), kConfUnsupported);
    EXPECT_EQ(lib.playTestSound(A), kConfUnsupported);
    EXPECT_EQ(lib.stopTestSound(A), kConfUnsupported);
    EXPECT_EQ(lib.closeTestSound(B), kConfUnsupported);
}

}  // namespace
