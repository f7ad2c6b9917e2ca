// The ALSA backend behind the library's calls: the headset's card found by
// its USB identity in a folder shaped like /proc/asound, and the properties
// mapped onto the card's mixer controls (a fake mixer here; a real headset's
// card where one is plugged in).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <variant>

#include "ConfCalls.h"
#include "FakeMixer.h"
#include "osconf/AlsaBackend.h"
#include "osconf/AlsaMixer.h"
#include "osconf/ConfLibrary.h"
#include "osconf/UsbCardFinder.h"
#include "support/TempFolder.h"

namespace {

using namespace osconf_test;
using osconf::MixerDirection;
using testing_support::TempFolder;

constexpr auto kPlayback = MixerDirection::kPlayback;
constexpr auto kCapture = MixerDirection::kCapture;

// A USB headset's mixer: speaker "PCM" -46.50..0 dB in 0.50 steps, microphone
// "Mic" capture -12..30 dB, monitoring "Mic" playback -34.50..12 dB in 1.50
// steps; and "Master" and "Capture", which the headset's own controls hide.
std::map<std::pair<std::string, MixerDirection>, FakeElement> HeadsetElements() {
    // The rows below show the monitoring control's switch starting off, until AAMuteControl 0
    // turns it on. Every other element starts with its switch on.
    return {
        {{"PCM", kPlayback}, {0, 93, -46.5, 0.0, 93, true, true}},
        {{"Master", kPlayback}, {0, 100, -60.0, 0.0, 50, true, true}},
        {{"Mic", kCapture}, {0, 84, -12.0, 30.0, 42, true, true}},
        {{"Capture", kCapture}, {0, 64, -20.0, 20.0, 10, true, true}},
        {{"Mic", kPlayback}, {0, 31, -34.5, 12.0, 0, true, false}},
    };
}

class AlsaBackendTest : public ::testing::Test {
protected:
    // Each test starts from the full headset mixer; the tests change single elements after this
    // and before Start.
    void SetUp() override { m_mixer->elements = HeadsetElements(); }

    // Makes card<number> with a usbid file ending in a newline, the shape UsbCardFinder reads.
    // Calling it again for the same card only rewrites the file.
    void AddCard(int number, const std::string& usbid) {
        std::filesystem::create_directories(m_cards / ("card" + std::to_string(number)));
        m_cards.Write("card" + std::to_string(number) + "/usbid", usbid + "\n");
    }
    // Initialises the library on the ALSA backend and lists the devices.
    void Start() {
        // The FakeMixer shares m_mixer with the fixture, so the test can read values written
        // through the library and change the mixer's behaviour after Init.
        ASSERT_EQ(m_library.Init(std::make_unique<osconf::AlsaBackend>(
                      std::make_unique<FakeMixer>(m_mixer), osconf::UsbCardFinder(m_cards.Path()))),
                  kConfSuccess);
        ASSERT_EQ(m_library.CreateDeviceList(), kConfSuccess);
        // Class 0's first device is the speaker and class 1's is the microphone, as the rows below
        // use them.
        A = DeviceOf(0);
        B = DeviceOf(1);
    }
    // The result of GetDeviceById is ignored; a failed lookup leaves a zeroed device.
    ConfDevice DeviceOf(int deviceClass) {
        ConfDevice device{};
        m_library.GetDeviceById(deviceClass, 0, &device);
        return device;
    }
    uint32_t Count(int deviceClass) {
        // The start value 0xFFFF differs from any count the tests expect, so a call that leaves
        // the count unwritten cannot pass as 0.
        uint32_t count = 0xFFFF;
        m_library.GetDeviceCount(deviceClass, &count);
        return count;
    }
    FakeElement& Element(const std::string& name, MixerDirection direction) {
        // at throws when the element is absent, which turns a wrong name in a test into an error
        // instead of a new element.
        return m_mixer->elements.at({name, direction});
    }

    TempFolder m_cards;
    std::shared_ptr<FakeMixerState> m_mixer = std::make_shared<FakeMixerState>();
    osconf::ConfLibrary m_library;
    // calls is declared after m_library, so the library exists before any call is routed through
    // PropertyControl.
    ConfCalls calls{[this](ConfDevice device, const ConfChar* name, void** value, uint32_t size,
                           void** parameter, uint32_t parameterSize, int32_t direction) {
        return m_library.PropertyControl(device, name, value, size, parameter, parameterSize,
                                         direction);
    }};
    ConfDevice A{}, B{};
};

TEST(UsbCardFinderTest, FindsTheLowestCardOfTheHeadsetVendor) {
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        std::optional<int> card;
    } rows[] = {
        {"no cards", {}, std::nullopt},
        {"another vendor's card", {{"card0/usbid", "046d:0a44\n"}}, std::nullopt},
        {"the headset behind another card",
         {{"card0/usbid", "046d:0a44\n"}, {"card2/usbid", "0c76:1676\n"}},
         2},
        {"two headsets", {{"card10/usbid", "0c76:1676\n"}, {"card3/usbid", "0c76:161f\n"}}, 3},
        {"upper-case digits", {{"card1/usbid", "0C76:161F"}}, 1},
        {"a card without USB identity", {{"card0/id", "PCH\n"}}, std::nullopt},
        {"a vendor with a fifth digit", {{"card0/usbid", "0c760:1676\n"}}, std::nullopt},
        {"no product", {{"card0/usbid", "0c76\n"}}, std::nullopt},
        {"a folder that is not a card", {{"cards/usbid", "0c76:1676\n"}}, std::nullopt},
        {"a card number with letters", {{"card1b/usbid", "0c76:1676\n"}}, std::nullopt},
    };
    for (const auto& row : rows) {
        TempFolder root;
        for (const auto& [path, text] : row.files) {
            std::filesystem::create_directories((root.Path() / path).parent_path());
            root.Write(path, text);
        }
        EXPECT_EQ(osconf::UsbCardFinder(root.Path()).FindCard(), row.card) << row.name;
    }
    // A root folder that does not exist gives no card rather than an error.
    EXPECT_EQ(osconf::UsbCardFinder("/nonexistent/asound").FindCard(), std::nullopt);
}

TEST_F(AlsaBackendTest, WritesReachTheHeadsetsOwnControls) {
    AddCard(0, "046d:0a44");
    AddCard(1, "0c76:1676");
    Start();
    // Card 0 has another vendor's identity, so the mixer of card 1 is the one opened.
    ASSERT_EQ(m_mixer->openedCard, 1);
    ASSERT_EQ(A.words[1], 1u);
    ASSERT_EQ(B.words[1], 2u);

    const struct {
        const ConfDevice& device;
        const char* name;
        std::variant<float, int32_t> value;
        const char* element;
        MixerDirection direction;
        long raw;
        bool on;
    } rows[] = {
        {A, "VolumeScalarControl", 0.5f, "PCM", kPlayback, 47, true},
        {A, "MuteControl", 1, "PCM", kPlayback, 47, false},
        {B, "VolumeScalarControl", 0.25f, "Mic", kCapture, 21, true},
        {B, "MuteControl", 1, "Mic", kCapture, 21, false},
        {B, "MuteControl", 0, "Mic", kCapture, 21, true},
        {B, "AAVolumeScalarControl", 1.0f, "Mic", kPlayback, 31, false},
        {B, "AAMuteControl", 0, "Mic", kPlayback, 31, true},
    };
    // Rows run in order on one mixer, so each row sees what earlier rows wrote. For example,
    // muting PCM leaves the 47 written just before.
    for (const auto& row : rows) {
        // std::visit picks the float or the int32_t overload of Write to match the row's value.
        const int32_t result = std::visit(
            [&](auto number) { return calls.Write(row.device, row.name, number); }, row.value);
        EXPECT_EQ(result, kConfSuccess) << row.name;
        const FakeElement& element = Element(row.element, row.direction);
        EXPECT_EQ(element.value, row.raw) << row.name;
        EXPECT_EQ(element.on, row.on) << row.name;
    }
    EXPECT_EQ(Element("Master", kPlayback).value, 50) << "Master is not the headset's";
    EXPECT_EQ(Element("Capture", kCapture).value, 10) << "Capture is not the headset's";
}

TEST_F(AlsaBackendTest, ReadsComeFromTheMixersRangesAndValues) {
    AddCard(0, "0c76:1676");
    Element("PCM", kPlayback).value = 60;
    Element("Mic", kCapture).on = false;
    Element("Mic", kPlayback).value = 10;
    Start();
    // Worked numbers: PCM raw 60 of 93 gives scalar 0.645, shown as "0.65", and -46.50 + 60 × 0.50
    // = -16.50 dB. The microphone's raw 42 gives -12 + 42 × 0.50 = 9.00 dB. A microphone switched
    // off reads MuteControl "1".
    const struct {
        const ConfDevice& device;
        const char* name;
        bool narrow;
        const char* text;
    } rows[] = {
        {A, "GetMaxVol", true, "0.00"},
        {A, "GetMinVol", true, "-46.50"},
        {A, "GetVolStep", true, "0.50"},
        {A, "VolumeScalarControl", true, "0.65"},  // 60 of 93
        {A, "VolumeControl", true, "-16.50"},
        {A, "MuteControl", false, "0"},
        {B, "GetMaxVol", true, "30.00"},
        {B, "GetMinVol", true, "-12.00"},
        {B, "VolumeControl", true, "9.00"},
        {B, "MuteControl", false, "1"},
        {B, "GetAAMinVol", true, "-34.50"},
        {B, "GetAAVolStep", true, "1.50"},
        {B, "AAVolumeControl", true, "-19.50"},  // 10 steps of 1.50 up
        {B, "AAMuteControl", false, "1"},
        {A, "GetSupportFeature", false, "Volume,Mute,MicVolume,MicMute,MicMonitor"},
        {B, "GetSupportFeature", false, "Volume,Mute,MicVolume,MicMute,MicMonitor"},
    };
    // The narrow flag chooses whether Read asks for the narrow or the wide text form.
    for (const auto& row : rows) {
        std::string text;
        EXPECT_EQ(calls.Read(row.device, row.name, text, row.narrow), kConfSuccess) << row.name;
        EXPECT_EQ(text, row.text) << row.name;
    }
}

// The speaker is the first of "PCM", "Headset", "Speaker", "Master" the card
// has; the microphone "Mic" capture, else "Capture"; monitoring only "Mic"
// playback.
TEST_F(AlsaBackendTest, ChoosesTheFirstControlPresent) {
    // A raw range of 0 to 10, so scalar 1.0 writes raw 10 and scalar 0.5 writes raw 5.
    const FakeElement plain{0, 10, -10.0, 0.0, 0, true, true};
    const struct {
        const char* name;
        std::vector<std::pair<std::string, MixerDirection>> elements;
        const char* speaker;     // null: class 0's device is not usable
        const char* microphone;  // null: class 1's device is not usable
        bool monitoring;
        const char* features;
    } rows[] = {
        {"speaker and master",
         {{"Master", kPlayback}, {"Speaker", kPlayback}},
         "Speaker",
         nullptr,
         false,
         "Volume,Mute"},
        {"headset and master",
         {{"Master", kPlayback}, {"Headset", kPlayback}},
         "Headset",
         nullptr,
         false,
         "Volume,Mute"},
        {"master only", {{"Master", kPlayback}}, "Master", nullptr, false, "Volume,Mute"},
        {"capture only", {{"Capture", kCapture}}, nullptr, "Capture", false, "MicVolume,MicMute"},
        {"monitoring without a mic capture",
         {{"PCM", kPlayback}, {"Mic", kPlayback}, {"Capture", kCapture}},
         "PCM",
         "Capture",
         true,
         "Volume,Mute,MicVolume,MicMute,MicMonitor"},
    };
    // Each row clears the mixer, adds the card again and calls Init again, so no choice carries
    // over from the previous row.
    for (const auto& row : rows) {
        m_mixer->elements.clear();
        for (const auto& key : row.elements) {
            m_mixer->elements[key] = plain;
        }
        AddCard(0, "0c76:1676");
        Start();
        // A device whose control was not found is still listed, but words[3] is 0 and its property
        // writes answer kConfUnsupported.
        EXPECT_EQ(A.words[3], row.speaker ? 1u : 0u) << row.name;
        EXPECT_EQ(B.words[3], row.microphone ? 1u : 0u) << row.name;
        EXPECT_EQ(calls.Write(A, "VolumeScalarControl", 1.0f),
                  row.speaker ? kConfSuccess : kConfUnsupported)
            << row.name;
        if (row.speaker) {
            EXPECT_EQ(Element(row.speaker, kPlayback).value, 10) << row.name;
        }
        EXPECT_EQ(calls.Write(B, "VolumeScalarControl", 0.5f),
                  row.microphone ? kConfSuccess : kConfUnsupported)
            << row.name;
        if (row.microphone) {
            EXPECT_EQ(Element(row.microphone, kCapture).value, 5) << row.name;
        }
        // Monitoring needs "Mic" playback even when the microphone itself falls back to "Capture".
        EXPECT_EQ(calls.Write(B, "AAVolumeScalarControl", 0.5f),
                  row.monitoring ? kConfSuccess : kConfUnsupported)
            << row.name;
        // The feature list names only the features whose controls were found.
        EXPECT_EQ(calls.ReadWide(B, "GetSupportFeature"), row.features) << row.name;
    }
}

TEST_F(AlsaBackendTest, TheHeadsetsEffectsAreNotReachable) {
    AddCard(0, "0c76:1676");
    Element("PCM", kPlayback).hasSwitch = false;
    Start();
    std::string text;
    // Equaliser, surround, room and voice effect properties answer kConfUnsupported on both
    // devices, whether read or written.
    EXPECT_EQ(calls.Write(A, "EQ_Slider1", 3), kConfUnsupported);
    EXPECT_EQ(calls.Read(A, "Enable_EQ_GFX", text, false), kConfUnsupported);
    EXPECT_EQ(calls.Read(A, "VirtualSurroundEffectControl", text, false), kConfUnsupported);
    EXPECT_EQ(calls.Read(A, "RFX_ROOMSIZE", text, false), kConfUnsupported);
    EXPECT_EQ(calls.Write(B, "Enable_MAGICVOICE", 1), kConfUnsupported);
    EXPECT_EQ(calls.Write(B, "Enable_ENC_LFX", 0, {0}), kConfUnsupported);
    EXPECT_EQ(calls.Write(B, "Enable_MICECHO", 0), kConfUnsupported);
    // A speaker without a switch has no mute.
    EXPECT_EQ(calls.Write(A, "MuteControl", 1), kConfUnsupported);
    // Only Mute drops out of the features; the speaker's volume and the microphone features stay.
    EXPECT_EQ(calls.ReadWide(A, "GetSupportFeature"), "Volume,MicVolume,MicMute,MicMonitor");
}

TEST_F(AlsaBackendTest, ListsNoDeviceWithoutTheCardAndFindsItAfterAReplug) {
    AddCard(0, "046d:0a44");
    Start();
    // With no headset card, both classes list zero devices and no mixer is opened, which the fake
    // shows as card -1.
    EXPECT_EQ(Count(0), 0u);
    EXPECT_EQ(Count(1), 0u);
    EXPECT_EQ(m_mixer->openedCard, -1);

    AddCard(3, "0c76:1676");
    // A new CreateDeviceList, without a new Init, searches the cards again and opens the newly
    // added card 3.
    ASSERT_EQ(m_library.CreateDeviceList(), kConfSuccess);
    EXPECT_EQ(Count(0), 1u);
    EXPECT_EQ(Count(1), 1u);
    EXPECT_EQ(m_mixer->openedCard, 3);

    // A mixer that cannot be opened lists nothing either.
    m_mixer->refuseOpen = true;
    // CreateDeviceList still succeeds when the mixer refuses to open; the listing is simply empty.
    ASSERT_EQ(m_library.CreateDeviceList(), kConfSuccess);
    EXPECT_EQ(Count(0), 0u);
}

TEST_F(AlsaBackendTest, ACardThatWentAwayAnswersBadDevice) {
    AddCard(0, "0c76:1676");
    Start();
    // From here on every mixer operation fails, as it would after the card was unplugged.
    m_mixer->failing = true;
    std::string text;
    // Volume reads and writes, and range reads, report the failure as kConfBadDevice rather than
    // kConfUnsupported.
    EXPECT_EQ(calls.Read(A, "VolumeScalarControl", text, true), kConfBadDevice);
    EXPECT_EQ(calls.Read(B, "GetMaxVol", text, true), kConfBadDevice);
    EXPECT_EQ(calls.Write(A, "VolumeScalarControl", 0.5f), kConfBadDevice);
    EXPECT_EQ(calls.Read(B, "MuteControl", text, false), kConfUnsupported)
        << "a switch that cannot be found is no switch";
}

// Only where a headset of vendor 0x0C76 is plugged in: its real mixer answers
// the volume properties in range.
TEST(AlsaMixerTest, ARealHeadsetsMixerAnswers) {
    // With no folder given, the finder looks for a real headset card; without one the test is
    // skipped and does not fail.
    const auto card = osconf::UsbCardFinder().FindCard();
    if (!card) {
        GTEST_SKIP() << "no headset of vendor 0x0C76 here";
    }
    osconf::ConfLibrary library;
    // Only the mixer differs from the fixture's setup; this uses the real AlsaMixer and not the
    // fake.
    ASSERT_EQ(library.Init(std::make_unique<osconf::AlsaBackend>(
                  std::make_unique<osconf::AlsaMixer>(), osconf::UsbCardFinder())),
              kConfSuccess);
    ASSERT_EQ(library.CreateDeviceList(), kConfSuccess);
    ConfDevice speaker{};
    ASSERT_EQ(library.GetDeviceById(0, 0, &speaker), kConfSuccess);
    ConfCalls calls([&](ConfDevice device, const ConfChar* name, void** value, uint32_t size,
                        void** parameter, uint32_t parameterSize, int32_t direction) {
        return library.PropertyControl(device, name, value, size, parameter, parameterSize,
                                       direction);
    });
    // words[3] other than 1 means no speaker control was found, as the
    // ChoosesTheFirstControlPresent test shows.
    if (speaker.words[3] != 1) {
        GTEST_SKIP() << "the headset's card has no playback control";
    }
    // The narrow texts are parsed as numbers, so the check needs only the order min ≤ level ≤ max,
    // not exact values.
    const double min = std::stod(calls.ReadNarrow(speaker, "GetMinVol"));
    const double max = std::stod(calls.ReadNarrow(speaker, "GetMaxVol"));
    const double level = std::stod(calls.ReadNarrow(speaker, "VolumeControl"));
    EXPECT_LE(min, level);
    EXPECT_LE(level, max);
    const std::string scalar = calls.ReadNarrow(speaker, "VolumeScalarControl");
    // Writing back the value read leaves the headset as it was.
    EXPECT_EQ(calls.Write(speaker, "VolumeScalarControl", std::stof(scalar)), kConfSuccess);
    // The scalar text must come back identical, so reading and writing the same value must round
    // to the same raw step.
    EXPECT_EQ(calls.ReadNarrow(speaker, "VolumeScalarControl"), scalar);
}

}  // namespace
