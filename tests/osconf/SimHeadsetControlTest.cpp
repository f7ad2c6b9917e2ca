// The simulated headset's control commands through ConfSimCommand: faults,
// the call log, direct state, and that the control is off under ALSA.
#include <gtest/gtest.h>

#include <cstring>

#include "SimulatedLibraryFixture.h"

namespace {

using namespace osconf_test;
using testing_support::ScopedEnv;

using SimHeadsetControlTest = SimulatedLibraryTest;

// The feature list of a fresh headset, the reply after reset or after fault clear.
const char kAllFeatures[] =
    "Volume,Mute,MicVolume,MicMute,MicMonitor,EQ,Surround,Reverb,NoiseCancel,MagicVoice";

// The log holds one line per call that reached the simulator, in call order; the refused write of
// 70 adds none, so seven lines remain and calls reports 7.
TEST_F(SimHeadsetControlTest, LogsEachCallInOrder) {
    ASSERT_EQ(lib.Sim("log clear"), "ok");
    lib.Count(0);
    lib.Device(0, 1);
    std::string text;
    calls.Read(B, "VolumeControl", text, true);
    calls.Write(A, "EQ_Slider3", 7);
    calls.Write(B, "VolumeScalarControl", 0.55f, {-1});
    calls.Write(A, "EQ_Slider3", 70);  // refused before it reaches the headset
    lib.createDeviceList();
    lib.init();
    EXPECT_EQ(lib.Sim("log"),
              "count 0\n"
              "device 0 1\n"
              "read B VolumeControl\n"
              "write A EQ_Slider3=7\n"
              "write B VolumeScalarControl=0.55\n"
              "list\n"
              "init\n");
    EXPECT_EQ(lib.Sim("calls"), "7");
    EXPECT_EQ(lib.Sim("log clear"), "ok");
    EXPECT_EQ(lib.Sim("log"), "");
    EXPECT_EQ(lib.Sim("calls"), "0");
}

TEST_F(SimHeadsetControlTest, InitFaultFailsTheNextInitialisationOnly) {
    // Uninitialise first so the next init is a real initialisation for the armed fault to fail.
    ASSERT_EQ(lib.unInit(), kConfSuccess);
    ASSERT_EQ(lib.Sim("fault init"), "ok");
    EXPECT_NE(lib.init(), kConfSuccess);
    // The failed init leaves the library uninitialised, so listing devices is refused until an
    // init succeeds.
    EXPECT_EQ(lib.createDeviceList(), kConfNotInitialised);
    EXPECT_EQ(lib.init(), kConfSuccess);
    EXPECT_EQ(lib.createDeviceList(), kConfSuccess);
    EXPECT_EQ(lib.Count(0), 2u);
}

TEST_F(SimHeadsetControlTest, NoDeviceFaultEmptiesTheListUntilCleared) {
    ASSERT_EQ(lib.Sim("fault nodevice"), "ok");
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    EXPECT_EQ(lib.Count(0), 0u);
    EXPECT_EQ(lib.Count(1), 0u);
    ConfDevice device{};
    // With no devices listed, index 0 is already out of range.
    EXPECT_EQ(lib.getDeviceById(0, 0, &device), kConfOutOfRange);
    std::string text;
    // A was fetched in SetUp before the fault, and its property calls now report a bad device.
    EXPECT_EQ(calls.Read(A, "GetMaxVol", text, true), kConfBadDevice);
    ASSERT_EQ(lib.init(), kConfSuccess);  // a re-initialisation does not clear it
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    EXPECT_EQ(lib.Count(0), 0u);

    // Only fault clear lifts nodevice; the list is rebuilt to see it.
    ASSERT_EQ(lib.Sim("fault clear"), "ok");
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    EXPECT_EQ(lib.Count(0), 2u);
    EXPECT_EQ(lib.Count(1), 1u);
}

TEST_F(SimHeadsetControlTest, OnceFaultFailsTheNextCallOnThatPropertyOnly) {
    // The fault is tied to MuteControl: the read of GetMaxVol below leaves it armed and the first
    // MuteControl call takes it.
    ASSERT_EQ(lib.Sim("fault once MuteControl"), "ok");
    std::string text;
    EXPECT_EQ(calls.Read(A, "GetMaxVol", text, true), kConfSuccess);
    // The armed fault fails this write as unsupported and is used up, so the retry below succeeds.
    EXPECT_EQ(calls.Write(B, "MuteControl", 1), kConfUnsupported);
    EXPECT_EQ(lib.Sim("get B MuteControl"), "0") << "the failed write changed nothing";
    EXPECT_EQ(calls.Write(B, "MuteControl", 1), kConfSuccess);
    EXPECT_EQ(lib.Sim("get B MuteControl"), "1");
}

TEST_F(SimHeadsetControlTest, FeaturesFaultShortensTheListOnBothDevices) {
    // features N keeps the first N entries of the list, the same on both devices: 6 ends at EQ, 0
    // gives an empty string.
    ASSERT_EQ(lib.Sim("fault features 6"), "ok");
    EXPECT_EQ(calls.ReadWide(A, "GetSupportFeature"),
              "Volume,Mute,MicVolume,MicMute,MicMonitor,EQ");
    EXPECT_EQ(calls.ReadWide(B, "GetSupportFeature"),
              "Volume,Mute,MicVolume,MicMute,MicMonitor,EQ");
    ASSERT_EQ(lib.Sim("fault features 0"), "ok");
    EXPECT_EQ(calls.ReadWide(B, "GetSupportFeature"), "");
    ASSERT_EQ(lib.Sim("fault clear"), "ok");
    EXPECT_EQ(calls.ReadWide(B, "GetSupportFeature"), kAllFeatures);
}

// A faulty device fills the whole buffer and leaves the terminator out; the
// library still keeps to valueSize.
TEST_F(SimHeadsetControlTest, UnterminatedFaultFillsTheBufferWithoutTerminator) {
    ASSERT_EQ(lib.Sim("fault unterminated"), "ok");
    // Each row reads with valueSize bytes; GetMinVol comes back narrow and padded with spaces,
    // MuteControl and GetSupportFeature as two-byte characters, and a size of 4 cuts -46.50 to
    // -46. with no terminator.
    const struct {
        const char* name;
        uint32_t size;
        const char* bytes;
    } rows[] = {
        {"GetMinVol", 10, "-46.50    "},
        {"GetMinVol", 4, "-46."},
        {"MuteControl", 7, "0\0 \0 \0 "},
        {"GetSupportFeature", 6, "V\0o\0l\0"},
    };
    for (const auto& row : rows) {
        // 16 bytes of 0xAB mark anything written past valueSize; expected keeps 0xAB after the
        // row's bytes.
        std::vector<uint8_t> buffer(16, 0xAB);
        void* value = buffer.data();
        EXPECT_EQ(
            lib.propertyControl(A, Wide(row.name).data(), &value, row.size, nullptr, 0, kConfRead),
            kConfSuccess)
            << row.name;
        std::vector<uint8_t> expected(row.bytes, row.bytes + row.size);
        expected.resize(buffer.size(), 0xAB);
        EXPECT_EQ(buffer, expected) << row.name << " in " << row.size;
    }
    ASSERT_EQ(lib.Sim("fault clear"), "ok");
    EXPECT_EQ(calls.ReadNarrow(A, "GetMinVol"), "-46.50");
}

TEST_F(SimHeadsetControlTest, GetAndSetReachTheHeadsetsState) {
    // Without a device letter the command goes to the device that has the property, A where both
    // do; novalue means a property not yet set.
    const struct {
        const char* command;
        const char* reply;
        int32_t result;
    } rows[] = {
        {"get EQ_Slider1", "novalue", kConfSuccess},
        {"get VolumeControl", "-23.00", kConfSuccess},  // device A's
        {"get B VolumeControl", "9.00", kConfSuccess},
        {"get MagicVoice_Selection", "novalue", kConfSuccess},  // device B's
        {"set B MagicVoice_Selection 2", "ok", kConfSuccess},
        {"get MagicVoice_Selection", "2", kConfSuccess},
        {"set B VolumeScalarControl 0.75", "ok", kConfSuccess},
        {"get B VolumeScalarControl", "0.75", kConfSuccess},
        {"set A GetMinVol -60", "ok", kConfSuccess},
        {"get A GetMinVol", "-60.00", kConfSuccess},
        {"get GetSupportFeature", kAllFeatures, kConfSuccess},
        {"set B VolumeScalarControl 2", "error: a scalar is 0..1", kConfOutOfRange},
        {"set B MagicVoice_Selection two", "error: not an integer", kConfOutOfRange},
        {"set B EQ_Slider1 3", "error: no such property on that device", kConfUnsupported},
        {"get A AAMuteControl", "error: no such property on that device", kConfUnsupported},
        {"get Bass", "error: unknown property", kConfUnsupported},
        {"fault sometimes", "error: unknown fault", kConfUnsupported},
        {"fault features -1", "error: bad feature count", kConfOutOfRange},
        {"dance", "error: unknown command", kConfUnsupported},
        {"", "error: empty command", kConfUnsupported},
    };
    for (const auto& row : rows) {
        // Starting at -1 makes a code the call never writes fail the check.
        int32_t result = -1;
        EXPECT_EQ(lib.Sim(row.command, &result), row.reply) << row.command;
        EXPECT_EQ(result, row.result) << row.command;
    }
    // What was set is what the property calls answer.
    EXPECT_EQ(calls.ReadWide(B, "MagicVoice_Selection"), "2");
    EXPECT_EQ(calls.ReadNarrow(B, "VolumeControl"), "19.50");  // -12 + 0.75 x 42 = 19.50
    EXPECT_EQ(calls.ReadNarrow(A, "GetMinVol"), "-60.00");
}

TEST_F(SimHeadsetControlTest, ResetRestoresTheFreshHeadset) {
    ASSERT_EQ(calls.Write(A, "EQ_Slider2", 4), kConfSuccess);
    ASSERT_EQ(calls.Write(A, "VolumeScalarControl", 0.9f), kConfSuccess);
    ASSERT_EQ(lib.Sim("fault features 3"), "ok");
    ASSERT_EQ(lib.Sim("fault nodevice"), "ok");
    ASSERT_EQ(lib.Sim("reset"), "ok");
    EXPECT_EQ(lib.Sim("calls"), "0");
    EXPECT_EQ(lib.Sim("get EQ_Slider2"), "novalue");
    // 0.50 is the fresh scalar, so the 0.9 written above is gone.
    EXPECT_EQ(lib.Sim("get A VolumeScalarControl"), "0.50");
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    EXPECT_EQ(lib.Count(0), 2u);
    // The features fault set above is gone too: the full list is back.
    EXPECT_EQ(calls.ReadWide(lib.Device(0, 1), "GetSupportFeature"), kAllFeatures);
}

TEST_F(SimHeadsetControlTest, RepliesAreCutToTheBufferAndAlwaysTerminated) {
    char reply[6];
    std::memset(reply, 'x', sizeof reply);
    // A 4-byte buffer keeps three characters and a terminator and reports out of range; the bytes
    // past it stay 'x'.
    EXPECT_EQ(lib.simCommand("get A GetMinVol", reply, 4), kConfOutOfRange);
    EXPECT_EQ(std::string(reply, 6), std::string("-46\0xx", 6));
    // A null reply with size 0 still runs the command and arms the init fault.
    EXPECT_EQ(lib.simCommand("fault init", nullptr, 0), kConfSuccess);
    // A null reply with a nonzero size is refused without running, so reset does not clear the
    // fault.
    EXPECT_EQ(lib.simCommand("reset", nullptr, 8), kConfOutOfRange);
    EXPECT_EQ(lib.simCommand(nullptr, reply, sizeof reply), kConfOutOfRange);
    // The armed fault is still there: the null reply above ran nothing.
    EXPECT_NE(lib.init(), kConfSuccess);
}

// With the ALSA backend the control commands answer unsupported before and after init, while init
// and listing work; the counts then come from the machine's own devices, hence the skip.
TEST(SimHeadsetControlUnderAlsaTest, TheControlIsOffAndNoHeadsetIsFoundWithoutItsCard) {
    ScopedEnv alsa{"ZENTOR_OSCONF", "alsa"};
    OsConfLibrary lib;
    ASSERT_EQ(lib.Problem(), "");
    int32_t result = -1;
    lib.Sim("reset", &result);
    EXPECT_EQ(result, kConfUnsupported);
    ASSERT_EQ(lib.init(), kConfSuccess);
    lib.Sim("calls", &result);
    EXPECT_EQ(result, kConfUnsupported);
    ASSERT_EQ(lib.createDeviceList(), kConfSuccess);
    if (lib.Count(0) > 0) {
        GTEST_SKIP() << "this machine has a headset of vendor 0x0C76";
    }
    EXPECT_EQ(lib.Count(1), 0u);
    lib.unInit();
}

}  // namespace
