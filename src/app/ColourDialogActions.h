// Opening the colour palette dialog for a colour of a device page: the main
// window's click on a DPI stage's colour button ("DPI_color_option_" N).
#pragma once

#include "devices/TransferQueue.h"

namespace pages {
class CVexmoorMouseDevice;
}

namespace app {

class CAuxWindows;

// Opens the palette dialog, owned by and centred over the main window at its
// DPI, on the colour of the page's "DPI_color_option_" stage, and returns once
// it has closed. When the user confirms a colour, the button takes it and the
// page stores it as the stage's colour (profile and device). Nothing happens
// while a palette dialog is open already, nor for a stage whose button the
// page lacks. True when a colour was chosen; written is the write of it to
// the mouse.
bool OpenDpiStageColour(CAuxWindows& aux, pages::CVexmoorMouseDevice& page, int stage,
                        devices::Ticket& written);

}  // namespace app
