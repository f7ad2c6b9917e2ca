// Every lighting mode of the mouse pad, as zentor-lightdump prints it, against
// what each mode must show: the pad's 15 LEDs, a frame every 28, 23, 18, 13
// or 7 ms by speed level, brightness levels giving A = 0, 80, 135, 195, 255.
// Each mode is checked for the shape of its light (one colour or many, still
// or moving, rising or falling), not for the engine's own numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "support/ProgramProcesses.h"

namespace {

using testing_support::ProgramProcesses;

constexpr std::size_t kPadLeds = 15;
constexpr int kTicks[] = {28, 23, 18, 13, 7};
constexpr int kLevel[] = {0, 80, 135, 195, 255};

struct Led {
    int r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Led& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Led& o) const { return !(*this == o); }
    bool operator<(const Led& o) const {
        return std::tie(r, g, b, a) < std::tie(o.r, o.g, o.b, o.a);
    }
    bool Dark() const { return r == 0 && g == 0 && b == 0 && a == 0; }
};

struct Frame {
    long timeMs = 0;
    std::vector<Led> leds;
};

std::string Show(const Led& l) {
    std::ostringstream out;
    out << l.r << "," << l.g << "," << l.b << "," << l.a;
    return out.str();
}

// "frame N at T ms: RRGGBBAA ..." per line.
bool ParseFrame(const std::string& line, Frame* frame) {
    std::istringstream in(line);
    std::string word, at, ms;
    long index = 0;
    if (!(in >> word >> index >> at >> frame->timeMs >> ms) || word != "frame" || ms != "ms:") {
        return false;
    }
    for (std::string hex; in >> hex;) {
        if (hex.size() != 8) {
            return false;
        }
        const unsigned long v = std::stoul(hex, nullptr, 16);
        frame->leds.push_back({static_cast<int>(v >> 24), static_cast<int>(v >> 16 & 0xFF),
                               static_cast<int>(v >> 8 & 0xFF), static_cast<int>(v & 0xFF)});
    }
    return true;
}

std::vector<Frame> DumpPad(const std::string& args, int frames) {
    ProgramProcesses programs;
    QStringList list = QString::fromStdString(args).split(' ', Qt::SkipEmptyParts);
    list << "--kind"
         << "pad"
         << "--frames" << QString::number(frames);
    QProcess* process = programs.Start("zentor-lightdump", list);
    EXPECT_TRUE(process->waitForFinished(60000));
    EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    std::vector<Frame> dumped;
    std::istringstream out(process->readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);) {
        Frame frame;
        EXPECT_TRUE(ParseFrame(line, &frame)) << line;
        EXPECT_EQ(frame.leds.size(), kPadLeds) << line;
        dumped.push_back(frame);
    }
    EXPECT_EQ(dumped.size(), static_cast<std::size_t>(frames));
    return dumped;
}

bool AllLeds(const Frame& f, const Led& expected) {
    return std::all_of(f.leds.begin(), f.leds.end(), [&](const Led& l) { return l == expected; });
}

bool OneColour(const Frame& f) {
    return AllLeds(f, f.leds.front());
}

// A colour of the wheel has one channel full and another empty.
bool OnTheWheel(const Led& l) {
    return std::max({l.r, l.g, l.b}) == 255 && std::min({l.r, l.g, l.b}) == 0;
}

// A wave: at any frame, a LED shows what its neighbour (the next one going
// forward, the previous one going back) showed seven frames before.
void CheckWaveMoves(const std::vector<Frame>& frames, bool forward) {
    for (std::size_t f = 7; f < frames.size(); ++f) {
        for (std::size_t i = 1; i + 1 < kPadLeds; ++i) {
            const std::size_t from = forward ? i + 1 : i - 1;
            ASSERT_EQ(frames[f].leds[i], frames[f - 7].leds[from]) << "frame " << f << " LED " << i;
        }
    }
    for (std::size_t f = 1; f < frames.size(); ++f) {
        ASSERT_NE(frames[f].leds, frames[f - 1].leds) << "frame " << f << " did not move";
    }
}

// Frames follow the speed's tick count, for every speed level.
TEST(PadModesProgramTest, FramesFollowTheSpeedLevel) {
    for (int speed = 0; speed <= 4; ++speed) {
        SCOPED_TRACE(speed);
        const auto frames = DumpPad("--mode 1 --speed " + std::to_string(speed), 4);
        ASSERT_EQ(frames.size(), 4u);
        for (std::size_t f = 0; f < frames.size(); ++f) {
            EXPECT_EQ(frames[f].timeMs, static_cast<long>(kTicks[speed] * (f + 1)));
        }
    }
}

// Static: the set colour on every LED at the brightness's intensity, in
// every frame, whatever the multi-colour flag.
TEST(PadModesProgramTest, StaticShowsTheColourAtTheBrightness) {
    for (int level = 0; level <= 4; ++level) {
        for (const char* multi : {"", " --multicolour"}) {
            SCOPED_TRACE(testing::Message() << "level " << level << multi);
            const auto frames = DumpPad(
                "--mode 3 --colour 10,200,30 --brightness " + std::to_string(level) + multi, 5);
            for (const Frame& f : frames) {
                EXPECT_TRUE(AllLeds(f, {10, 200, 30, kLevel[level]})) << Show(f.leds[0]);
            }
        }
    }
}

// Off, and the modes the pad leaves to the (here empty) effect sequence:
// every LED dark whatever the colour and brightness.
TEST(PadModesProgramTest, OffAndEmptyEffectModesAreDark) {
    for (const char* mode : {"8", "5", "9", "30", "255"}) {
        SCOPED_TRACE(mode);
        const auto frames =
            DumpPad(std::string("--mode ") + mode + " --colour 10,200,30 --multicolour", 5);
        for (const Frame& f : frames) {
            EXPECT_TRUE(AllLeds(f, {0, 0, 0, 0})) << Show(f.leds[0]);
        }
    }
}

// Spectrum: the whole pad in one wheel colour at the brightness, a new one
// each frame, round the whole wheel (192 colours) and back.
TEST(PadModesProgramTest, SpectrumGoesRoundTheWheel) {
    const auto frames = DumpPad("--mode 1 --speed 4 --brightness 2", 193);
    std::set<Led> colours;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        ASSERT_TRUE(OneColour(frames[f]));
        const Led& l = frames[f].leds.front();
        EXPECT_TRUE(OnTheWheel(l)) << Show(l);
        EXPECT_EQ(l.a, kLevel[2]);
        if (f > 0) {
            EXPECT_NE(l, frames[f - 1].leds.front());
        }
        colours.insert(l);
    }
    EXPECT_EQ(colours.size(), 192u);
    EXPECT_EQ(frames[192].leds, frames[0].leds);
}

// Breathing: one colour on every LED whose intensity rises to the full
// brightness and falls back to dark within 128 frames; with multi-colour the
// next breath takes another colour.
TEST(PadModesProgramTest, BreathingRisesAndFalls) {
    const auto frames = DumpPad("--mode 2 --speed 4 --colour 10,200,30", 260);
    std::vector<int> alpha;
    for (const Frame& f : frames) {
        ASSERT_TRUE(OneColour(f));
        const Led& l = f.leds.front();
        ASSERT_EQ(std::tie(l.r, l.g, l.b), std::make_tuple(10, 200, 30));
        alpha.push_back(l.a);
    }
    const auto breath = alpha.begin() + 128;
    const auto top = std::max_element(alpha.begin(), breath);
    EXPECT_GE(*top, 250);
    EXPECT_TRUE(std::is_sorted(alpha.begin(), top)) << "rises";
    EXPECT_TRUE(std::is_sorted(std::make_reverse_iterator(breath), std::make_reverse_iterator(top)))
        << "falls";
    EXPECT_LE(*std::min_element(alpha.begin(), breath), 1);
    EXPECT_EQ(std::vector<int>(alpha.begin(), breath), std::vector<int>(breath, breath + 128))
        << "the next breath is the same";

    const auto multi = DumpPad("--mode 2 --speed 4 --multicolour", 260);
    std::set<std::tuple<int, int, int>> hues;
    for (const Frame& f : multi) {
        ASSERT_TRUE(OneColour(f));
        const Led& l = f.leds.front();
        if (l.a > 0) {
            hues.insert({l.r, l.g, l.b});
        }
    }
    EXPECT_GE(hues.size(), 2u) << "one colour per breath";
}

// Blink: the whole pad on in the set colour at the brightness, then dark,
// each for the speed's blink period of 200 ms units.
TEST(PadModesProgramTest, BlinkTogglesEveryPeriod) {
    constexpr int kPeriodMs = 7 * 200;  // speed 4
    const auto frames = DumpPad("--mode 4 --speed 4 --colour 10,200,30 --brightness 3", 650);
    std::vector<long> toggles;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const bool on = AllLeds(frames[f], {10, 200, 30, kLevel[3]});
        ASSERT_TRUE(on || AllLeds(frames[f], {0, 0, 0, 0})) << "frame " << f;
        if (f == 0) {
            EXPECT_TRUE(on) << "on at once";
        } else if (on != AllLeds(frames[f - 1], {10, 200, 30, kLevel[3]})) {
            toggles.push_back(frames[f].timeMs);
        }
    }
    ASSERT_GE(toggles.size(), 2u);
    for (std::size_t i = 1; i < toggles.size(); ++i) {
        EXPECT_GE(toggles[i] - toggles[i - 1], kPeriodMs);
        EXPECT_LT(toggles[i] - toggles[i - 1], kPeriodMs + kTicks[4]);
    }
}

// Wave: neighbouring LEDs differ, and the pattern walks along the pad in the
// direction's sense; in wheel colours at the brightness with multi-colour,
// else the set colour with intensities spread along the LEDs.
TEST(PadModesProgramTest, WaveMovesAlongThePad) {
    for (const bool forward : {true, false}) {
        SCOPED_TRACE(forward ? "forward" : "backward");
        const std::string direction = forward ? " --direction 1" : " --direction 0";
        const auto multi = DumpPad("--mode 0 --speed 4 --multicolour" + direction, 30);
        for (const Frame& f : multi) {
            for (std::size_t i = 0; i < kPadLeds; ++i) {
                ASSERT_TRUE(OnTheWheel(f.leds[i]) && f.leds[i].a == 255) << Show(f.leds[i]);
                if (i > 0) {
                    ASSERT_NE(f.leds[i], f.leds[i - 1]);
                }
            }
        }
        CheckWaveMoves(multi, forward);

        const auto single = DumpPad("--mode 0 --speed 4 --colour 10,200,30" + direction, 30);
        for (const Frame& f : single) {
            std::set<int> alphas;
            for (const Led& l : f.leds) {
                ASSERT_EQ(std::tie(l.r, l.g, l.b), std::make_tuple(10, 200, 30));
                alphas.insert(l.a);
            }
            ASSERT_GT(alphas.size(), 1u);
        }
        CheckWaveMoves(single, forward);
    }
}

// Pulse: the LEDs rise and fall in small steps, in the set colour without
// multi-colour, each reaching full brightness and going dark again.
TEST(PadModesProgramTest, PulseRisesAndFallsGently) {
    const auto frames = DumpPad("--mode 6 --speed 4 --colour 10,200,30", 120);
    for (std::size_t i = 0; i < kPadLeds; ++i) {
        SCOPED_TRACE(i);
        bool bright = false, darkAfter = false;
        for (std::size_t f = 0; f < frames.size(); ++f) {
            const Led& l = frames[f].leds[i];
            if (l.a > 0) {
                ASSERT_EQ(std::tie(l.r, l.g, l.b), std::make_tuple(10, 200, 30));
            }
            if (f > 0) {
                ASSERT_LE(std::abs(l.a - frames[f - 1].leds[i].a), 15) << "frame " << f;
            }
            bright = bright || l.a >= 250;
            darkAfter = darkAfter || (bright && l.a == 0);
        }
        EXPECT_TRUE(bright);
        EXPECT_TRUE(darkAfter);
    }
}

// Comet: the LEDs go in pairs, the brightest pair travels along the pad and
// the pairs it left fade behind it.
TEST(PadModesProgramTest, CometTravelsOverPairs) {
    const auto frames = DumpPad("--mode 7 --speed 4", 40);
    std::set<std::size_t> heads;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE(f);
        const auto& leds = frames[f].leds;
        for (std::size_t p = 0; p + 1 < kPadLeds; p += 2) {
            ASSERT_EQ(leds[p], leds[p + 1]) << "pair " << p / 2;
        }
        std::size_t head = 0;
        for (std::size_t p = 0; p + 1 < kPadLeds; p += 2) {
            if (leds[p].a > leds[head].a) {
                head = p;
            }
        }
        heads.insert(head / 2);
        EXPECT_GT(leds[head].a, 0);
    }
    EXPECT_GE(heads.size(), 3u) << "the head moves";
    // Behind a bright pair the next frame shows it dimmer.
    bool faded = false;
    for (std::size_t f = 1; f < frames.size(); ++f) {
        for (std::size_t p = 0; p + 1 < kPadLeds; p += 2) {
            faded =
                faded || (frames[f].leds[p].a > 0 && frames[f].leds[p].a < frames[f - 1].leds[p].a);
        }
    }
    EXPECT_TRUE(faded);
}

}  // namespace
