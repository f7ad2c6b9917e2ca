// The settings window's options for other lighting programs: whether they
// may drive the devices ("sdk_server_check"), also from the local network
// ("sdk_lan_check", with its warning "sdk_lan_warning" shown while it is
// ticked) and on which port ("sdk_port_edit", taken when the field is left
// or Enter is pressed; anything but 1..65535 shows the stored port again).
// Each change is stored and the owner is told (message 3098), which starts,
// moves or stops the server.
#pragma once

#include "uilib/UiEvent.h"
#include "uilib/WindowChannel.h"

namespace DuiLib {
class CControlUI;
class COptionUI;
class CPaintManagerUI;
}  // namespace DuiLib

namespace ui {

// To the owner: the stored setting changed.
constexpr DuiLib::UINT kMsgLightingServerSetting = 3098;

class CLightingServerOptions {
public:
    // Finds the controls and shows the stored setting.
    void Bind(DuiLib::CPaintManagerUI& pm, DuiLib::HWND owner);
    // True when msg was one of the options'.
    bool Notify(DuiLib::TNotifyUI& msg);

private:
    void Show();
    void Store();

    DuiLib::HWND m_owner{};
    DuiLib::COptionUI* m_server = nullptr;
    DuiLib::COptionUI* m_lan = nullptr;
    DuiLib::CControlUI* m_warning = nullptr;
    DuiLib::CControlUI* m_port = nullptr;
};

}  // namespace ui
