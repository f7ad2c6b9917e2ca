// Where the companion's samples come from: the sound server's capture of what
// the desktop plays, or, to run without a sound server, a sine or a WAV file
// played in real time.
#pragma once

#include <memory>
#include <string>

namespace audiorecord {

class SampleSource {
public:
    virtual ~SampleSource() = default;
    // Fills count mono samples (-1..1), waiting as the sound does; false when
    // the source failed (problem says why).
    virtual bool Read(float* samples, int count, std::string* problem) = 0;
};

// "sine:F" (F in Hz), "wav:FILE" or "pulse" (device empty: the default
// output's monitor); nullptr with problem when the description or the source
// is unusable.
std::unique_ptr<SampleSource> OpenSource(const std::string& description, const std::string& device,
                                         std::string* problem);

}  // namespace audiorecord
