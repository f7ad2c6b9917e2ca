#include "pages/PageClasses.h"

#include <utility>

#include "pages/VexmoorKeyboardDevice.h"
#include "pages/VexmoorMouseDevice.h"
#include "pages/VexmoorMousePadDevice.h"
#include "pages/VexmoorUSBDevice.h"
#include "pages/VexmoorVO6533Device.h"
#include "uilib/ControlFactory.h"

namespace pages {
namespace {

using Create = DuiLib::CControlUI* (*)();

template <class T>
DuiLib::CControlUI* Make() {
    return new T();
}

constexpr std::pair<const char*, Create> kFactoryClasses[] = {
    {"CVexmoorUSBDevice", &Make<CVexmoorUSBDevice>},
    {"CVexmoorMousePadDevice", &Make<CVexmoorMousePadDevice>},
    {"CVexmoorVO6533Device", &Make<CVexmoorVO6533Device>},
};

constexpr std::pair<const char*, Create> kLayoutTags[] = {
    {"VexmoorMousePadDevice", &Make<CVexmoorMousePadDevice>},
    {"VexmoorVO6533Device", &Make<CVexmoorVO6533Device>},
    {"VexmoorMouseDevice", &Make<CVexmoorMouseDevice>},
    {"VexmoorKeyboardDevice", &Make<CVexmoorKeyboardDevice>},
};

}  // namespace

void RegisterPageClasses() {
    auto& factory = DuiLib::CControlFactory::GetInstance();
    for (const auto& [name, create] : kFactoryClasses) {
        factory.RegistControl(name, create);
    }
}

DuiLib::CControlUI* CreatePageControl(const std::string& tag) {
    for (const auto& [name, create] : kLayoutTags) {
        if (DuiLib::EqualsNoCase(tag, name)) {
            return create();
        }
    }
    return nullptr;
}

}  // namespace pages
