// Enabling a panel of the headset's editors with everything in it, so that a
// panel the headset lacks looks disabled, not only refuses clicks.
#pragma once

namespace DuiLib {
class CControlUI;
}  // namespace DuiLib

namespace headset {

void SetTreeEnabled(DuiLib::CControlUI* control, bool enabled);

}  // namespace headset
