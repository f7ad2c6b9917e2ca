/*
 * Fills and searches the two route tables. Add and AddTimer store one named route per number or
 * timer identifier, and Find and FindTimer hand back a pointer to the stored route, or null when
 * none was stored.
 */
#include "app/MessageRouter.h"

namespace app {

void CMessageRouter::Add(DuiLib::UINT number, const std::string& handlerName,
                         std::function<void(DuiLib::WPARAM, DuiLib::LPARAM)> handler) {
    if (number != 0) {
        m_messages[number] = MessageRoute{handlerName, std::move(handler)};
    }
}

void CMessageRouter::AddTimer(DuiLib::UINT id, const std::string& handlerName,
                              std::function<void()> handler) {
    // The timer's handler takes no arguments, so it is moved into a lambda that drops wParam and
    // lParam.
    m_timers[id] = MessageRoute{
        handlerName, [handler = std::move(handler)](DuiLib::WPARAM, DuiLib::LPARAM) { handler(); }};
}

const MessageRoute* CMessageRouter::Find(DuiLib::UINT number) const {
    auto it = m_messages.find(number);
    return it != m_messages.end() ? &it->second : nullptr;
}

const MessageRoute* CMessageRouter::FindTimer(DuiLib::UINT id) const {
    auto it = m_timers.find(id);
    return it != m_timers.end() ? &it->second : nullptr;
}

}  // namespace app
