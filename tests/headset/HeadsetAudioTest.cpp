// The headset's audio side as its session drives it, over the library the
// program ships on its simulated headset: the start gives a value only to
// what has none, reads the levels, and the profile's settings reach the
// headset, each written once.
#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

#include "SimulatedConfLib.h"
#include "devices/HeadsetAudio.h"
#include "headset/ConfLibBinding.h"

namespace {

using devices::HeadsetAudio;
using devices::HeadsetAudioSettings;
using headsettest::SimCommand;

// Counts the log lines that begin with what. Because rfind(what, 0) matches only at position 0,
// "write B MuteControl" does not count a "write B AAMuteControl" line. An empty log gives 0.
int Count(const std::string& log, const std::string& what) {
    int n = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        n += line.rfind(what, 0) == 0 ? 1 : 0;
    }
    return n;
}

// Builds the settings Apply takes from a profile's fields. The bands always come from the preset
// for eqType, so the stage type and the band values agree. For example, Settings(6, 1, 65, 0, 40,
// 1, 3) is later expected to show MuteControl 0, VolumeScalarControl 0.65, AAMuteControl 1,
// AAVolumeScalarControl 0.40 and MagicVoice_Selection 2.
HeadsetAudioSettings Settings(int eqType, int micOn, int micLevel, int monitorOn, int monitorLevel,
                              int magicOn, int magicType) {
    HeadsetAudioSettings s;
    s.stages.eqType = eqType;
    s.stages.micInSelect = micOn;
    s.stages.micInValue = micLevel;
    s.stages.micMoniterSelect = monitorOn;
    s.stages.micMoniterValue = monitorLevel;
    s.stages.magicEnable = magicOn;
    s.stages.magicType = magicType;
    s.bands = devices::EqPresetBands(eqType);
    return s;
}

class HeadsetAudioTest : public ::testing::Test {
protected:
    // Puts the simulated headset back in its first state with an empty log before audio gets the
    // binding. Every command and count in a test therefore sees only that test's own effects.
    void SetUp() override {
        headsettest::ResetSimulatedHeadset();
        audio.SetLibrary(&binding);
    }
    // Loads the same library file that SimCommand opens, so the state the simulator commands set
    // is the state the binding reads and writes.
    headset::ConfLibBinding binding{headsettest::LibraryFile()};
    HeadsetAudio audio;
};

// A read that fails for another reason than "no value yet" must not write 0:
// for the microphone's level that would silence it.
TEST_F(HeadsetAudioTest, TheStartWritesZeroOnlyWhereTheHeadsetHasNoValue) {
    // Seeds a microphone level so the test can show the start keeps it. The two one-shot faults
    // make the first reads of VolumeControl and AAMuteControl fail with an error other than "no
    // value yet".
    ASSERT_EQ(SimCommand("set B VolumeScalarControl 0.70"), "ok");
    ASSERT_EQ(SimCommand("fault once VolumeControl"), "ok");
    ASSERT_EQ(SimCommand("fault once AAMuteControl"), "ok");
    // The failed reads do not stop the start: it still ends in kReady.
    ASSERT_EQ(audio.Start(), devices::AudioState::kReady);
    // The log holds every write the start made. The prefix counts below must find none for the
    // volume and mute properties.
    const std::string log = SimCommand("log");
    EXPECT_EQ(Count(log, "write B VolumeControl"), 0) << log;
    EXPECT_EQ(Count(log, "write B AAMuteControl"), 0) << log;
    EXPECT_EQ(Count(log, "write B MuteControl"), 0) << log;
    // The seeded level survives the start unchanged.
    EXPECT_EQ(SimCommand("get B VolumeScalarControl"), "0.70");
    // The effects had no value: each got 0.
    for (const char* name : {"EQ_Slider1", "EQ_Slider10", "Enable_EQ_GFX", "RFX_ROOMSIZE",
                             "VirtualSurroundEffectControl"}) {
        // The EQ, room and surround effects live on target A, the voice effects on target B. All
        // of them started without a value, so each was written 0.
        EXPECT_EQ(SimCommand(std::string("get A ") + name), "0") << name;
    }
    for (const char* name : {"Enable_ENC_LFX", "Enable_MAGICVOICE", "MagicVoice_Selection"}) {
        EXPECT_EQ(SimCommand(std::string("get B ") + name), "0") << name;
    }
}

// Whatever the program's locale, the library's numbers are read with ".".
TEST_F(HeadsetAudioTest, TheLevelsAndRangesAreReadWhateverTheLocale) {
    // Stays null when none of these locales is installed. The test then runs only under the locale
    // already set, and the failure message says "C locale only".
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            comma = name;
            break;
        }
    }
    ASSERT_EQ(SimCommand("set B VolumeScalarControl 0.25"), "ok");
    // Start runs while the locale found above is active, so the levels and ranges are read under
    // it. "C" is restored only after the start.
    ASSERT_EQ(audio.Start(), devices::AudioState::kReady);
    std::setlocale(LC_ALL, "C");
    const devices::HeadsetLibraryValues v = audio.Values();
    EXPECT_EQ(v.micMax, "30.00") << (comma ? comma : "C locale only");
    EXPECT_EQ(v.micMin, "-12.00");
    EXPECT_EQ(v.micStep, "0.50");
    EXPECT_EQ(v.micScalar, "0.25");
    // Traced: -12 + 0.25 × (30 - (-12)) = -12 + 10.5 = -1.5, which already lies on a 0.5 step.
    EXPECT_EQ(v.micVolume, "-1.50") << "a quarter of -12..30 dB, on its 0.5 dB steps";
    EXPECT_EQ(v.monitorMax, "12.00");
    EXPECT_EQ(v.micMute, "0");
    EXPECT_EQ(v.magicEnable, "0");
}

TEST_F(HeadsetAudioTest, TheProfilesSettingsReachTheHeadsetEachWrittenOnce) {
    ASSERT_EQ(audio.Start(), devices::AudioState::kReady);
    // Apply returns how many library calls it made. The first apply after the start has values to
    // change, so the count is above 0.
    EXPECT_GT(audio.Apply(Settings(6, 1, 65, 0, 40, 1, 3)), 0);
    const devices::EqBands& six = devices::EqPresetBands(6);
    // Each band property on A must hold preset 6's value for that band, as a decimal integer.
    for (int band = 0; band < devices::kEqBands; ++band) {
        EXPECT_EQ(SimCommand(std::string("get A ") + devices::EqBandProperty(band)),
                  std::to_string(six[static_cast<size_t>(band)]))
            << band;
    }
    // The on/off options appear inverted as mute flags: microphone on (1) gives MuteControl 0, and
    // monitor off (0) gives AAMuteControl 1. The levels 65 and 40 appear as scalars 0.65 and 0.40.
    const std::pair<const char*, const char*> expected[] = {
        {"get A Enable_EQ_GFX", "1"},
        {"get B MuteControl", "0"},
        {"get B VolumeScalarControl", "0.65"},
        {"get B AAMuteControl", "1"},
        {"get B AAVolumeScalarControl", "0.40"},
        {"get B Enable_MAGICVOICE", "1"},
        {"get B Enable_MICECHO", "0"},
        {"get B MagicVoice_Selection", "2"},
    };
    for (const auto& [command, value] : expected) {
        EXPECT_EQ(SimCommand(command), value) << command;
    }

    // The same settings again: nothing to write.
    SimCommand("log clear");
    // Identical settings must cause no library call at all. Apply returns 0, and the simulator
    // counts none since the clear.
    EXPECT_EQ(audio.Apply(Settings(6, 1, 65, 0, 40, 1, 3)), 0);
    EXPECT_EQ(SimCommand("calls"), "0");

    // Another profile: only what differs, within a switch's budget of calls.
    const int calls = audio.Apply(Settings(2, 0, 65, 0, 40, 1, 3));
    EXPECT_LE(calls, 11);
    EXPECT_EQ(SimCommand("calls"), std::to_string(calls));
    EXPECT_EQ(SimCommand("get A EQ_Slider5"), "-11");
    EXPECT_EQ(SimCommand("get B MuteControl"), "1") << "the microphone's option not ticked";
    const std::string log = SimCommand("log");
    // The trailing "=" keeps EQ_Slider10 lines out of the count for band 1.
    EXPECT_EQ(Count(log, "write A EQ_Slider1="), 0) << "band 1 is 7 in both: " << log;
    // Both presets enable the EQ, so Enable_EQ_GFX keeps its value and is not written again.
    EXPECT_EQ(Count(log, "write A Enable_EQ_GFX"), 0) << log;
}

TEST_F(HeadsetAudioTest, WhatTheHeadsetLacksIsNotWrittenAndAFailedWriteIsTriedAgain) {
    // Makes the simulated headset report fewer features. Going by the expectations below, nothing
    // on target A and no Enable_MAGICVOICE is written, while the microphone level still is.
    ASSERT_EQ(SimCommand("fault features 5"), "ok");
    ASSERT_EQ(audio.Start(), devices::AudioState::kReady);
    SimCommand("log clear");
    audio.Apply(Settings(6, 1, 65, 1, 40, 1, 3));
    std::string log = SimCommand("log");
    EXPECT_EQ(Count(log, "write A"), 0) << log;
    EXPECT_EQ(Count(log, "write B Enable_MAGICVOICE"), 0) << log;
    EXPECT_EQ(SimCommand("get B VolumeScalarControl"), "0.65");

    // One failed write leaves the monitor level at 0.40. The next Apply with the same settings
    // writes it again, so a failed write must not be remembered as done.
    ASSERT_EQ(SimCommand("fault once AAVolumeScalarControl"), "ok");
    audio.Apply(Settings(6, 1, 65, 1, 30, 1, 3));
    EXPECT_EQ(SimCommand("get B AAVolumeScalarControl"), "0.40") << "the write failed";
    audio.Apply(Settings(6, 1, 65, 1, 30, 1, 3));
    EXPECT_EQ(SimCommand("get B AAVolumeScalarControl"), "0.30") << "tried again";
}

}  // namespace
