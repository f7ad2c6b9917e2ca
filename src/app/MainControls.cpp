/*
 * Maps a layout's class name, compared without case, to the control that implements it. A few
 * editors and option controls are constructed directly, and the keyboard and mouse pages come from
 * the page factory. The remaining names go through a table in which each row names either a class
 * registered with the control factory or a layout file that the caller's builder turns into a
 * control tree. A name found nowhere gives nullptr.
 */
#include "app/MainControls.h"

#include "headset/MagicControlUI.h"
#include "headset/Voice6533ControlUI.h"
#include "lighting/KeySetControlUI.h"
#include "lighting/LightControlUI.h"
#include "macro/MacroControlUI.h"
#include "macro/ShootControlUI.h"
#include "pages/PageClasses.h"
#include "ui/DeviceOptionUI.h"
#include "ui/MpDevicePowerUI.h"
#include "uilib/ControlFactory.h"

namespace app {
namespace {

using DuiLib::CControlUI;

// The classes the main layout names that the library does not know: the
// program's control classes (created by their registered class) and the
// composite controls built from their own layout files.
struct ControlRow {
    // The name as written in the layout, matched ignoring case.
    const char* layoutClass;
    const char* controlClass;  // registered class name, or nullptr
    const char* layoutFile;    // layout to build, or nullptr
};

// Each row sets exactly one of controlClass and layoutFile. Rows are scanned in order and the
// first match wins. Names tested directly in CreateMainControl, such as LightControl,
// KeySetControl, MacroControl and the keyboard and mouse pages, return before the scan, so their
// rows here are never reached.
constexpr ControlRow kControlTable[] = {
    {"CircleProgress", "CCircleProgressUI", nullptr},
    {"BatteryGlyph", "CBatteryGlyphUI", nullptr},
    {"SelectPanel", "CSelectPanelUI", nullptr},
    {"DeviceKeyButton", "CDeviceKeyButtonUI", nullptr},
    {"NoticeLabel", "CNoticeLabelUI", nullptr},
    {"HandImgButton", "CHandImgButtonUI", nullptr},
    {"AudioRecord", "CAudioRecordUI", nullptr},
    {"HandImgSelectButton", "CHandImgSelectButtonUI", nullptr},
    {"RedioMacroButton", "CRedioMacroButtonUI", nullptr},
    {"ComboEditContainerElement", "CComboEditContainerElementUI", nullptr},
    {"VexmoorMousePadDevice", "CVexmoorMousePadDevice", nullptr},
    {"VexmoorVO6533Device", "CVexmoorVO6533Device", nullptr},
    {"VexmoorMouseDevice", "CVexmoorMouseDevice", nullptr},
    {"VexmoorKeyboardDevice", "CVexmoorKeyboardDevice", nullptr},
    {"DeviceProfile", "CDeviceProfileUI", nullptr},
    {"LightControl", "CLightControlUI", nullptr},
    {"MagicControl", "CMagicControlUI", nullptr},
    {"Voice6533Control", "CVoice6533ControlUI", nullptr},
    {"KeySetControl", "CKeySetControlUI", nullptr},
    {"MacroControl", "CMacroControlUI", nullptr},
    {"ShootControl", "CShootControlUI", nullptr},
    {"DeviceProfileUI", nullptr, "XML/CustomControlXML/DeviceProfile.xml"},
    {"LightSetControlUI", nullptr, "XML/CustomControlXML/LightControl.xml"},
    {"LightSetControlNarrowUI", nullptr, "XML/CustomControlXML/LightControlNarrow.xml"},
    {"Voice6533SetControlUI", nullptr, "XML/CustomControlXML/Voice6533Control.xml"},
    {"MagicSetControlUI", nullptr, "XML/CustomControlXML/MagicControl.xml"},
    {"KeySetControlUI", nullptr, "XML/CustomControlXML/KeySetControl.xml"},
    {"MacroSetControlUI", nullptr, "XML/CustomControlXML/MacroControl.xml"},
    {"MacroSetControlNarrowUI", nullptr, "XML/CustomControlXML/MacroControlNarrow.xml"},
    {"ShootKeySetControlUI", nullptr, "XML/CustomControlXML/ShootControl.xml"},
    {"VirtualSetControlUI", nullptr, "XML/CustomControlXML/VirtualSet.xml"},
};

}  // namespace

CControlUI* CreateMainControl(const std::string& className, const LayoutBuilder& buildLayout) {
    // These direct tests run before the table, so these names are built with new even where the
    // table also lists them.
    if (DuiLib::EqualsNoCase(className, "DeviceOption")) {
        return new ui::CDeviceOptionUI();
    }
    if (DuiLib::EqualsNoCase(className, "MpDevicePower")) {
        return new ui::CMpDevicePowerUI();
    }
    if (DuiLib::EqualsNoCase(className, "KeySetControl")) {
        return new lighting::CKeySetControlUI();
    }
    if (DuiLib::EqualsNoCase(className, "LightControl")) {
        return new lighting::CLightControlUI();
    }
    if (DuiLib::EqualsNoCase(className, "Voice6533Control")) {
        return new headset::CVoice6533ControlUI();
    }
    if (DuiLib::EqualsNoCase(className, "MagicControl")) {
        return new headset::CMagicControlUI();
    }
    if (DuiLib::EqualsNoCase(className, "MacroControl")) {
        return new macro::CMacroControlUI();
    }
    if (DuiLib::EqualsNoCase(className, "ShootControl")) {
        return new macro::CShootControlUI();
    }
    // The factory does not register the keyboard and mouse pages; they are
    // made by their layout tag.
    if (DuiLib::EqualsNoCase(className, "VexmoorKeyboardDevice") ||
        DuiLib::EqualsNoCase(className, "VexmoorMouseDevice")) {
        // The page factory receives the name in whatever case the layout used.
        return pages::CreatePageControl(className);
    }
    for (const ControlRow& row : kControlTable) {
        if (!DuiLib::EqualsNoCase(className, row.layoutClass)) {
            continue;
        }
        if (row.controlClass != nullptr) {
            // The factory's result is returned as is.
            return DuiLib::CControlFactory::GetInstance().CreateControl(row.controlClass);
        }
        // A composite row: the control tree built from the row's layout file stands in the layout
        // in place of the named class.
        return buildLayout(row.layoutFile);
    }
    return nullptr;
}

}  // namespace app
