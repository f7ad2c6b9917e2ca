// CButtonUI: a label that can be pressed. Press and release inside activates
// it, which raises "click"; images and colours follow the normal, hot,
// pushed, focused and disabled states.
#pragma once

#include "uilib/LabelUI.h"

namespace DuiLib {

class CButtonUI : public CLabelUI {
public:
    CButtonUI();

    std::string GetClass() const override { return "Button"; }
    void* GetInterface(const std::string& name) override;

    bool Activate() override;
    void SetEnabled(bool enabled = true) override;
    void DoEvent(TEventUI& event) override;
    bool SetAttribute(const std::string& name, const std::string& value) override;
    void PaintStatusImage(HDC hDC) override;

    void SetNormalImage(const std::string& image) { SetImage(m_sNormalImage, image); }
    const std::string& GetNormalImage() const { return m_sNormalImage; }
    void SetHotImage(const std::string& image) { SetImage(m_sHotImage, image); }
    void SetPushedImage(const std::string& image) { SetImage(m_sPushedImage, image); }
    void SetFocusedImage(const std::string& image) { SetImage(m_sFocusedImage, image); }
    void SetDisabledImage(const std::string& image) { SetImage(m_sDisabledImage, image); }
    void SetHotBkColor(uint32_t color) { m_dwHotBkColor = color; }
    void SetPushedBkColor(uint32_t color) { m_dwPushedBkColor = color; }
    void SetHotTextColor(uint32_t color) { m_dwHotTextColor = color; }
    void SetPushedTextColor(uint32_t color) { m_dwPushedTextColor = color; }

protected:
    // What the button does with a step of the pointer (see TrackPointer): a
    // click activates it, and with m_bNotifyHover the pointer coming and going
    // raises "msenter" and "msleave".
    virtual void OnPointerStep(PointerStep step, const TEventUI& event);
    uint32_t CurrentBkColor() const override;
    uint32_t CurrentTextColor() const override;
    // Replaces one of the state images and repaints.
    void SetImage(std::string& slot, const std::string& image);

    std::string m_sNormalImage;
    std::string m_sHotImage;
    std::string m_sPushedImage;
    std::string m_sFocusedImage;
    std::string m_sDisabledImage;
    uint32_t m_dwHotBkColor = 0;
    uint32_t m_dwPushedBkColor = 0;
    uint32_t m_dwHotTextColor = 0;
    uint32_t m_dwPushedTextColor = 0;
    bool m_bNotifyHover = false;
};

}  // namespace DuiLib
