// CHandImgSelectButtonUI: a window onto a picture larger than the button. The
// user pans the picture by dragging: dragging towards the left or the top
// reveals its right or bottom part. It never raises "click".
#pragma once

#include "uilib/ButtonUI.h"

namespace DuiLib {

class CHandImgSelectButtonUI : public CButtonUI {
public:
    CHandImgSelectButtonUI() { m_bNotifyHover = true; }

    std::string GetClass() const override { return "HandImgSelectButton"; }
    void* GetInterface(const std::string& name) override;

    const std::string& GetHandImage() const { return m_sHandImage; }
    const std::string& GetDrawString() const { return m_sDrawString; }
    const UiRect& GetSourceWindow() const { return m_rcSource; }
    int GetCursor() const { return m_nCursor; }

    bool SetAttribute(const std::string& name, const std::string& value) override;
    void PaintStatusImage(HDC hDC) override;

protected:
    // A press holds the picture, a drag pans it; a release is no click.
    void OnPointerStep(PointerStep step, const TEventUI& event) override;

private:
    void SetHandImage(const std::string& image);
    void Pan(UiPoint pt);
    void UpdateDrawString();

    std::string m_sHandImage;
    std::string m_sDrawString;
    UiRect m_rcSource;
    int m_nImageHeight = 0;
    int m_nImageWidth = 0;
    UiPoint m_ptLast;
    int m_nCursor = 32512;
};

}  // namespace DuiLib
