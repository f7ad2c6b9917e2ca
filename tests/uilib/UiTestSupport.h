// Shared pieces of the UI library tests: one Qt application for the process
// and a notification recorder.
#pragma once

#include <string>
#include <vector>

#include "support/QtApp.h"
#include "uilib/ControlUI.h"
#include "uilib/UiEvent.h"

namespace uitest {

using testing_support::EnsureApp;

// Records every notification as "type:sender".
class Recorder : public DuiLib::INotifyUI {
public:
    void Notify(DuiLib::TNotifyUI& msg) override {
        std::string sender = msg.pSender != nullptr ? msg.pSender->GetName() : "";
        events.push_back(msg.sType + ":" + sender);
        last = msg;
    }
    // The events of a type ("timer"), or of a type and sender ("timer:ticker").
    std::vector<std::string> Of(const std::string& type) const {
        bool withSender = type.find(':') != std::string::npos;
        std::vector<std::string> found;
        for (const auto& e : events) {
            if (withSender ? e == type : e.rfind(type + ":", 0) == 0) {
                found.push_back(e);
            }
        }
        return found;
    }
    std::vector<std::string> events;
    DuiLib::TNotifyUI last;
};

}  // namespace uitest
