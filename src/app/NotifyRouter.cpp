/*
 * Keeps every route in one vector and indexes it four ways: type plus lowercased full name, type
 * plus lowercased prefix, type alone for any sender, and an ordered list of leading-text routes.
 * Find tries these in a fixed order (exact name, numbered prefix, leading text, then any sender),
 * so a specific route wins over a catch-all of the same type. Dispatch splits the sender name once
 * and passes the parts to the handler.
 */
#include "app/NotifyRouter.h"

#include "uilib/OptionUI.h"
#include "uilib/UiTypes.h"

namespace app {

// Only the name is lowercased, so notification types still compare with case; the newline keeps
// type and name apart in one string key.
std::string CNotifyRouter::Key(const std::string& type, const std::string& name) {
    return type + '\n' + DuiLib::ToLower(name);
}

void CNotifyRouter::Add(const std::string& type, Match match, const std::string& key,
                        const std::string& handlerName, Handler handler) {
    // The index is taken before the push so it names the new route. A repeated name, prefix or
    // any-sender key overwrites the map entry, leaving the earlier route in m_routes (still listed
    // by Routes) but no longer found.
    std::size_t index = m_routes.size();
    m_routes.push_back(Route{type, match, key, handlerName, std::move(handler)});
    switch (match) {
        case Match::kName:
            m_names[Key(type, key)] = index;
            break;
        case Match::kPrefix:
            m_prefixes[Key(type, key)] = index;
            break;
        case Match::kAnySender:
            // The key plays no part here: there is one catch-all per type.
            m_anySender[type] = index;
            break;
        case Match::kStartsWith:
            // Leading-text routes are only appended, so the one added first is tried first.
            m_startsWith.push_back(index);
            break;
    }
}

void CNotifyRouter::AddAll(const std::string& type, Match match,
                           const std::vector<std::string>& keys, const std::string& handlerName,
                           const Handler& handler) {
    for (const auto& key : keys) {
        Add(type, match, key, handlerName, handler);
    }
}

const CNotifyRouter::Route* CNotifyRouter::Find(const std::string& type,
                                                const ControlName& name) const {
    if (auto it = m_names.find(Key(type, name.full)); it != m_names.end()) {
        return &m_routes[it->second];
    }
    if (!name.prefix.empty()) {
        if (auto it = m_prefixes.find(Key(type, name.prefix)); it != m_prefixes.end()) {
            return &m_routes[it->second];
        }
    }
    std::string lower = DuiLib::ToLower(name.full);
    for (std::size_t index : m_startsWith) {
        const Route& route = m_routes[index];
        // rfind at position 0 is a starts-with test: key "led_" matches sender "LED_Zone3",
        // lowercased to "led_zone3".
        if (route.type == type && lower.rfind(DuiLib::ToLower(route.key), 0) == 0) {
            return &route;
        }
    }
    if (auto it = m_anySender.find(type); it != m_anySender.end()) {
        return &m_routes[it->second];
    }
    return nullptr;
}

const CNotifyRouter::Route* CNotifyRouter::Find(const std::string& type,
                                                const std::string& senderName) const {
    return Find(type, SplitControlName(senderName));
}

bool CNotifyRouter::Dispatch(DuiLib::TNotifyUI& msg, const std::string& senderName) const {
    ControlName name = SplitControlName(senderName);
    const Route* route = Find(msg.sType, name);
    if (route == nullptr) {
        return false;
    }
    // A route with an empty handler still counts as matched, so Dispatch returns true without
    // doing anything.
    if (route->handler) {
        route->handler(msg, name);
    }
    return true;
}

bool ChosenNow(const DuiLib::TNotifyUI& msg) {
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    return option == nullptr || option->IsSelected();
}

}  // namespace app
