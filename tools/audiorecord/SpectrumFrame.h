// What the capture companion makes of the sound it hears: the spectrum frame
// of 500 values and the six group values it hands the program for every block
// of samples, and the levels of the music group that colour the group values.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace audiorecord {

constexpr int kSampleRate = 44100;
// One block every 441 samples: a hundred a second.
constexpr int kBlockSamples = 441;
// The analysis window: the latest 2048 samples (46 ms).
constexpr int kWindowSamples = 2048;

constexpr int kFrameValues = 500;
constexpr int kGroupValues = 6;
// The program takes 25 bands of five values each, of which it uses the first
// four: each band is cut into four narrower bands of its own.
constexpr int kBands = 25;
constexpr int kSubBands = 4;
constexpr int kValuesPerBand = 5;

// The bands are spaced evenly in pitch from kLowestHz to kHighestHz.
constexpr double kLowestHz = 50.0;
constexpr double kHighestHz = 16000.0;

// A value's scale: a sine of full amplitude comes out at kValueFull; sound
// kFloorDb below full scale and quieter comes out as 0.
constexpr int32_t kValueFull = 2000;
constexpr double kFloorDb = 40.0;

using Frame = std::array<int32_t, kFrameValues>;
using Groups = std::array<int32_t, kGroupValues>;

// The lower edge of narrow band k (0..100; 100 is the top edge) in Hz.
double SubBandEdgeHz(int k);
// The middle of band j in pitch: a tone there stays inside the band.
double BandCentreHz(int j);
// An amplitude (1 = full scale) on the value scale: 0 at the floor and
// below, kValueFull at full scale and above.
int32_t AmplitudeValue(double amplitude);

// The levels R, G, B (0..9) of the chosen music group. Levels outside that
// range, from a damaged block or command, are held to it.
struct GroupLevels {
    int r = 0;
    int g = 0;
    int b = 0;
};
int ClampLevel(int64_t level);

// Turns blocks of mono samples into frames. Each value of a frame carries the
// sign opposite to that of the frame before: the program measures the
// difference of two frames in a row, which thus is the loudness of the two
// blocks together, and a steady tone keeps its keys lit. Allocates only when
// made.
class SpectrumAnalyser {
public:
    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // Takes kBlockSamples samples (-1..1) and fills the frame and the group
    // values of the sound heard up to now.
    void Push(const float* samples, const GroupLevels& levels, Frame& frame, Groups& groups);

private:
    struct Fft;
    std::unique_ptr<Fft> m_fft;
    std::vector<float> m_history;  // the latest kWindowSamples samples
    std::vector<float> m_window;   // Hann
    std::vector<float> m_magnitude;
    int32_t m_sign = 1;
};

}  // namespace audiorecord
