/*
 * Turns each 441-sample block into a 500-value spectrum frame and six group values. Push slides
 * the block into a 2048-sample history, applies the Hann window and runs a kiss_fft real FFT. It
 * scales the bin magnitudes to sine amplitude, takes the loudest bin of each of 100 pitch-spaced
 * narrow bands and maps it through AmplitudeValue. The group values are the overall loudness
 * coloured by the R, G and B levels, plus the loudness of the low and high bands.
 */
#include "SpectrumFrame.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiorecord {
namespace {

constexpr int kBins = kWindowSamples / 2 + 1;
// About 21.5 Hz per bin; the 1025 bins run from 0 Hz to 22050 Hz.
constexpr double kBinHz = static_cast<double>(kSampleRate) / kWindowSamples;
constexpr int kNarrowBands = kBands * kSubBands;

// The loudest bin of narrow band k; a band narrower than a bin takes the bin
// nearest to its middle.
float NarrowBandAmplitude(const std::vector<float>& magnitude, int k) {
    const double lo = SubBandEdgeHz(k);
    const double hi = SubBandEdgeHz(k + 1);
    const int first = static_cast<int>(std::ceil(lo / kBinHz));
    // Selects the bins whose frequencies lie in [lo, hi). For k = 0 (50 to about 53 Hz), first is
    // 3 and last is 2, so the geometric middle, about 51.5 Hz, picks bin 2.
    const int last = std::min(kBins - 1, static_cast<int>(std::ceil(hi / kBinHz)) - 1);
    if (first > last) {
        const int nearest = static_cast<int>(std::lround(std::sqrt(lo * hi) / kBinHz));
        return magnitude[static_cast<std::size_t>(std::clamp(nearest, 0, kBins - 1))];
    }
    float loudest = 0.0f;
    for (int bin = first; bin <= last; ++bin) {
        loudest = std::max(loudest, magnitude[static_cast<std::size_t>(bin)]);
    }
    return loudest;
}

int32_t GroupColour(int level, int32_t loudness) {
    // Level 9 at full loudness 2000 gives 255; level 3 at loudness 1000 gives 765000 / 18000,
    // truncated to 42.
    return static_cast<int32_t>(int64_t{ClampLevel(level)} * 255 * loudness / (9 * kValueFull));
}

}  // namespace

struct SpectrumAnalyser::Fft {
    kiss_fftr_cfg cfg = nullptr;
    std::vector<float> input = std::vector<float>(kWindowSamples);
    std::vector<kiss_fft_cpx> output = std::vector<kiss_fft_cpx>(kBins);
    ~Fft() { kiss_fftr_free(cfg); }
};

double SubBandEdgeHz(int k) {
    // The edges grow in geometric steps of 320^(1/100), about 1.059 each; k = 50 gives about 894
    // Hz.
    return kLowestHz * std::pow(kHighestHz / kLowestHz, static_cast<double>(k) / kNarrowBands);
}

double BandCentreHz(int j) {
    return std::sqrt(SubBandEdgeHz(j * kSubBands) * SubBandEdgeHz((j + 1) * kSubBands));
}

int32_t AmplitudeValue(double amplitude) {
    if (!(amplitude > 0.0)) {
        return 0;
    }
    const double db = 20.0 * std::log10(amplitude);
    // The mapping is linear in decibels: amplitude 1 gives 2000, 0.1 (-20 dB) gives 1000, and 0.01
    // or less gives 0.
    const double scaled = (db + kFloorDb) / kFloorDb * kValueFull;
    return static_cast<int32_t>(std::clamp(scaled, 0.0, static_cast<double>(kValueFull)));
}

int ClampLevel(int64_t level) {
    return static_cast<int>(std::clamp<int64_t>(level, 0, 9));
}

SpectrumAnalyser::SpectrumAnalyser()
    : m_fft(std::make_unique<Fft>()),
      m_history(kWindowSamples, 0.0f),
      m_window(kWindowSamples),
      m_magnitude(kBins, 0.0f) {
    m_fft->cfg = kiss_fftr_alloc(kWindowSamples, 0, nullptr, nullptr);
    for (int i = 0; i < kWindowSamples; ++i) {
        m_window[static_cast<std::size_t>(i)] = static_cast<float>(
            0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (kWindowSamples - 1)));
    }
}

SpectrumAnalyser::~SpectrumAnalyser() = default;

void SpectrumAnalyser::Push(const float* samples, const GroupLevels& levels, Frame& frame,
                            Groups& groups) {
    // Slides the history left by one block and writes the new block at its end, so samples must
    // hold kBlockSamples values.
    std::copy(m_history.begin() + kBlockSamples, m_history.end(), m_history.begin());
    std::copy(samples, samples + kBlockSamples, m_history.end() - kBlockSamples);
    for (std::size_t i = 0; i < m_history.size(); ++i) {
        m_fft->input[i] = m_history[i] * m_window[i];
    }
    kiss_fftr(m_fft->cfg, m_fft->input.data(), m_fft->output.data());
    // A Hann window passes half of a tone's amplitude: a full-scale sine
    // gives a bin of kWindowSamples / 4.
    const float toAmplitude = 4.0f / kWindowSamples;
    for (int bin = 0; bin < kBins; ++bin) {
        const kiss_fft_cpx& c = m_fft->output[static_cast<std::size_t>(bin)];
        m_magnitude[static_cast<std::size_t>(bin)] = std::sqrt(c.r * c.r + c.i * c.i) * toAmplitude;
    }

    // The frame is cleared first so the fifth value of each band stays 0. Narrow band k goes to
    // band k / 4 at slot k % 4, so k = 53 lands at 13 * 5 + 1 = 66.
    frame.fill(0);
    int32_t loudness = 0;
    int32_t low = 0;
    int32_t high = 0;
    for (int k = 0; k < kNarrowBands; ++k) {
        const int32_t value = AmplitudeValue(NarrowBandAmplitude(m_magnitude, k));
        const int band = k / kSubBands;
        frame[static_cast<std::size_t>(band * kValuesPerBand + k % kSubBands)] = m_sign * value;
        loudness = std::max(loudness, value);
        // kBands / 3 is 8, so bands 0 to 7 feed low and bands 17 to 24 feed high; loudness takes
        // all 100 narrow bands.
        if (band < kBands / 3) {
            low = std::max(low, value);
        } else if (band >= kBands - kBands / 3) {
            high = std::max(high, value);
        }
    }
    m_sign = -m_sign;
    groups = {GroupColour(levels.r, loudness),
              GroupColour(levels.g, loudness),
              GroupColour(levels.b, loudness),
              loudness,
              low,
              high};
}

}  // namespace audiorecord
