/*
 * Ties the four server controls to the stored lighting-server setting. Bind finds the controls and
 * shows the store. Notify passes checkbox changes, and leaving or pressing Enter in the port
 * field, on to Store. Store merges what the controls show into the stored setting, writes only a
 * real change, and tells the owner after a successful write. It then shows the store again, so a
 * control never keeps a value that was not stored. Any control that is not found is skipped
 * everywhere.
 */
#include "ui/LightingServerOptions.h"

#include <string>

#include "platform/SettingsStore.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/WindowWnd.h"

namespace ui {
namespace {

// A port typed into the field: 1..65535, digits only; 0 for anything else.
uint16_t PortOf(const std::string& text) {
    // The five-character limit also keeps stoul far below overflow. For example, "70000" passes
    // this check and is then refused by the range test, "080" gives 80, and "0" or "+80" give 0.
    if (text.empty() || text.size() > 5 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    const unsigned long value = std::stoul(text);
    return value >= 1 && value <= 65535 ? static_cast<uint16_t>(value) : 0;
}

}  // namespace

void CLightingServerOptions::Bind(DuiLib::CPaintManagerUI& pm, DuiLib::HWND owner) {
    m_owner = std::move(owner);
    m_server = dynamic_cast<DuiLib::COptionUI*>(pm.FindControl("sdk_server_check"));
    m_lan = dynamic_cast<DuiLib::COptionUI*>(pm.FindControl("sdk_lan_check"));
    m_warning = pm.FindControl("sdk_lan_warning");
    m_port = pm.FindControl("sdk_port_edit");
    Show();
}

void CLightingServerOptions::Show() {
    const platform::LightingServerSetting setting = platform::ReadLightingServerSetting();
    if (m_server != nullptr) {
        m_server->Selected(setting.enabled, false);
    }
    if (m_lan != nullptr) {
        m_lan->Selected(setting.localNetwork, false);
    }
    if (m_warning != nullptr) {
        m_warning->SetVisible(setting.localNetwork);
    }
    if (m_port != nullptr) {
        m_port->SetText(std::to_string(setting.port));
    }
}

bool CLightingServerOptions::Notify(DuiLib::TNotifyUI& msg) {
    const bool check = msg.sType == "selectchanged" && msg.pSender != nullptr &&
                       (msg.pSender == m_server || msg.pSender == m_lan);
    const bool port = (msg.sType == "killfocus" || msg.sType == "return") &&
                      msg.pSender != nullptr && msg.pSender == m_port;
    if (!check && !port) {
        return false;
    }
    Store();
    return true;
}

// What the controls show is stored and the owner told; a setting that could
// not be stored, or a port that is no port, is shown as it is stored.
void CLightingServerOptions::Store() {
    // Starting from the stored setting means a missing control keeps its stored value.
    platform::LightingServerSetting setting = platform::ReadLightingServerSetting();
    const platform::LightingServerSetting before = setting;
    if (m_server != nullptr) {
        setting.enabled = m_server->IsSelected();
    }
    if (m_lan != nullptr) {
        setting.localNetwork = m_lan->IsSelected();
    }
    // A port that is not valid keeps the stored port, and Show then puts that port back into the
    // field.
    if (m_port != nullptr && PortOf(m_port->GetText()) != 0) {
        setting.port = PortOf(m_port->GetText());
    }
    const bool changed = setting.enabled != before.enabled ||
                         setting.localNetwork != before.localNetwork || setting.port != before.port;
    // Without a change nothing is written and the owner is not told. For example, leaving the port
    // field without editing it sends nothing.
    if (changed && platform::WriteLightingServerSetting(setting)) {
        DuiLib::SendMessage(m_owner, kMsgLightingServerSetting, 0, 0);
    }
    // Runs even after a failed write, so the controls return to what is stored.
    Show();
}

}  // namespace ui
