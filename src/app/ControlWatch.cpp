// "watch" (ControlDesk): while a companion watches, the devices are
// looked at on the UI thread every kWatchPeriodMs, and what changed since
// the last look is broadcast as "Zentor_Event", one JSON object each:
// plugged, unplugged, profile (the device or the window chose another
// profile), battery. The looks end once an event reaches no companion.
#include <json/writer.h>

#include "app/ControlDesk.h"

namespace app {
namespace {

Json::Value Event(const char* event, const std::string& device) {
    Json::Value value;
    value["event"] = event;
    value["device"] = device;
    return value;
}

}  // namespace

Json::Value ControlDesk::Snapshot() const {
    Json::Value snapshot(Json::objectValue);
    for (const Json::Value& device : List().result) {
        snapshot[device["device"].asString()] = device;
    }
    return snapshot;
}

void ControlDesk::StartWatch() {
    if (m_watching) {
        return;
    }
    m_watching = true;
    m_lastSnapshot = Snapshot();
    std::weak_ptr<bool> alive = m_alive;
    m_later(kWatchPeriodMs, [this, alive] {
        if (auto flag = alive.lock(); flag && *flag) {
            Watch();
        }
    });
}

void ControlDesk::Watch() {
    const Json::Value now = Snapshot();
    std::vector<Json::Value> events;
    for (const std::string& name : m_lastSnapshot.getMemberNames()) {
        if (!now.isMember(name)) {
            events.push_back(Event("unplugged", name));
        }
    }
    for (const std::string& name : now.getMemberNames()) {
        const Json::Value& device = now[name];
        if (!m_lastSnapshot.isMember(name)) {
            Json::Value event = Event("plugged", name);
            event["connection"] = device["connection"];
            events.push_back(event);
            continue;
        }
        const Json::Value& before = m_lastSnapshot[name];
        if (device["profile"] != before["profile"]) {
            Json::Value event = Event("profile", name);
            event["profile"] = device["profile"];
            events.push_back(event);
        }
        if (device["battery"] != before["battery"] || device["charging"] != before["charging"]) {
            Json::Value event = Event("battery", name);
            event["battery"] = device["battery"];
            event["charging"] = device["charging"];
            events.push_back(event);
        }
    }
    m_lastSnapshot = now;
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    for (const Json::Value& event : events) {
        const std::string text = Json::writeString(builder, event);
        platform::BusMessage message;
        message.name = kControlEventMessage;
        message.data.assign(text.begin(), text.end());
        if (m_events(message) == 0) {
            // Nobody listens any more.
            m_watching = false;
            return;
        }
    }
    m_watching = false;
    StartWatch();
}

}  // namespace app
