// The binding over the audio library the program ships, on its simulated
// headset: loaded once and checked, the headset's devices chosen, its
// features read, property calls within their buffers, and each way the
// library can fail.
#include <gtest/gtest.h>

#include "SimulatedConfLib.h"
#include "headset/ConfLibBinding.h"

namespace {

using devices::AudioDevice;
using devices::AudioResult;
using devices::AudioState;
using headset::ConfLibBinding;
using headsettest::SimCommand;

class ConfLibBindingTest : public ::testing::Test {
protected:
    void SetUp() override { headsettest::ResetSimulatedHeadset(); }
    ConfLibBinding binding{headsettest::LibraryFile()};
};

TEST_F(ConfLibBindingTest, ChoosesTheHeadsetsDevicesAndLoadsTheLibraryOnce) {
    ASSERT_EQ(binding.Initialise(), AudioState::kReady);
    // The simulated sound system lists another playback device (type 7) first:
    // the headset's own (type 1) is preferred whatever its index.
    const ConfLibBinding::ConfDevice playback = binding.Device(AudioDevice::kPlayback);
    EXPECT_EQ(playback.words[1], 1u);
    EXPECT_EQ(playback.words[3], 1u);
    EXPECT_EQ(binding.Device(AudioDevice::kCapture).words[1], 2u);
    const devices::AudioFeatures features = binding.Features();
    EXPECT_TRUE(features.eq && features.micMute && features.micMonitor && features.magicVoice);
    EXPECT_FALSE(features.partial);

    std::string text;
    EXPECT_EQ(binding.Read(AudioDevice::kCapture, "GetMaxVol", text), AudioResult::kOk);
    EXPECT_EQ(text, "30.00") << "single-byte reply";
    EXPECT_EQ(binding.Read(AudioDevice::kCapture, "MuteControl", text), AudioResult::kOk);
    EXPECT_EQ(text, "0") << "UTF-16 reply";
    EXPECT_EQ(binding.WriteInt(AudioDevice::kPlayback, "EQ_Slider4", -7), AudioResult::kOk);
    EXPECT_EQ(SimCommand("get A EQ_Slider4"), "-7");
    EXPECT_EQ(binding.WriteScalar(AudioDevice::kCapture, "VolumeScalarControl", 0.65f, {-1}),
              AudioResult::kOk);
    EXPECT_EQ(SimCommand("get B VolumeScalarControl"), "0.65");

    // A replug initialises again without loading the library again.
    ASSERT_EQ(binding.Initialise(), AudioState::kReady);
    EXPECT_EQ(binding.Loads(), 1);
    EXPECT_EQ(binding.WriteInt(AudioDevice::kPlayback, "EQ_Slider4", 3), AudioResult::kOk);
    EXPECT_EQ(SimCommand("get A EQ_Slider4"), "3");
}

TEST_F(ConfLibBindingTest, EachResultOfTheLibraryReachesTheCaller) {
    ASSERT_EQ(binding.Initialise(), AudioState::kReady);
    std::string text = "kept";
    struct Case {
        const char* what;
        AudioDevice device;
        const char* property;
        AudioResult result;
    };
    const Case cases[] = {
        {"no value yet", AudioDevice::kPlayback, "RFX_ROOMSIZE", AudioResult::kNoValue},
        {"the other device's", AudioDevice::kPlayback, "AAMuteControl", AudioResult::kUnsupported},
        {"unknown", AudioDevice::kCapture, "NoSuchProperty", AudioResult::kUnsupported},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(binding.Read(c.device, c.property, text), c.result) << c.what;
        EXPECT_EQ(text, "kept") << c.what;
    }
    EXPECT_EQ(binding.WriteInt(AudioDevice::kPlayback, "EQ_Slider1", 40), AudioResult::kOutOfRange);
    EXPECT_EQ(binding.WriteScalar(AudioDevice::kCapture, "AAVolumeScalarControl", 1.5f, {0}),
              AudioResult::kOutOfRange);
}

// A reply that fills the buffer without its end is not read past it, nor taken.
TEST_F(ConfLibBindingTest, AnUnterminatedReplyIsRefusedNotReadPastItsBuffer) {
    ASSERT_EQ(binding.Initialise(), AudioState::kReady);
    ASSERT_EQ(SimCommand("fault unterminated"), "ok");
    std::string text = "kept";
    EXPECT_EQ(binding.Read(AudioDevice::kCapture, "GetMaxVol", text), AudioResult::kFailed);
    EXPECT_EQ(binding.Read(AudioDevice::kCapture, "MuteControl", text), AudioResult::kFailed);
    EXPECT_EQ(text, "kept");
    ASSERT_EQ(SimCommand("fault clear"), "ok");
    EXPECT_EQ(binding.Read(AudioDevice::kCapture, "MuteControl", text), AudioResult::kOk);
    EXPECT_EQ(text, "0");
}

// What goes wrong at the start, and what the binding makes of it: nothing is
// called on a library that did not start, and no call goes to a device
// chosen before the headset went away.
TEST_F(ConfLibBindingTest, AFailedStartCallsNothingFurther) {
    ASSERT_EQ(binding.Initialise(), AudioState::kReady);
    struct Case {
        const char* fault;
        AudioState state;
    };
    const Case cases[] = {
        {"fault init", AudioState::kInitFailed},
        {"fault nodevice", AudioState::kNoHeadset},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(SimCommand(c.fault), "ok");
        SimCommand("log clear");
        EXPECT_EQ(binding.Initialise(), c.state);
        EXPECT_EQ(binding.Device(AudioDevice::kPlayback).words[1], 0u);
        EXPECT_EQ(binding.Device(AudioDevice::kCapture).words[1], 0u);
        std::string text;
        EXPECT_EQ(binding.Read(AudioDevice::kCapture, "MuteControl", text),
                  AudioResult::kNoLibrary);
        EXPECT_EQ(binding.WriteInt(AudioDevice::kPlayback, "EQ_Slider1", 1),
                  AudioResult::kNoLibrary);
        const std::string log = SimCommand("log");
        EXPECT_EQ(log.find("read"), std::string::npos) << log;
        EXPECT_EQ(log.find("write"), std::string::npos) << log;
        ASSERT_EQ(SimCommand("fault clear"), "ok");
    }
    EXPECT_EQ(binding.Initialise(), AudioState::kReady);
}

TEST_F(ConfLibBindingTest, AShortFeatureListLeavesOutWhatItLacks) {
    ASSERT_EQ(SimCommand("fault features 5"), "ok");
    ASSERT_EQ(binding.Initialise(), AudioState::kReady);
    const devices::AudioFeatures features = binding.Features();
    EXPECT_TRUE(features.partial);
    EXPECT_TRUE(features.volume && features.mute && features.micVolume && features.micMute &&
                features.micMonitor);
    EXPECT_FALSE(features.eq || features.surround || features.reverb || features.noiseCancel ||
                 features.magicVoice);
}

TEST(ConfLibBindingLoadTest, AMissingLibraryOrAMissingExportIsNoLibrary) {
    const std::filesystem::path files[] = {
        headsettest::LibraryFile().parent_path() / "libnosuchlibrary.so",
        ZENTOR_PARTIAL_CONF_LIB,
    };
    for (const std::filesystem::path& file : files) {
        ConfLibBinding binding(file);
        EXPECT_EQ(binding.Initialise(), AudioState::kNoLibrary) << file;
        EXPECT_EQ(binding.Initialise(), AudioState::kNoLibrary) << file;
        std::string text;
        EXPECT_EQ(binding.Read(AudioDevice::kCapture, "MuteControl", text),
                  AudioResult::kNoLibrary);
    }
}

}  // namespace
