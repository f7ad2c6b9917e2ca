// Requests of scripts (zentor-ctl) in the real main window with a simulated
// keyboard and mouse: a lighting change shows in the lighting editor at once,
// is kept in the profile file and reaches the keyboard; a profile switch
// shows in the page's profile selector, and so does a profile imported from a
// file; a request with a wrong field is answered with an error and changes
// nothing.
#include <gtest/gtest.h>
#include <json/writer.h>

#include <cstring>
#include <fstream>

#include "LightEditorFixture.h"
#include "app/ControlRequests.h"
#include "support/TempFolder.h"
#include "support/Watchdog.h"
#include "ui/DeviceProfileUI.h"
#include "uilib/ComboUI.h"

namespace {

using namespace std::chrono_literals;
using apptest::WaitUntil;
using testing_support::Watchdog;

// Runs the lighting editor window with a keyboard and a mouse, plus a CControlRequests built from
// the window's sessions, pages and paint manager. Its replies are collected in replies instead of
// being sent on a bus.
class ControlRequestsWindowTest : public lighttest::LightEditorWindowTest {
protected:
    const char* Devices() const override { return "keyboard,mouse"; }
    void SetUp() override {
        lighttest::LightEditorWindowTest::SetUp();
        control = std::make_unique<app::CControlRequests>(
            h->wnd->Sessions(), h->wnd->Pages(), h->wnd->GetPaintManager(),
            [this](const platform::BusMessage& reply) {
                replies.push_back(reply);
                return 1;
            });
    }
    void TearDown() override {
        // control was built from the window's sessions and pages, so it is destroyed before the
        // base tear-down takes the window down.
        control.reset();
        lighttest::LightEditorWindowTest::TearDown();
    }
    // Wraps the request text as a bus message named kControlMessage, carrying the text's bytes as
    // its data.
    platform::BusMessage Request(const std::string& text) {
        platform::BusMessage message;
        message.name = app::kControlMessage;
        message.data.assign(text.begin(), text.end());
        return message;
    }
    // Sends request (given an id) and waits for its answer; null when none came.
    Json::Value Ask(Json::Value request) {
        // A fresh id per call lets the check below tie the newest reply to this request.
        request["id"] = ++lastId;
        const std::size_t before = replies.size();
        EXPECT_TRUE(control->HandleBusMessage(Request(Json::writeString(builder, request))));
        // Waits up to 5 s. On a timeout it returns a null value, whose ["ok"].asBool() is false,
        // so callers' checks fail instead of hanging.
        if (!WaitUntil([&] { return replies.size() > before; }, 5000)) {
            return {};
        }
        const platform::BusMessage& reply = replies.back();
        EXPECT_EQ(reply.name, app::kControlReplyMessage);
        Json::Value answer =
            profile::ParseJsonText(std::string(reply.data.begin(), reply.data.end()));
        EXPECT_EQ(answer["id"], lastId);
        return answer;
    }
    // The keyboard's profile selector, found by control name; null when it is missing or of
    // another type.
    ui::CDeviceProfileUI* Selector() {
        return dynamic_cast<ui::CDeviceProfileUI*>(
            h->wnd->GetPaintManager().FindSubControlByName(Keyboard(), "DeviceProfileItem"));
    }
    static Json::Value Parse(const char* text) { return profile::ParseJsonText(text); }

    std::unique_ptr<app::CControlRequests> control;
    std::vector<platform::BusMessage> replies;
    Json::StreamWriterBuilder builder;
    int lastId = 0;
};

TEST_F(ControlRequestsWindowTest, ALightingChangeShowsInTheEditorTheProfileAndTheKeyboard) {
    Watchdog watchdog(60s, "lighting request");
    // The lowercase "breathing" is accepted by name, and the answer gives the list's spelling,
    // "Breathing".
    const Json::Value answer = Ask(Parse(
        R"({"command": "lighting set", "device": "keyboard", "mode": "breathing",
            "colour": "12AB34", "brightness": 2, "speed": 1, "direction": "left"})"));
    ASSERT_TRUE(answer["ok"].asBool()) << answer;
    EXPECT_EQ(answer["result"]["mode"], "Breathing");
    EXPECT_EQ(answer["result"]["colour"], "12AB34");

    // Index of Breathing in the editor's mode list; the stored SelectItem must match it.
    constexpr int kBreathing = 5;
    EXPECT_EQ(Editor()->GetModeIndex(), kBreathing) << "the editor shows the new mode";
    EXPECT_EQ(Editor()->GetBrightness(), 2);
    EXPECT_EQ(Editor()->GetSpeed(), 1);
    const Json::Value stored = LightInfo();
    EXPECT_EQ(stored["SelectItem"], kBreathing);
    // The colour text 12AB34 is split into the red, green and blue bytes kept in the profile.
    EXPECT_EQ(stored["Red"], 0x12);
    EXPECT_EQ(stored["Green"], 0xAB);
    EXPECT_EQ(stored["Blue"], 0x34);
    EXPECT_EQ(stored["Light"], 2);
    EXPECT_EQ(stored["Fx"], 1);
    EXPECT_EQ(Block(lighttest::kRed), 0x12) << "the keyboard got the colour";
    EXPECT_EQ(Block(lighttest::kGreen), 0xAB);

    // A mode by its list index, the other fields kept.
    const Json::Value byIndex =
        Ask(Parse(R"({"command": "lighting set", "device": "keyboard", "mode": 6})"));
    ASSERT_TRUE(byIndex["ok"].asBool()) << byIndex;
    // Index 6 is answered as Static.
    EXPECT_EQ(byIndex["result"]["mode"], "Static");
    EXPECT_EQ(byIndex["result"]["colour"], "12AB34");
    EXPECT_EQ(LightInfo()["SelectItem"], 6);
}

// Each request is invalid in a different way. badInput is false only for "pad", a known device
// kind that is not connected.
TEST_F(ControlRequestsWindowTest, AWrongRequestIsAnsweredWithAnErrorAndChangesNothing) {
    Watchdog watchdog(60s, "wrong requests");
    struct Case {
        const char* request;
        bool badInput;
        const char* error;  // a part of the answer's error
    } cases[] = {
        {R"({"command": "lighting set", "device": "lamp", "mode": 1})", true, "unknown device"},
        {R"({"command": "lighting set", "device": 2, "mode": 1})", true, "unknown device"},
        {R"({"command": "lighting set", "device": "pad", "mode": 1})", false, "no pad"},
        {R"({"command": "lighting set", "device": "keyboard", "mode": "Disco"})", true,
         "no mode \"Disco\""},
        // The list's hidden entries are no modes the user can pick.
        {R"({"command": "lighting set", "device": "keyboard", "mode": 0})", true, "no mode"},
        {R"({"command": "lighting set", "device": "keyboard", "mode": 99})", true, "no mode"},
        {R"({"command": "lighting set", "device": "keyboard", "mode": -1})", true, "no mode"},
        {R"({"command": "lighting set", "device": "keyboard", "mode": 6, "colour": "12345G"})",
         true, "RRGGBB"},
        {R"({"command": "lighting set", "device": "keyboard", "colour": 123456})", true, "RRGGBB"},
        {R"({"command": "lighting set", "device": "keyboard", "mode": 6, "brightness": 5})", true,
         "brightness must be 0 to 4"},
        {R"({"command": "lighting set", "device": "keyboard", "brightness": 2, "speed": -1})", true,
         "speed must be 0 to 4"},
        {R"({"command": "lighting set", "device": "keyboard", "speed": "2"})", true,
         "speed must be 0 to 4"},
        {R"({"command": "lighting set", "device": "keyboard", "direction": "up"})", true,
         "left or right"},
        {R"({"command": "profile set", "device": "keyboard", "profile": "nothere"})", true,
         "no profile \"nothere\""},
        {R"({"command": "reboot", "device": "keyboard"})", true, "unknown command"},
        {R"({"device": "keyboard"})", true, "unknown command"},
    };
    // A snapshot of the lighting, the profile file and the profile name; every case must leave all
    // three as they are.
    const profile::LightInfo before = Page();
    const std::string file = profile::ReadFileText(Keyboard()->Session().ProfilePath());
    const std::string profileName = Keyboard()->Session().ProfileName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        const Json::Value answer = Ask(Parse(c.request));
        EXPECT_FALSE(answer["ok"].asBool());
        EXPECT_EQ(answer["bad_input"].asBool(), c.badInput);
        EXPECT_NE(answer["error"].asString().find(c.error), std::string::npos) << answer;
        const profile::LightInfo now = Page();
        // Compares the raw bytes of the two LightInfo values, so any changed field fails.
        EXPECT_EQ(std::memcmp(&now, &before, sizeof now), 0) << "the lighting changed";
        EXPECT_EQ(profile::ReadFileText(Keyboard()->Session().ProfilePath()), file);
        EXPECT_EQ(Keyboard()->Session().ProfileName(), profileName);
    }

    // What is no request with an id is left unanswered: nobody could tell
    // whose answer it was.
    for (const char* text : {"not json", "[1, 2]", R"({"command": "list"})",
                             R"({"command": "list", "id": {"a": 1}})"}) {
        SCOPED_TRACE(text);
        const std::size_t before = replies.size();
        EXPECT_TRUE(control->HandleBusMessage(Request(text)));
        EXPECT_EQ(replies.size(), before);
    }
    platform::BusMessage other = Request("{}");
    other.name = "Game_Start";
    // A message with another name is not this handler's, and false lets the window have it.
    EXPECT_FALSE(control->HandleBusMessage(other)) << "other messages go on to the window";
}

TEST_F(ControlRequestsWindowTest, AProfileSwitchShowsInTheSelectorAndTheSession) {
    Watchdog watchdog(60s, "profile request");
    ui::CDeviceProfileUI* selector = Selector();
    ASSERT_NE(selector, nullptr);
    // Adds a second profile so that there is another one to switch to.
    ASSERT_EQ(selector->AddProfile().result, profile::ProfileResult::kDone);
    const std::vector<profile::ProfileEntry> entries = selector->List().Entries();
    ASSERT_EQ(entries.size(), 2u);
    // The order of the two entries is not fixed, so the current one is found by comparing ids.
    const int current = entries[0].id == Keyboard()->Session().ProfileName() ? 0 : 1;
    const profile::ProfileEntry& other = entries[static_cast<std::size_t>(1 - current)];

    const Json::Value list = Ask(Parse(R"({"command": "profile list", "device": "keyboard"})"));
    ASSERT_TRUE(list["ok"].asBool()) << list;
    EXPECT_EQ(list["result"]["profiles"].size(), 2u);
    EXPECT_EQ(list["result"]["current"], entries[static_cast<std::size_t>(current)].name);

    Json::Value request = Parse(R"({"command": "profile set", "device": "keyboard"})");
    // Requests use the profile's name, while the session keeps its id; both are checked below.
    request["profile"] = other.name;
    const Json::Value answer = Ask(request);
    ASSERT_TRUE(answer["ok"].asBool()) << answer;
    EXPECT_EQ(Keyboard()->Session().ProfileName(), other.id);
    EXPECT_EQ(selector->GetSelectedIndex(), 1 - current) << "the selector shows the profile";
    EXPECT_EQ(selector->GetCurrentId(), other.id);
    const Json::Value get = Ask(Parse(R"({"command": "profile get", "device": "keyboard"})"));
    EXPECT_EQ(get["result"], other.name);
}

TEST_F(ControlRequestsWindowTest, AProfileGoesToAFileAndAnImportShowsInTheSelector) {
    Watchdog watchdog(60s, "profile files");
    testing_support::TempFolder folder;
    ui::CDeviceProfileUI* selector = Selector();
    ASSERT_NE(selector, nullptr);
    auto* combo = dynamic_cast<DuiLib::CComboUI*>(
        h->wnd->GetPaintManager().FindSubControlByName(selector, "device_profile_combo"));
    ASSERT_NE(combo, nullptr);
    const std::string current = Keyboard()->Session().ProfileName();

    Json::Value exportRequest = Parse(R"({"command": "profile export", "device": "keyboard"})");
    // The file is named with its whole path; the relative form is refused further down.
    exportRequest["file"] = (folder.Path() / "Game.json").string();
    const Json::Value exported = Ask(exportRequest);
    ASSERT_TRUE(exported["ok"].asBool()) << exported;
    // The answer gives the profile's name, profile1, not its file name.
    EXPECT_EQ(exported["result"]["profile"], "profile1");
    EXPECT_EQ(profile::ReadFileText(folder.Path() / "Game.json"),
              profile::ReadFileText(Keyboard()->Session().ProfilePath()))
        << "the export is the profile file as it is";

    Json::Value importRequest = Parse(R"({"command": "profile import", "device": "keyboard"})");
    importRequest["file"] = (folder.Path() / "Game.json").string();
    const Json::Value imported = Ask(importRequest);
    ASSERT_TRUE(imported["ok"].asBool()) << imported;
    // The imported profile is named after the file, without ".json".
    EXPECT_EQ(imported["result"]["profile"], "Game");
    ASSERT_EQ(combo->GetCount(), 2) << "the selector lists the new profile at once";
    EXPECT_EQ(combo->GetItemAt(1)->GetText(), "Game");
    EXPECT_EQ(Keyboard()->Session().ProfileName(), current) << "an import switches nothing";
    // The import adds a second entry but leaves the selection on the first.
    EXPECT_EQ(selector->GetSelectedIndex(), 0);

    // A file that is no profile, or none at all, adds nothing.
    std::ofstream(folder.Path() / "notes.json") << "{\"colour\": 1}";
    for (const char* name : {"notes.json", "missing.json"}) {
        SCOPED_TRACE(name);
        importRequest["file"] = (folder.Path() / name).string();
        const Json::Value refused = Ask(importRequest);
        EXPECT_FALSE(refused["ok"].asBool());
        EXPECT_TRUE(refused["bad_input"].asBool());
        EXPECT_NE(refused["error"].asString().find("is not a profile file"), std::string::npos)
            << refused;
        EXPECT_EQ(combo->GetCount(), 2);
        EXPECT_EQ(selector->List().Count(), 2);
    }
    // A bare file name is refused as bad input.
    importRequest["file"] = "Game.json";
    const Json::Value relative = Ask(importRequest);
    EXPECT_TRUE(relative["bad_input"].asBool()) << "a file is named with its whole path";
    EXPECT_EQ(selector->List().Count(), 2);
    // A folder that does not exist makes the write fail. That is a failure of the request but not
    // bad input, so bad_input is false.
    exportRequest["file"] = (folder.Path() / "no folder" / "Game.json").string();
    const Json::Value unwritten = Ask(exportRequest);
    EXPECT_FALSE(unwritten["ok"].asBool());
    EXPECT_FALSE(unwritten["bad_input"].asBool());
    EXPECT_NE(unwritten["error"].asString().find("could not be written"), std::string::npos)
        << unwritten;
}

}  // namespace
