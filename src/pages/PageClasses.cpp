/*
 * Makes device pages by name in two ways. RegisterPageClasses hands the control factory the
 * class-name table. CreatePageControl looks a layout tag up in the tag table. Only the tag table
 * has the keyboard and mouse pages, and only the class table has the USB device page.
 */
#include "pages/PageClasses.h"

#include "pages/VexmoorKeyboardDevice.h"
#include "pages/VexmoorMouseDevice.h"
#include "pages/VexmoorMousePadDevice.h"
#include "pages/VexmoorUSBDevice.h"
#include "pages/VexmoorVO6533Device.h"
#include "uilib/ControlFactory.h"

namespace pages {
namespace {

using DuiLib::ControlClassRow;
using DuiLib::MakeControl;

// Each row pairs a name with the function that makes a new control of that class.
constexpr ControlClassRow kFactoryClasses[] = {
    {"CVexmoorUSBDevice", &MakeControl<CVexmoorUSBDevice>},
    {"CVexmoorMousePadDevice", &MakeControl<CVexmoorMousePadDevice>},
    {"CVexmoorVO6533Device", &MakeControl<CVexmoorVO6533Device>},
};

constexpr ControlClassRow kLayoutTags[] = {
    {"VexmoorMousePadDevice", &MakeControl<CVexmoorMousePadDevice>},
    {"VexmoorVO6533Device", &MakeControl<CVexmoorVO6533Device>},
    {"VexmoorMouseDevice", &MakeControl<CVexmoorMouseDevice>},
    {"VexmoorKeyboardDevice", &MakeControl<CVexmoorKeyboardDevice>},
};

}  // namespace

void RegisterPageClasses() {
    DuiLib::RegisterControlClasses(kFactoryClasses);
}

DuiLib::CControlUI* CreatePageControl(const std::string& tag) {
    // Gives whatever CreateControlOfTag gives, null when no row matches the tag.
    return DuiLib::CreateControlOfTag(kLayoutTags, tag);
}

}  // namespace pages
