/*
 * Supplies mono float samples at 44100 Hz from one of three sources named by a description: a
 * generated sine, a looped WAV file, or a PulseAudio record stream. The two generated sources fill
 * the buffer at once and then sleep in a RealTimePacer, so blocks come out at the pace real sound
 * would. The PulseAudio source instead blocks in pa_simple_read until the server has the bytes.
 * OpenSource parses the description, builds and opens the source, and returns nullptr with a
 * problem text when any step fails.
 */
#include "SampleSource.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

#include "SpectrumFrame.h"
#include "WavFile.h"

namespace audiorecord {
namespace {

// Paces a generated source to the sound's own time.
class RealTimePacer {
public:
    // Moves the deadline on by the block's length and sleeps until it; 441 samples add 441 *
    // 1000000 / 44100 = 10000 µs. Because the deadline accumulates, a late wake is made up by a
    // shorter sleep the next time.
    void Wait(int samples) {
        m_due += std::chrono::microseconds(int64_t{samples} * 1000000 / kSampleRate);
        const auto now = std::chrono::steady_clock::now();
        // More than 200 ms behind, the deadline restarts from now, so the source does not burst
        // out the missed blocks to catch up.
        if (m_due < now - std::chrono::milliseconds(200)) {
            m_due = now;  // fell far behind (a stopped process): start afresh
        }
        std::this_thread::sleep_until(m_due);
    }

private:
    // Set at construction, so the first Wait ends one block's length after the source was made.
    std::chrono::steady_clock::time_point m_due = std::chrono::steady_clock::now();
};

class SineSource : public SampleSource {
public:
    // Phase step per sample in radians; at 441 Hz it is 2π/100, one cycle every 100 samples.
    explicit SineSource(double hz) : m_step(2.0 * std::numbers::pi * hz / kSampleRate) {}
    bool Read(float* samples, int count, std::string*) override {
        for (int i = 0; i < count; ++i) {
            // The sine runs at half of full scale. fmod keeps the phase within one turn so it
            // never grows and loses precision.
            samples[i] = static_cast<float>(0.5 * std::sin(m_phase));
            m_phase = std::fmod(m_phase + m_step, 2.0 * std::numbers::pi);
        }
        m_pacer.Wait(count);
        return true;
    }

private:
    double m_step;
    double m_phase = 0.0;
    RealTimePacer m_pacer;
};

// The file's samples over and over.
class WavSource : public SampleSource {
public:
    explicit WavSource(std::vector<float> samples) : m_samples(std::move(samples)) {}
    bool Read(float* samples, int count, std::string*) override {
        for (int i = 0; i < count; ++i) {
            // m_samples is never empty here, because ParseWav succeeds only with at least one
            // frame and a WavSource is made only from its result.
            samples[i] = m_samples[m_next];
            m_next = (m_next + 1) % m_samples.size();
        }
        m_pacer.Wait(count);
        return true;
    }

private:
    std::vector<float> m_samples;
    std::size_t m_next = 0;
    RealTimePacer m_pacer;
};

class PulseSource : public SampleSource {
public:
    ~PulseSource() override {
        if (m_stream != nullptr) {
            pa_simple_free(m_stream);
        }
    }
    bool Open(const std::string& device, std::string* problem) {
        pa_sample_spec spec{};
        spec.format = PA_SAMPLE_FLOAT32LE;
        spec.rate = kSampleRate;
        spec.channels = 1;
        // Small fragments: a block reaches the program as soon as it is heard.
        pa_buffer_attr attr{};
        // The all-ones maxlength asks the server for its default. fragsize 441 * 4 = 1764 bytes is
        // one block of floats.
        attr.maxlength = static_cast<uint32_t>(-1);
        attr.fragsize = static_cast<uint32_t>(kBlockSamples * sizeof(float));
        int error = 0;
        // An empty device records from @DEFAULT_MONITOR@, the default output's monitor. On
        // failure, error holds the server's code for pa_strerror.
        m_stream = pa_simple_new(nullptr, "Zentor Keyboard", PA_STREAM_RECORD,
                                 device.empty() ? "@DEFAULT_MONITOR@" : device.c_str(),
                                 "music lighting", &spec, nullptr, &attr, &error);
        if (m_stream == nullptr) {
            *problem = std::string("the sound server cannot be heard: ") + pa_strerror(error);
            return false;
        }
        return true;
    }
    bool Read(float* samples, int count, std::string* problem) override {
        int error = 0;
        if (pa_simple_read(m_stream, samples, static_cast<std::size_t>(count) * sizeof(float),
                           &error) < 0) {
            *problem = std::string("the capture ended: ") + pa_strerror(error);
            return false;
        }
        return true;
    }

private:
    pa_simple* m_stream = nullptr;
};

}  // namespace

std::unique_ptr<SampleSource> OpenSource(const std::string& description, const std::string& device,
                                         std::string* problem) {
    // rfind at position 0 is a prefix test. The frequency must fill the rest of the text and lie
    // strictly between 0 and 22050 Hz; !(hz > 0.0) also turns away NaN. So "sine:440" passes,
    // while "sine:", "sine:440x" and "sine:22050" fail.
    if (description.rfind("sine:", 0) == 0) {
        char* end = nullptr;
        const double hz = std::strtod(description.c_str() + 5, &end);
        if (end == description.c_str() + 5 || *end != '\0' || !(hz > 0.0) ||
            hz >= kSampleRate / 2.0) {
            *problem = "sine:F wants a frequency in Hz below " + std::to_string(kSampleRate / 2);
            return nullptr;
        }
        return std::make_unique<SineSource>(hz);
    }
    if (description.rfind("wav:", 0) == 0) {
        std::vector<float> samples;
        if (!ReadWavFile(description.substr(4), samples, problem)) {
            return nullptr;
        }
        return std::make_unique<WavSource>(std::move(samples));
    }
    if (description != "pulse") {
        *problem = "unknown source \"" + description + "\" (sine:F, wav:FILE or pulse)";
        return nullptr;
    }
    auto source = std::make_unique<PulseSource>();
    if (!source->Open(device, problem)) {
        return nullptr;
    }
    return source;
}

}  // namespace audiorecord
