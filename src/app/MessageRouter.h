// The main window's table of the messages features take: registered
// messages by their number (from companions, games and the input hook) and
// window timers by their identifier, each with a named handler.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "uilib/UiTypes.h"

namespace app {

struct MessageRoute {
    std::string handlerName;  // the operation the message reaches, for traces and tests
    std::function<void(DuiLib::WPARAM, DuiLib::LPARAM)> handler;
};

class CMessageRouter {
public:
    // A registered message; a number of 0 (a name that could not be
    // registered) reaches nothing. A second route for a number replaces the first.
    void Add(DuiLib::UINT number, const std::string& handlerName,
             std::function<void(DuiLib::WPARAM, DuiLib::LPARAM)> handler);
    // A window timer: the handler runs when the timer fires (the window
    // kills it first).
    void AddTimer(DuiLib::UINT id, const std::string& handlerName, std::function<void()> handler);

    const MessageRoute* Find(DuiLib::UINT number) const;
    const MessageRoute* FindTimer(DuiLib::UINT id) const;

private:
    std::unordered_map<DuiLib::UINT, MessageRoute> m_messages;
    std::unordered_map<DuiLib::UINT, MessageRoute> m_timers;
};

// A feature of the main window: a class of its own that registers the routes
// of its controls' notifications and of its messages and timers.
class CNotifyRouter;
class IWindowFeature {
public:
    virtual ~IWindowFeature() = default;
    virtual void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) = 0;
};

}  // namespace app
