// CNoticeLabelUI: a short notice laid over a page that hides itself after a
// few seconds: that a write reached the device, or why it did not. It takes
// no pointer input, so that the page under it stays usable.
#pragma once

#include <string>

#include "uilib/LabelUI.h"

namespace ui {

class CNoticeLabelUI : public DuiLib::CLabelUI {
public:
    static constexpr DuiLib::UINT kHideTimer = 1;
    static constexpr DuiLib::UINT kShowMs = 3000;
    static constexpr uint32_t kDoneColor = 0xFF18C8FF;
    static constexpr uint32_t kFailedColor = 0xFFFF6B6B;

    CNoticeLabelUI();
    std::string GetClass() const override { return "NoticeLabel"; }

    // Shows the text (plain text, not a language key), in the colour of a
    // failure when failed, until kShowMs have passed or another notice
    // replaces it.
    void ShowNotice(const std::string& text, bool failed);
    bool IsFailure() const { return m_failed; }

    void DoEvent(DuiLib::TEventUI& event) override;

private:
    bool m_failed = false;
};

}  // namespace ui
