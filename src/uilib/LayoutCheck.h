// CheckLayout: finds what a user would see as a broken layout in a laid-out
// control tree. Three rules, over shown controls only (a hidden control and
// everything in it are skipped):
// - a text is wider or taller than the box the control draws it in (a text
//   that wraps is measured at the box's width);
// - a control reaches outside its parent (the children of a container that
//   scrolls may lie outside it);
// - two siblings laid out in a row or column overlap (floating children,
//   placed at fixed positions over their parent, may overlap).
#pragma once

#include <string>
#include <vector>

namespace DuiLib {

class CControlUI;

struct LayoutFault {
    std::string source;   // the layout file and line the control was built from
    std::string control;  // its name, or its class and text when it has no name
    std::string what;
};

std::vector<LayoutFault> CheckLayout(CControlUI* root);

// One line per fault: "source: control: what".
std::string DescribeFaults(const std::vector<LayoutFault>& faults);

}  // namespace DuiLib
