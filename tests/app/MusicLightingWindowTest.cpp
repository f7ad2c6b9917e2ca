// The music lighting in the real main window with a simulated keyboard and
// the real capture companion playing a sine of its own: the keys of the
// sine's band light and the others stay dark; a companion that ends is
// started again and greeted again; a companion that cannot be started is told
// once; the chosen group's levels reach the companion on connect and again
// after a profile reset, which brings back the default groups.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>

#include <QTimer>

#include "MainWndTestSupport.h"
#include "SpectrumFrame.h"
#include "app/SimulatedDevices.h"
#include "devices/LightTables.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "platform/MessageBus.h"
#include "profile/JsonFile.h"
#include "support/ProgramProcesses.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/SliderUI.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using apptest::AnsweredMessages;
using apptest::MainWndHarness;
using apptest::WaitUntil;
using testing_support::Watchdog;

constexpr int kSineBand = 14;

class MusicLightingWindowTest : public ::testing::Test {
protected:
    void TearDown() override {
        h.reset();
        devices.reset();
        app::CMusicLighting::SetRecorder({});
    }

    // The window with a simulated keyboard; the companion at program with
    // arguments, talking to the window over a bus of the test's own.
    void Start(const fs::path& program, const std::vector<std::string>& arguments,
               const std::function<void(const fs::path&)>& prepare = {}) {
        testing_support::EnsureApp();
        ASSERT_TRUE(bus.Listen(app::kAppTitle));
        app::CMusicLighting::SetRecorder({program, arguments});
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install("keyboard"));
        h = std::make_unique<MainWndHarness>(app::CMainWnd::TrayMode::kAvailable, fs::path(),
                                             prepare);
        h->wnd->SetBroadcaster([this](const std::string& name, int64_t w, int64_t l,
                                      const std::vector<uint8_t>& data) {
            sent.push_back({name, w, l, data});
            bus.Broadcast({name, w, l, data});
        });
        bus.SetHandler([this](uint32_t, const platform::BusMessage& message) {
            if (message.name == app::kAudioRecordCommandGuid && message.data.empty() &&
                message.wParam == 0) {
                companion = static_cast<pid_t>(message.lParam);
            }
            if (message.wParam == 1 && !message.data.empty()) {
                arrivals.push_back(std::chrono::steady_clock::now());
                if (arrivals.size() > 50) {
                    arrivals.pop_front();
                }
            }
            h->wnd->Music().HandleBusMessage(message);
        });
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil(
            [&] { return Keyboard() != nullptr && Keyboard()->Keyboard().Tables().read; }, 8000));
        ASSERT_TRUE(h->Settle());
    }
    void StartWithSine(const std::function<void(const fs::path&)>& prepare = {}) {
        const double hz = audiorecord::BandCentreHz(kSineBand);
        Start(platform::ProgramFolder() / "AudioRecord", {"--source", "sine:" + std::to_string(hz)},
              prepare);
    }

    pages::CVexmoorKeyboardDevice* Keyboard() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            if (auto* page = dynamic_cast<pages::CVexmoorKeyboardDevice*>(
                    h->wnd->Strip().Option(i)->GetPage())) {
                return page;
            }
        }
        return nullptr;
    }

    // Column bars in blue on black.
    void MusicMode() {
        devices::KeyboardSession& session = Keyboard()->Keyboard();
        session.SetAudioLighting(profile::FromWords(profile::AudioLightWords{0, 0xFF0000, 0}));
        profile::LightInfo light = session.Lighting();
        light.selectItem = 29;
        light.light = 4;
        session.SetLighting(light);
    }

    // The brightest byte the simulated keyboard last got for the keys of
    // column c of the key matrix.
    int ColumnLight(int c) {
        const auto tables = Keyboard()->Keyboard().Tables();
        const std::vector<uint8_t> frame = devices->DeviceOf(sim::SimKind::kKeyboard)->LastFrame();
        int brightest = 0;
        for (uint8_t p : devices::kKeyMatrix[static_cast<std::size_t>(c)]) {
            if (p >= devices::kNoPosition) {
                continue;
            }
            const std::size_t led = tables.ledMap[p];
            for (std::size_t i = 3 * led; i < 3 * led + 3 && i < frame.size(); ++i) {
                brightest = std::max(brightest, int{frame[i]});
            }
        }
        return brightest;
    }

    bool OnlyTheSinesColumnLit() {
        for (int c = 0; c < devices::kMatrixColumns; ++c) {
            if ((ColumnLight(c) > 0) != (c == kSineBand)) {
                return false;
            }
        }
        return true;
    }

    // The connect commands broadcast so far.
    int Greetings() const {
        int n = 0;
        for (const auto& b : sent) {
            n += b.name == app::kAudioRecordCommandGuid && b.data.empty() && b.wParam == 0;
        }
        return n;
    }

    // R, G, B of the last level block broadcast; empty when none was.
    std::vector<int32_t> LastLevels() const {
        for (auto b = sent.rbegin(); b != sent.rend(); ++b) {
            if (b->name == app::kAudioRecordCommandGuid && b->wParam == 10) {
                EXPECT_EQ(b->data.size(), 40u);
                std::vector<int32_t> levels;
                for (std::size_t i = 0; i < 12; i += 4) {
                    levels.push_back(b->data[i] | b->data[i + 1] << 8 | b->data[i + 2] << 16 |
                                     b->data[i + 3] << 24);
                }
                return levels;
            }
        }
        return {};
    }

    testing_support::ProgramProcesses programs;
    testing_support::ScopedEnv runtime{"XDG_RUNTIME_DIR", programs.Root().string()};
    platform::MessageBus bus;
    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
    pid_t companion = 0;
    // When the latest spectrum blocks arrived.
    std::deque<std::chrono::steady_clock::time_point> arrivals;
    // What the window broadcast to the companions.
    std::vector<apptest::Broadcast> sent;
};

TEST_F(MusicLightingWindowTest, TheSinesColumnLightsAndTheOthersStayDark) {
    Watchdog watchdog(60s, "music lighting from a sine");
    StartWithSine();
    ASSERT_TRUE(WaitUntil([&] { return h->wnd->Music().RecorderKnown(); }, 10000));
    EXPECT_EQ(h->Count("OnRecorderFailed"), 0);
    MusicMode();
    EXPECT_TRUE(WaitUntil([&] { return OnlyTheSinesColumnLit(); }, 10000))
        << "column " << kSineBand << ": " << ColumnLight(kSineBand) << ", column " << kSineBand - 1
        << ": " << ColumnLight(kSineBand - 1) << ", column " << kSineBand + 1 << ": "
        << ColumnLight(kSineBand + 1);
    // The sine keeps it so.
    WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(OnlyTheSinesColumnLit());
    // The watch waits on its stop event, never in a sleep: it ends within
    // the workers' time-out.
    EXPECT_EQ(h->wnd->Workers().Shutdown(), 0);
}

TEST_F(MusicLightingWindowTest, ACompanionThatEndedIsStartedAndGreetedAgain) {
    Watchdog watchdog(60s, "the companion's restart");
    StartWithSine();
    ASSERT_TRUE(WaitUntil([&] { return companion > 0 && h->wnd->Music().RecorderKnown(); }, 10000));
    const pid_t first = companion;
    const int greetings = Greetings();
    ASSERT_EQ(kill(first, SIGKILL), 0);
    ASSERT_TRUE(WaitUntil([&] { return companion != first && Greetings() > greetings; }, 10000));
    EXPECT_GE(h->Count("OnRecorderEnded"), 1);
    // The greeting in its order, then the levels.
    const auto& b = sent;
    std::size_t at = 0;
    for (int seen = 0; at < b.size(); ++at) {
        if (b[at].name == app::kAudioRecordCommandGuid && b[at].data.empty() && b[at].wParam == 0 &&
            ++seen == greetings + 1) {
            break;
        }
    }
    ASSERT_LT(at + 3, b.size());
    EXPECT_EQ(b[at + 1].wParam, 3);
    EXPECT_EQ(b[at + 2].wParam, 1);
    EXPECT_EQ(b[at + 3].wParam, 10);
    EXPECT_EQ(h->Count("OnRecorderFailed"), 0);
}

// The companion holds its running mark: a second one started by hand ends
// at once. The main window's light sliders reach the running one as
// commands. With the program's bus gone, the companion ends by itself.
TEST_F(MusicLightingWindowTest, OneCompanionRunsHearsTheSlidersAndEndsWithTheBus) {
    Watchdog watchdog(60s, "the companion's mark and end");
    StartWithSine();
    ASSERT_TRUE(WaitUntil([&] { return companion > 0 && h->wnd->Music().RecorderKnown(); }, 10000));
    QProcess* second = programs.Start("AudioRecord", {"--source", "sine:440"});
    ASSERT_TRUE(WaitUntil([&] { return second->state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_NE(second->readAllStandardError().toStdString().find("another AudioRecord is running"),
              std::string::npos);

    DuiLib::CSliderUI slider;
    slider.SetName("G_light_slider");
    slider.SetMaxValue(9);
    slider.SetValue(4);
    DuiLib::TNotifyUI msg;
    msg.sType = "valuechanged";
    msg.pSender = &slider;
    sent.clear();
    h->wnd->Notify(msg);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, app::kAudioRecordCommandGuid);
    EXPECT_EQ(sent[0].wParam, 7);
    EXPECT_EQ(sent[0].lParam, 4);

    const pid_t running = companion;
    h.reset();
    bus.Close();
    // Reaped by nobody here: ended is a zombie or gone.
    auto ended = [running] {
        std::ifstream stat("/proc/" + std::to_string(running) + "/stat");
        std::string line;
        return !std::getline(stat, line) || line.find(") Z ") != std::string::npos;
    };
    EXPECT_TRUE(WaitUntil(ended, 10000));
}

TEST_F(MusicLightingWindowTest, ACompanionThatCannotStartIsToldOnceFromTheWindow) {
    Watchdog watchdog(60s, "a missing companion");
    AnsweredMessages boxes;
    Start(programs.Root() / "no-such-AudioRecord", {});
    ASSERT_TRUE(WaitUntil([&] { return h->Count("OnRecorderFailed") >= 3; }, 10000));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Record open failed!");
    EXPECT_FALSE(h->wnd->Music().RecorderKnown());
}

TEST_F(MusicLightingWindowTest, TheChosenGroupsLevelsReachTheCompanionAgainAfterAReset) {
    Watchdog watchdog(60s, "the group levels");
    StartWithSine([](const fs::path& data) {
        Json::Value device;
        Json::Value& info = device["AudioLightInfo"];
        info["nAudioStyle"] = 2;
        info["nStyleR2"] = 5;
        info["nStyleG2"] = 0;
        info["nStyleB2"] = 7;
        Json::Value file;
        file["Device"] = device;
        fs::create_directories(data / "Zentor Keyboard");
        ASSERT_TRUE(profile::TryWriteJsonFile(file, data / "Zentor Keyboard" / "AudioFile.json"));
    });
    ASSERT_TRUE(WaitUntil([&] { return !LastLevels().empty(); }, 10000));
    EXPECT_EQ(LastLevels(), (std::vector<int32_t>{5, 1, 7})) << "a green of 0 goes as 1";

    // A profile reset of the keyboard: the default groups, whose first one is
    // chosen, replace the user's and the companion hears them.
    AnsweredMessages boxes;
    ASSERT_TRUE(h->Driver().Click("profile_fun_spread_btn"));
    ASSERT_TRUE(h->Driver().Click("device_reset_btn"));
    ASSERT_TRUE(h->Settle());
    EXPECT_EQ(LastLevels(), (std::vector<int32_t>{9, 5, 2}));
    const fs::path shipped = fs::path(ZENTOR_SOURCE_DIR) / "DefaultData" / "AudioFile.json";
    EXPECT_EQ(profile::ReadJsonFile(h->data.Path() / "Zentor Keyboard" / "AudioFile.json"),
              profile::ReadJsonFile(shipped));
}

// The music window, opened from the audio panel: the chosen group's levels
// show, another group shows its own, an emptied name takes the group's
// default, and a confirmed edit is kept in the user's file and sent.
TEST_F(MusicLightingWindowTest, TheMusicWindowEditsTheGroups) {
    Watchdog watchdog(60s, "the music window");
    StartWithSine();
    ASSERT_TRUE(WaitUntil([&] { return !LastLevels().empty(); }, 10000));
    ASSERT_TRUE(h->Driver().SelectItem("light_combo_modeSelect", 29));
    std::vector<int> shown;
    bool driven = false;
    QTimer::singleShot(100, [&] {
        DuiLib::CPaintManagerUI* pm = DuiLib::CUiTestDriver::FindShownWindow("MusicWnd");
        ASSERT_NE(pm, nullptr);
        DuiLib::CUiTestDriver music(*pm);
        auto value = [&](const char* name) {
            return music.Find<DuiLib::CSliderUI>(name)->GetValue();
        };
        auto slide = [&](const char* name, int v) {
            music.Find<DuiLib::CSliderUI>(name)->SetValue(v);
            pm->SendNotify(music.Find(name), "valuechanged");
        };
        shown = {value("audio_r_slider"), value("audio_g_slider"), value("audio_b_slider")};
        EXPECT_EQ(music.Find("audio_edit_name2")->GetText(), "Rock");
        ASSERT_TRUE(music.Click("audio_select_tab4"));
        DuiLib::CUiTestDriver::ProcessEvents(20);
        shown.push_back(value("audio_b_slider"));
        slide("audio_r_slider", 3);
        slide("audio_g_slider", 0);
        ASSERT_TRUE(music.Focus("audio_edit_name3"));
        music.Find("audio_edit_name3")->SetText("");
        ASSERT_TRUE(music.Focus("audio_edit_name1"));
        DuiLib::CUiTestDriver::ProcessEvents(20);
        EXPECT_EQ(music.Find("audio_edit_name3")->GetText(), "第三组");
        driven = true;
        ASSERT_TRUE(music.Click("okbtn"));
    });
    ASSERT_TRUE(h->Driver().Click("music_setting_btn"));
    ASSERT_TRUE(driven);
    EXPECT_EQ(shown, (std::vector<int>{9, 5, 2, 4})) << "group 1, then group 4's blue";
    EXPECT_EQ(LastLevels(), (std::vector<int32_t>{3, 1, 4}));
    const Json::Value info = profile::ReadJsonFile(h->data.Path() / "Zentor Keyboard" /
                                                   "AudioFile.json")["Device"]["AudioLightInfo"];
    EXPECT_EQ(info["nAudioStyle"].asInt(), 3);
    EXPECT_EQ(info["nStyleR3"].asInt(), 3);
    EXPECT_EQ(info["nStyleG3"].asInt(), 0) << "kept as chosen; only the companion gets 1";
    EXPECT_EQ(info["nStyleName3"].asString(), "第三组");
    EXPECT_EQ(info["nStyleName4"].asString(), "Electronic");
}

TEST_F(MusicLightingWindowTest, BlocksOfTheWrongSizeChangeNothing) {
    Start(fs::path(), {});
    const auto before = h->wnd->Music().Bands().Levels();
    for (std::size_t size : {1u, 7u, 2001u}) {
        EXPECT_TRUE(h->wnd->Music().HandleBusMessage(
            {app::kAudioRecordCommandGuid, 1, 0, std::vector<uint8_t>(size, 0x7F)}));
    }
    EXPECT_EQ(h->wnd->Music().Bands().Levels(), before);
    EXPECT_FALSE(h->wnd->Music().HandleBusMessage({"Game_Start", 1, 0, {1, 2, 3, 4}}));
}

// With a real sound server: a private PulseAudio server with a null sink,
// a sine played into it, the companion hearing the sink's monitor as the
// desktop's default output. Skipped where the server cannot start.
class MusicLightingSoundServerTest : public MusicLightingWindowTest {
protected:
    static constexpr int kSilenceMs = 500;
    static constexpr int kToneMs = 1500;

    // Starts the server; false (with why) when it cannot.
    bool StartServer(std::string& why) {
        for (const char* program : {"/usr/bin/pulseaudio", "/usr/bin/paplay", "/usr/bin/pacat"}) {
            if (!fs::exists(program)) {
                why = std::string(program) + " is not installed";
                return false;
            }
        }
        programs.Environment().insert("HOME", QString::fromStdString(programs.Root().string()));
        server = programs.Start("/usr/bin/pulseaudio",
                                {"-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                                 "-L", "module-native-protocol-unix", "-L",
                                 "module-null-sink sink_name=null", "-L", "module-always-sink"});
        const fs::path socket = programs.Root() / "pulse" / "native";
        WaitUntil([&] { return fs::exists(socket) || server->state() == QProcess::NotRunning; },
                  10000);
        if (!fs::exists(socket)) {
            why = "the server did not start: " + server->readAllStandardError().toStdString();
            return false;
        }
        // A null sink with no stream that asks for a short latency renders
        // ahead in blocks of up to two seconds, and its monitor hears a new
        // sound only after them. A desktop's sink always has such a stream;
        // here an endless silence at 20 ms is it.
        programs.Start("/usr/bin/pacat",
                       {"--playback", "-d", "null", "--latency-msec=20", "--format=s16le",
                        "--rate=44100", "--channels=2", "/dev/zero"});
        return true;
    }

    // kSilenceMs of silence, then kToneMs of a sine at hz (half of full
    // scale), stereo, 16 bits at 44100 Hz.
    fs::path WriteTone(double hz) {
        const fs::path path = programs.Root() / "tone.wav";
        const uint32_t frames = (kSilenceMs + kToneMs) * 441 / 10;
        std::ofstream out(path, std::ios::binary);
        auto put = [&out](uint32_t v, int bytes) {
            for (int i = 0; i < bytes; ++i) {
                out.put(static_cast<char>(v >> (8 * i)));
            }
        };
        out.write("RIFF", 4);
        put(36 + frames * 4, 4);
        out.write("WAVEfmt ", 8);
        put(16, 4);
        put(1, 2);
        put(2, 2);
        put(44100, 4);
        put(44100 * 4, 4);
        put(4, 2);
        put(16, 2);
        out.write("data", 4);
        put(frames * 4, 4);
        const uint32_t silent = kSilenceMs * 441 / 10;
        for (uint32_t f = 0; f < frames; ++f) {
            const double t = static_cast<double>(f) / 44100.0;
            const auto v = static_cast<int16_t>(
                f < silent ? 0 : 16384.0 * std::sin(2.0 * 3.14159265358979 * hz * t));
            put(static_cast<uint16_t>(v), 2);
            put(static_cast<uint16_t>(v), 2);
        }
        return path;
    }

    // A capture just opened on a null sink's monitor first gets its sound
    // late (for a second or two), then in step: the last 50 blocks came at
    // the sound's own pace of a hundred a second, neither in a burst nor a
    // trickle.
    bool CaptureInStep() {
        if (arrivals.size() < 50) {
            return false;
        }
        const auto span = std::chrono::duration_cast<std::chrono::milliseconds>(arrivals.back() -
                                                                                arrivals.front());
        return span.count() >= 400 && span.count() <= 700;
    }

    bool AllDark() {
        for (int c = 0; c < devices::kMatrixColumns; ++c) {
            if (ColumnLight(c) > 0) {
                return false;
            }
        }
        return true;
    }

    QProcess* server = nullptr;
};

TEST_F(MusicLightingSoundServerTest, TheKeysOfThePlayedSinesBandLightAndTheOthersStayDark) {
    Watchdog watchdog(90s, "music lighting with a sound server");
    std::string why;
    if (!StartServer(why)) {
        GTEST_SKIP() << "no private PulseAudio server here: " << why;
    }
    const fs::path tone = WriteTone(audiorecord::BandCentreHz(kSineBand));
    Start(platform::ProgramFolder() / "AudioRecord", {});
    ASSERT_TRUE(WaitUntil([&] { return h->wnd->Music().RecorderKnown(); }, 10000));
    MusicMode();
    ASSERT_TRUE(WaitUntil([&] { return CaptureInStep(); }, 15000));
    EXPECT_TRUE(AllDark()) << "nothing plays yet";

    QProcess* play = programs.Start("/usr/bin/paplay", {"-d", "null", "--latency-msec=20",
                                                        QString::fromStdString(tone.string())});
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] { return OnlyTheSinesColumnLit(); }, 10000))
        << "column " << kSineBand << ": " << ColumnLight(kSineBand) << ", column " << kSineBand - 1
        << ": " << ColumnLight(kSineBand - 1) << ", column " << kSineBand + 1 << ": "
        << ColumnLight(kSineBand + 1);
    // From the tone's start in the file to the key, paplay's own start
    // included: an upper bound of the lighting's latency, reported, not judged.
    const auto lit = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::steady_clock::now() - started)
                         .count() -
                     kSilenceMs;
    RecordProperty("sound_to_key_ms", static_cast<int>(lit));
    std::printf("sound to key: %lld ms\n", static_cast<long long>(lit));
    WaitUntil([] { return false; }, 500);
    EXPECT_TRUE(OnlyTheSinesColumnLit()) << "while the tone lasts";

    // The tone ends: the keys go dark again.
    ASSERT_TRUE(WaitUntil([&] { return play->state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(play->exitCode(), 0) << play->readAllStandardError().toStdString();
    EXPECT_TRUE(WaitUntil([&] { return AllDark(); }, 5000));
}

}  // namespace
