/*
 * Walks a laid-out control tree depth-first from the root, skipping each hidden control together
 * with everything inside it. Every shown control has its text measured against its box. Each
 * shown, non-empty child of a container is checked against its parent's rect, unless the container
 * scrolls, and against the earlier non-floating siblings. Faults gather in the Checker's list,
 * each with the source and name worked out at the time it is added. CheckLayout returns that list
 * and DescribeFaults turns it into text.
 */
#include "uilib/LayoutCheck.h"

#include "uilib/ContainerUI.h"
#include "uilib/ControlUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

// Gives left,top,right,bottom, so a rect from (0,0) to (80,20) reads "0,0,80,20".
std::string RectText(const UiRect& rc) {
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
           "," + std::to_string(rc.bottom);
}

// The control's own source, else its nearest built ancestor's (rows made in
// code live in a layout control).
std::string SourceOf(const CControlUI* control) {
    for (const CControlUI* c = control; c != nullptr; c = c->GetParent()) {
        if (!c->GetSource().empty()) {
            return c->GetSource();
        }
    }
    return "(made in code)";
}

// With no name, a control of class Button showing OK reads Button "OK"; with no shown text it is
// just the class.
std::string NameOf(const CControlUI* control) {
    if (!control->GetName().empty()) {
        return "\"" + control->GetName() + "\"";
    }
    TShownText shown;
    const std::string text = control->GetShownText(shown) ? " \"" + shown.text + "\"" : "";
    return control->GetClass() + text;
}

class Checker {
public:
    void Walk(const CControlUI* control) {
        if (!control->IsVisible()) {
            return;
        }
        CheckText(control);
        const auto* container = dynamic_cast<const CContainerUI*>(control);
        if (container == nullptr) {
            return;
        }
        // A positive scroll range lets every child of this container lie outside its rect, so
        // CheckInside is skipped for all of them.
        const bool scrolls = container->GetScrollRange() > 0;
        // Holds the non-floating children checked so far, so each new one is compared only with
        // those before it and each pair is reported once.
        std::vector<const CControlUI*> placed;
        for (int i = 0; i < container->GetCount(); ++i) {
            const CControlUI* child = container->GetItemAt(i);
            // Returning here also leaves the child's own subtree unwalked.
            if (!child->IsVisible() || child->GetPos().IsEmpty()) {
                continue;
            }
            if (!scrolls) {
                CheckInside(child, control);
            }
            // A floating child is still checked against its parent and walked, but it is neither
            // compared with its siblings nor compared against.
            if (!child->IsFloat()) {
                CheckSiblings(child, placed);
                placed.push_back(child);
            }
            Walk(child);
        }
    }

    std::vector<LayoutFault> faults;

private:
    void Add(const CControlUI* control, const std::string& what) {
        faults.push_back({SourceOf(control), NameOf(control), what});
    }

    void CheckText(const CControlUI* control) {
        TShownText shown;
        if (!control->GetShownText(shown)) {
            return;
        }
        // A wrapping text is measured at the box's width, so mostly its height can overflow; other
        // text is measured with 0 for the width.
        const bool wraps = (shown.style & DT_WORDBREAK) != 0;
        const UiSize size =
            CRenderEngine::MeasureText(shown.text, shown.font, wraps ? shown.box.Width() : 0);
        // Overflow in either direction is a fault: a text needing 120x16 in a 100x20 box reads
        // "needs 120x16, its box is 100x20".
        if (size.cx > shown.box.Width() || size.cy > shown.box.Height()) {
            Add(control, "text \"" + shown.text + "\" needs " + std::to_string(size.cx) + "x" +
                             std::to_string(size.cy) + ", its box is " +
                             std::to_string(shown.box.Width()) + "x" +
                             std::to_string(shown.box.Height()));
        }
    }

    void CheckInside(const CControlUI* child, const CControlUI* parent) {
        const UiRect& rc = child->GetPos();
        const UiRect& outer = parent->GetPos();
        // Only an edge strictly past the parent's edge counts, so a child sharing its parent's
        // edges passes.
        if (rc.left < outer.left || rc.top < outer.top || rc.right > outer.right ||
            rc.bottom > outer.bottom) {
            Add(child, "lies at " + RectText(rc) + ", outside its parent " + NameOf(parent) +
                           " at " + RectText(outer));
        }
    }

    void CheckSiblings(const CControlUI* child, const std::vector<const CControlUI*>& placed) {
        for (const CControlUI* other : placed) {
            // A child that overlaps two earlier siblings gets two faults, one for each.
            if (child->GetPos().Intersects(other->GetPos())) {
                Add(child, "at " + RectText(child->GetPos()) + " overlaps " + NameOf(other) +
                               " at " + RectText(other->GetPos()));
            }
        }
    }
};

}  // namespace

// A null root gives an empty list.
std::vector<LayoutFault> CheckLayout(CControlUI* root) {
    Checker checker;
    if (root != nullptr) {
        checker.Walk(root);
    }
    return checker.faults;
}

// Each fault becomes one line ending in a newline; an empty list gives an empty string.
std::string DescribeFaults(const std::vector<LayoutFault>& faults) {
    std::string text;
    for (const LayoutFault& fault : faults) {
        text += fault.source + ": " + fault.control + ": " + fault.what + "\n";
    }
    return text;
}

}  // namespace DuiLib
