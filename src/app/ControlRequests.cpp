/*
 * Connects bus messages to the ControlDesk and serves as the desk's IControlPlace inside the
 * program. A "Zentor_Control" message must be a JSON object with an id; it is run through the desk
 * and answered with a "Zentor_Control_Reply" message that carries the same id. Every place call
 * first finds the session's page by searching the page host, then the page's "DeviceProfileItem"
 * selector, and fails or does nothing when either is missing. The same replier sends both the
 * replies and the desk's watch events.
 */
#include "app/ControlRequests.h"

#include <json/writer.h>

#include "app/PageHost.h"
#include "pages/VexmoorUSBDevice.h"
#include "platform/RegisteredMessage.h"
#include "platform/Trace.h"
#include "profile/JsonFile.h"
#include "ui/DeviceProfileUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace app {
namespace {

// A string or integer id; a null, float, object or array id is refused.
bool IsValidId(const Json::Value& id) {
    return id.isString() || id.isIntegral();
}

}  // namespace

CControlRequests::CControlRequests(SessionRegistry& sessions, CPageHost& pages,
                                   DuiLib::CPaintManagerUI& pm, Replier reply, Scheduler later,
                                   const std::string& englishFile)
    : m_pages(pages), m_pm(pm), m_reply(std::move(reply)) {
    platform::RegisterMessage(kControlMessage);
    ControlDesk::Names english;
    // When the language file cannot be read, english stays empty and ModeName falls back to each
    // mode's key.
    if (!DuiLib::CResourceManager::ReadLanguage(englishFile, english)) {
        platform::TraceF("控制请求：读不到 %s，模式以其键名称呼", englishFile.c_str());
    }
    // The member list has already initialised m_reply, which is copied here so Send can keep using
    // it; it also serves as the desk's event sink.
    m_desk = std::make_unique<ControlDesk>(sessions, static_cast<IControlPlace&>(*this),
                                           std::move(english), m_reply, std::move(later));
}

CControlRequests::~CControlRequests() = default;

bool CControlRequests::HandleBusMessage(const platform::BusMessage& message) {
    // Returns false so that other handlers can take messages with other names.
    if (message.name != kControlMessage) {
        return false;
    }
    Json::Value request;
    const std::string text(message.data.begin(), message.data.end());
    if (profile::ParseJson(text, request) != profile::JsonRead::kRead || !request.isObject() ||
        !IsValidId(request["id"])) {
        // Without an id nobody could tell the answer is theirs.
        platform::Trace("控制请求：不是带 id 的 JSON 对象，忽略");
        // The message is still reported as handled, so no other handler sees it.
        return true;
    }
    // A copy of the id, because the answer may come after request, a local, has been destroyed.
    const Json::Value id = request["id"];
    platform::TraceF("控制请求：%s", text.c_str());
    m_desk->Run(request, [this, id](const ControlDesk::Answer& answer) { Send(id, answer); });
    return true;
}

pages::CVexmoorUSBDevice* CControlRequests::PageOf(const devices::DeviceSession& session) const {
    pages::CVexmoorUSBDevice* found = nullptr;
    m_pages.ForEachPage([&](pages::CVexmoorUSBDevice& page) {
        // HasSession is checked before Session(); if several pages match, the last one is
        // returned.
        if (page.HasSession() && &page.Session() == &session) {
            found = &page;
        }
    });
    return found;
}

ui::CDeviceProfileUI* CControlRequests::SelectorOf(const devices::DeviceSession& session) const {
    pages::CVexmoorUSBDevice* page = PageOf(session);
    // Null when the page has no control of that name or the control is not a profile selector.
    return page == nullptr ? nullptr
                           : dynamic_cast<ui::CDeviceProfileUI*>(
                                 m_pm.FindSubControlByName(page, "DeviceProfileItem"));
}

bool CControlRequests::Serves(const devices::DeviceSession& session) {
    return PageOf(session) != nullptr;
}

const profile::ProfileList* CControlRequests::Profiles(devices::DeviceSession& session) {
    ui::CDeviceProfileUI* selector = SelectorOf(session);
    return selector == nullptr ? nullptr : &selector->List();
}

std::string CControlRequests::SelectProfile(devices::DeviceSession& session, int index) {
    ui::CDeviceProfileUI* selector = SelectorOf(session);
    if (selector == nullptr) {
        return {};
    }
    selector->SelectProfile(index, false);
    return selector->GetCurrentId();
}

profile::ProfileResult CControlRequests::ExportProfile(devices::DeviceSession& session,
                                                       const std::string& file) {
    ui::CDeviceProfileUI* selector = SelectorOf(session);
    // Without a selector, the desk reports that no profile is selected.
    return selector == nullptr ? profile::ProfileResult::kRefused : selector->ExportProfile(file);
}

profile::ProfileChange CControlRequests::ImportProfile(devices::DeviceSession& session,
                                                       const std::string& file) {
    ui::CDeviceProfileUI* selector = SelectorOf(session);
    return selector == nullptr ? profile::ProfileChange{} : selector->ImportProfile(file);
}

void CControlRequests::Show(devices::DeviceSession& session) {
    if (pages::CVexmoorUSBDevice* page = PageOf(session)) {
        page->RefreshUi();
    }
}

devices::DoneCallback CControlRequests::Home(devices::DeviceSession& session, OutcomeCall call) {
    pages::CVexmoorUSBDevice* page = PageOf(session);
    // An empty callback when the session has no page.
    return page == nullptr ? devices::DoneCallback{} : page->OnUi(std::move(call));
}

void CControlRequests::Send(const Json::Value& id, const ControlDesk::Answer& answer) const {
    Json::Value reply;
    reply["id"] = id;
    reply["ok"] = answer.ok;
    if (answer.ok) {
        reply["result"] = answer.result;
    } else {
        reply["error"] = answer.error;
        reply["bad_input"] = answer.badInput;
    }
    Json::StreamWriterBuilder builder;
    // Compact one-line JSON; error and bad_input are sent only on failure, and result only on
    // success.
    builder["indentation"] = "";
    const std::string text = Json::writeString(builder, reply);
    platform::BusMessage message;
    message.name = kControlReplyMessage;
    message.data.assign(text.begin(), text.end());
    m_reply(message);
}

}  // namespace app
