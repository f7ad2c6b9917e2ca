// Draws the device picture of the skin lit by chosen frames, one picture under
// the other with the frame number and time beside each, into a PNG file.
#pragma once

#include <string>
#include <vector>

#include "DumpOptions.h"
#include "FrameDump.h"

namespace lightdump {

// Draws up to options.stripFrames frames (all of them when there are at most
// eight and no count is given), spread evenly over the frames. False with a
// message when the skin has no picture for the kind or the file cannot be
// written.
bool DrawPictureStrip(const DumpOptions& options, const std::vector<DumpedFrame>& frames,
                      std::string* error);

}  // namespace lightdump
