/*
 * Two tables map names to control constructors. RegisterCustomControls hands kFactoryClasses,
 * keyed by class name, to the control factory. CreateCustomControl searches kLayoutTags, keyed by
 * layout tag, on each call from the layout builder. A new custom control needs a row in each table
 * through which layouts should reach it.
 */
#include "ui/RegisterCustomControls.h"

#include "ui/AudioRecordUI.h"
#include "ui/BatteryGlyphUI.h"
#include "ui/ChartViewUI.h"
#include "ui/CircleProgressUI.h"
#include "ui/CloudShareListItemUI.h"
#include "ui/ComboEditContainerElementUI.h"
#include "ui/DeviceKeyButtonUI.h"
#include "ui/DeviceProfileUI.h"
#include "ui/HandImgButtonUI.h"
#include "ui/HandImgSelectButtonUI.h"
#include "ui/NoticeLabelUI.h"
#include "ui/RedioMacroButtonUI.h"
#include "ui/SelectPanelUI.h"
#include "ui/WndUI.h"
#include "uilib/ControlFactory.h"

namespace ui {
namespace {

using DuiLib::ControlClassRow;
using DuiLib::MakeControl;

// Names as the factory looks them up. Each row pairs a class name with MakeControl for that exact
// type.
constexpr ControlClassRow kFactoryClasses[] = {
    {"CCircleProgressUI", &MakeControl<DuiLib::CCircleProgressUI>},
    {"CBatteryGlyphUI", &MakeControl<DuiLib::CBatteryGlyphUI>},
    {"CChartViewUI", &MakeControl<DuiLib::CChartViewUI>},
    {"CWndUI", &MakeControl<DuiLib::CWndUI>},
    {"CSelectPanelUI", &MakeControl<DuiLib::CSelectPanelUI>},
    {"CDeviceKeyButtonUI", &MakeControl<DuiLib::CDeviceKeyButtonUI>},
    {"CCloudShareListItemUI", &MakeControl<DuiLib::CCloudShareListItemUI>},
    {"CComboEditContainerElementUI", &MakeControl<DuiLib::CComboEditContainerElementUI>},
    {"CHandImgButtonUI", &MakeControl<DuiLib::CHandImgButtonUI>},
    {"CHandImgSelectButtonUI", &MakeControl<DuiLib::CHandImgSelectButtonUI>},
    {"CRedioMacroButtonUI", &MakeControl<DuiLib::CRedioMacroButtonUI>},
    {"CAudioRecordUI", &MakeControl<DuiLib::CAudioRecordUI>},
    {"CDeviceProfileUI", &MakeControl<CDeviceProfileUI>},
    {"CNoticeLabelUI", &MakeControl<CNoticeLabelUI>},
};

// Tags drop the leading C and the trailing UI. CWndUI and CCloudShareListItemUI have no row here,
// so the builder callback cannot make them. CChartViewUI is listed under its class name only.
constexpr ControlClassRow kLayoutTags[] = {
    {"CircleProgress", &MakeControl<DuiLib::CCircleProgressUI>},
    {"BatteryGlyph", &MakeControl<DuiLib::CBatteryGlyphUI>},
    {"SelectPanel", &MakeControl<DuiLib::CSelectPanelUI>},
    {"DeviceKeyButton", &MakeControl<DuiLib::CDeviceKeyButtonUI>},
    {"HandImgButton", &MakeControl<DuiLib::CHandImgButtonUI>},
    {"AudioRecord", &MakeControl<DuiLib::CAudioRecordUI>},
    {"HandImgSelectButton", &MakeControl<DuiLib::CHandImgSelectButtonUI>},
    {"RedioMacroButton", &MakeControl<DuiLib::CRedioMacroButtonUI>},
    {"ComboEditContainerElement", &MakeControl<DuiLib::CComboEditContainerElementUI>},
    {"DeviceProfile", &MakeControl<CDeviceProfileUI>},
    {"NoticeLabel", &MakeControl<CNoticeLabelUI>},
    // Named by its class in the layouts, found here too for builders that do
    // not use the factory.
    {"CChartViewUI", &MakeControl<DuiLib::CChartViewUI>},
};

}  // namespace

void RegisterCustomControls() {
    DuiLib::RegisterControlClasses(kFactoryClasses);
}

DuiLib::CControlUI* CreateCustomControl(const std::string& tag) {
    return DuiLib::CreateControlOfTag(kLayoutTags, tag);
}

}  // namespace ui
