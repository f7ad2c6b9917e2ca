/*
 * Shows part of a picture that is larger than the button and moves that part as the pointer drags.
 * SetHandImage reads the picture's size and puts the source window at the top-left corner, with
 * the button's size. Pan shifts the window one axis at a time through PanAxis and rebuilds the
 * draw string, which the status paint draws over the button's image. A press has to come before a
 * drag, because Pan measures from the point the press stored. The "cursor" attribute chooses one
 * of the named system cursors.
 */
#include "ui/HandImgSelectButtonUI.h"

#include <cstdio>
#include <utility>

#include "ui/HandImageFile.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/RenderEngine.h"

namespace DuiLib {
namespace {

// The system cursor identifiers, named as the attribute values.
constexpr std::pair<const char*, int> kCursors[] = {
    {"arrow", 32512},    {"ibeam", 32513},  {"wait", 32514},   {"cross", 32515},
    {"uparrow", 32516},  {"size", 32640},   {"icon", 32641},   {"sizenwse", 32642},
    {"sizenesw", 32643}, {"sizewe", 32644}, {"sizens", 32645}, {"sizeall", 32646},
    {"no", 32648},       {"hand", 32649},
};

// One axis of a pan: the window [low, high) onto an image of size extent
// follows a pointer that moved from last to now.
void PanAxis(int now, int last, int extent, int& low, int& high) {
    // When the pointer moves back, the window moves forward by the same distance, but only while
    // its high edge is still inside the image. For example, with extent 400 and window [0,100), a
    // move from 50 to 30 gives [20,120).
    if (now < last) {
        if (high < extent) {
            low += last - now;
            high += last - now;
        }
    } else if (low > 0) {
        // When the pointer moves forward, the window moves back and stops at 0. For example,
        // window [20,120) with a move from 30 to 60 gives d 30, which is at least low 20, so the
        // result is [0,100) and the width is kept.
        const int d = now - last;
        if (d < low) {
            low -= d;
            high -= d;
        } else {
            high -= low;
            low = 0;
        }
    }
}

}  // namespace

void* CHandImgSelectButtonUI::GetInterface(const std::string& name) {
    if (name == "HandImgSelectButton") {
        return this;
    }
    return CButtonUI::GetInterface(name);
}

bool CHandImgSelectButtonUI::SetAttribute(const std::string& name, const std::string& value) {
    if (EqualsNoCase(name, "handimage")) {
        SetHandImage(value);
        return true;
    }
    if (EqualsNoCase(name, "cursor")) {
        // A name that is not in the table leaves the cursor unchanged. The attribute still counts
        // as handled, so the base button never sees it.
        for (const auto& [cursorName, id] : kCursors) {
            if (EqualsNoCase(value, cursorName)) {
                m_nCursor = id;
            }
        }
        return true;
    }
    return CButtonUI::SetAttribute(name, value);
}

void CHandImgSelectButtonUI::SetHandImage(const std::string& image) {
    m_sHandImage = image;
    const std::string file = HandImageFile(image);
    // The picture is looked up by the file that HandImageFile takes from the string. The manager
    // is used when there is one, and the render engine's own lookup when there is not.
    const TImageInfo* info =
        m_pManager != nullptr ? m_pManager->GetImage(file) : CRenderEngine::GetImage(file);
    // If the picture cannot be found, only the name is kept. The size, the window and the draw
    // string stay as they were.
    if (info == nullptr) {
        return;
    }
    m_nImageWidth = info->nX;
    m_nImageHeight = info->nY;
    // Attributes are applied before the first layout, when the control has no
    // rectangle yet; its fixed size is the window it will have.
    const int w = GetWidth() > 0 ? GetWidth() : GetFixedWidth();
    const int h = GetHeight() > 0 ? GetHeight() : GetFixedHeight();
    m_rcSource = {0, 0, w, h};
    // If the picture is larger on either axis, only the window is drawn. For example, a 300x200
    // picture on a 100x100 button gives "file='…' source='0,0,100,100'". Otherwise the string is
    // drawn whole.
    if (m_nImageWidth > w || m_nImageHeight > h) {
        UpdateDrawString();
    } else {
        m_sDrawString = image;
    }
    Invalidate();
}

void CHandImgSelectButtonUI::UpdateDrawString() {
    char source[64];
    std::snprintf(source, sizeof(source), "source='%d,%d,%d,%d'", m_rcSource.left, m_rcSource.top,
                  m_rcSource.right, m_rcSource.bottom);
    m_sDrawString = "file='" + m_sHandImage + "' " + source;
}

void CHandImgSelectButtonUI::Pan(UiPoint pt) {
    const UiRect before = m_rcSource;
    PanAxis(pt.x, m_ptLast.x, m_nImageWidth, m_rcSource.left, m_rcSource.right);
    PanAxis(pt.y, m_ptLast.y, m_nImageHeight, m_rcSource.top, m_rcSource.bottom);
    m_ptLast = pt;
    // The control repaints only when the window actually moved. A drag against an edge changes
    // nothing and is not redrawn.
    if (m_rcSource != before) {
        UpdateDrawString();
        Invalidate();
    }
}

void CHandImgSelectButtonUI::OnPointerStep(PointerStep step, const TEventUI& event) {
    switch (step) {
        case PointerStep::kPressed:
            // The press only records the starting point for the first Pan.
            m_ptLast = event.ptMouse;
            return;
        case PointerStep::kDragged:
            Pan(event.ptMouse);
            return;
        // The release is swallowed here, so the base button never turns it into a click.
        case PointerStep::kClicked:
            return;
        default:
            CButtonUI::OnPointerStep(step, event);
            return;
    }
}

void CHandImgSelectButtonUI::PaintStatusImage(HDC hDC) {
    CButtonUI::PaintStatusImage(hDC);
    if (!m_sDrawString.empty()) {
        CRenderEngine::DrawImageString(hDC, m_pManager, m_rcItem, m_rcItem, m_sDrawString,
                                       HandImageOverride(m_sDrawString));
    }
}

}  // namespace DuiLib
