/*
 * Answers control requests by command name. Run checks the command, finds the first connected,
 * already-read session of the named kind that the place serves, and sends it to a reader that
 * answers at once or to a setter that answers through done later. Setters build the new settings
 * in a local copy and refuse the request at the first bad field; only after every check do they
 * store the copy and call Finish. Finish saves the profile, lets the place show it and commits to
 * the device. The device's outcome comes back through the place's Home, and only then is the
 * answer computed, from the session's settings at that moment.
 */
#include "app/ControlDesk.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/FirmwareVersion.h"
#include "app/SessionRegistry.h"
#include "devices/DeviceSession.h"
#include "devices/DeviceTypes.h"

namespace app {
namespace {

// Highest brightness and speed level a request may give; levels run from 0 up to this value.
constexpr int kLevelMax = 4;

struct KindName {
    int kind;
    const char* name;
};
// Kind numbers and request names, used in both directions; names are compared exactly, so "Mouse"
// finds no kind.
const KindName kKindNames[] = {{devices::kDeviceKeyboard, "keyboard"},
                               {devices::kDeviceMouse, "mouse"},
                               {devices::kDeviceMousePad, "pad"},
                               {devices::kDeviceHeadset, "headset"}};

}  // namespace

const char* ControlNameOfKind(int kind) {
    for (const KindName& k : kKindNames) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    // Any kind outside the table gets this generic name in answers and errors.
    return "device";
}

int ControlKindOfName(const std::string& name) {
    for (const KindName& k : kKindNames) {
        if (name == k.name) {
            return k.kind;
        }
    }
    // 0 means the name is not in the table, and FindDevice answers it as an unknown device.
    return 0;
}

namespace {

const char* NameOfKind(int kind) {
    return ControlNameOfKind(kind);
}

// Works on a copy; each char goes through unsigned char because std::tolower is undefined for
// negative values other than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A whole number in first..last from a JSON value; false for anything else.
bool LevelOf(const Json::Value& value, int last, int* level) {
    // Refuses non-integers, including fractional numbers and strings such as "3"; with last = 4 it
    // accepts 0 to 4.
    if (!value.isIntegral() || value.asLargestInt() < 0 || value.asLargestInt() > last) {
        return false;
    }
    *level = static_cast<int>(value.asLargestInt());
    return true;
}

// "RRGGBB" (hexadecimal digits only); false for anything else.
bool ColourOf(const Json::Value& value, uint8_t rgb[3]) {
    const std::string text = value.isString() ? value.asString() : std::string();
    // Exactly six hex digits in either case, with no "#" or "0x"; an empty or non-string value
    // fails here.
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(),
                                         [](unsigned char c) { return std::isxdigit(c) != 0; })) {
        return false;
    }
    // Cannot throw, because the text is six checked hex digits. For "0A0B0C", colour is 0x0A0B0C,
    // so rgb becomes 10, 11 and 12; each cast keeps only the low byte.
    const unsigned long colour = std::stoul(text, nullptr, 16);
    rgb[0] = static_cast<uint8_t>(colour >> 16);
    rgb[1] = static_cast<uint8_t>(colour >> 8);
    rgb[2] = static_cast<uint8_t>(colour);
    return true;
}

std::string ColourText(const profile::LightInfo& light) {
    char text[8];
    // Upper-case hex, so a colour set as "ff8000" reads back as "FF8000"; eight bytes hold the six
    // digits and the terminator.
    std::snprintf(text, sizeof text, "%02X%02X%02X", light.red, light.green, light.blue);
    return text;
}

}  // namespace

ControlDesk::ControlDesk(SessionRegistry& sessions, IControlPlace& place, Names english,
                         EventSink events, Scheduler later)
    : m_sessions(sessions),
      m_place(place),
      m_english(std::move(english)),
      m_events(std::move(events)),
      m_later(std::move(later)) {}

ControlDesk::~ControlDesk() {
    *m_alive = false;
}

bool ControlDesk::SameName(const std::string& a, const std::string& b) {
    return Lower(a) == Lower(b);
}

ControlDesk::Answer ControlDesk::Fail(const std::string& error, bool badInput) {
    Answer answer;
    answer.ok = false;
    answer.badInput = badInput;
    answer.error = error;
    return answer;
}

void ControlDesk::Run(const Json::Value& request, const Done& done) {
    // request is const, so a missing member reads as null and is not added; a command that is not
    // a string becomes empty and gets the unknown-command answer.
    const Json::Value& command = request["command"];
    const std::string name = command.isString() ? command.asString() : std::string();
    if (name == "list") {
        done(List());
        return;
    }
    if (name == "watch") {
        // Watching needs both a scheduler for the periodic look and a sink for the events; a
        // program without them is not bad input.
        if (!m_later || !m_events) {
            done(Fail("this program cannot watch its devices", false));
            return;
        }
        Answer answer;
        // The reply carries the current snapshot and is sent before StartWatch begins the periodic
        // events.
        answer.result = Snapshot();
        done(answer);
        StartWatch();
        return;
    }
    // Device commands are checked here, so an unknown name fails before any device lookup; "rate"
    // is the only one left for the last branch below.
    const bool known = name == "profile list" || name == "profile get" || name == "profile set" ||
                       name == "lighting get" || name == "lighting set" || name == "dpi get" ||
                       name == "dpi set" || name == "dpi stage" || name == "rate" ||
                       name == "profile export" || name == "profile import";
    if (!known) {
        done(Fail("unknown command \"" + name + "\"", true));
        return;
    }
    Answer problem;
    devices::DeviceSession* session = FindDevice(request, &problem);
    if (session == nullptr) {
        done(problem);
    } else if (name == "profile list" || name == "profile get") {
        Answer answer = Profiles(*session);
        if (answer.ok && name == "profile get") {
            // Only the current profile's name; it is null when no entry's id matches the session's
            // profile.
            answer.result = answer.result["current"];
        }
        done(answer);
    } else if (name == "profile set") {
        SetProfile(*session, request, done);
    } else if (name == "profile export") {
        done(ExportProfile(*session, request));
    } else if (name == "profile import") {
        done(ImportProfile(*session, request));
    } else if (name == "lighting get") {
        done(LightingOf(*session));
    } else if (name == "lighting set") {
        SetLighting(*session, request, done);
    } else if (name == "dpi get") {
        done(DpiOf(*session));
    } else if (name == "dpi set") {
        SetDpi(*session, request, done);
    } else if (name == "dpi stage") {
        SelectDpiStage(*session, request, done);
    } else {
        SetRate(*session, request, done);
    }
}

// One object per connected session, whether or not the place serves it and whether or not it has
// been read yet ("ready").
ControlDesk::Answer ControlDesk::List() const {
    Answer answer;
    answer.result = Json::Value(Json::arrayValue);
    m_sessions.ForEachConnected([this, &answer](devices::DeviceSession& session) {
        Json::Value device;
        device["device"] = NameOfKind(session.Kind());
        device["kind"] = session.Kind();
        device["connection"] = session.IsWireless() ? "receiver" : "cable";
        device["ready"] = session.Contacted();
        // For a device without profiles, Profiles fails with a null result, which makes "profile"
        // null.
        device["profile"] = Profiles(session).result["current"];
        const uint32_t firmware = FirmwareVersion(session);
        // A firmware value of 0 is given as null.
        device["firmware"] =
            firmware != 0 ? Json::Value(FirmwareVersionText(firmware)) : Json::Value();
        devices::DeviceSession::Status status{};
        // Battery and charging stay null unless the device reports power and LastStatus yields a
        // status; status[1] equal to 1 means charging.
        if (session.HasPowerStatus() && session.LastStatus(&status)) {
            device["battery"] = status[0];
            device["charging"] = status[1] == 1;
        } else {
            device["battery"] = Json::Value();
            device["charging"] = Json::Value();
        }
        answer.result.append(device);
    });
    return answer;
}

devices::DeviceSession* ControlDesk::FindDevice(const Json::Value& request, Answer* answer) const {
    const Json::Value& device = request["device"];
    // Unknown names, names in a different letter case and non-strings all give kind 0.
    const int kind = device.isString() ? ControlKindOfName(device.asString()) : 0;
    if (kind == 0) {
        *answer = Fail("unknown device \"" + (device.isString() ? device.asString() : "") +
                           "\" (keyboard, mouse, pad or headset)",
                       true);
        return nullptr;
    }
    devices::DeviceSession* found = nullptr;
    m_sessions.ForEachConnected([&](devices::DeviceSession& session) {
        // Takes the first connected session of the kind that the place serves; later sessions of
        // the same kind are never chosen.
        if (found == nullptr && session.Kind() == kind && m_place.Serves(session)) {
            found = &session;
        }
    });
    // When nothing matches, found stays null and is returned after the error is set.
    if (found == nullptr) {
        *answer = Fail(std::string("no ") + NameOfKind(kind) + " is connected", false);
    } else if (!found->Contacted()) {
        // Until the program has read the device, its tables and profile are
        // not known, and a write would fail or be lost.
        *answer = Fail(
            std::string("the ") + NameOfKind(kind) + " is still being read; try again in a moment",
            false);
        return nullptr;
    }
    return found;
}

// The English text of a mode's language key, or the key itself when the language file lacks it.
std::string ControlDesk::ModeName(const std::string& key) const {
    auto it = m_english.find(key);
    return it == m_english.end() ? key : it->second;
}

ControlDesk::Answer ControlDesk::LightingOf(devices::DeviceSession& session) const {
    const profile::LightInfo light = session.Lighting();
    const devices::SessionNames names = session.Names();
    Answer answer;
    Json::Value& result = answer.result;
    // A selectItem beyond the name list gives a null mode, while mode_index still reports the
    // number.
    result["mode"] = light.selectItem < names.lightModes.size()
                         ? Json::Value(ModeName(names.lightModes[light.selectItem]))
                         : Json::Value();
    result["mode_index"] = light.selectItem;
    result["colour"] = ColourText(light);
    result["brightness"] = light.light;
    result["speed"] = light.speed;
    // fx 1 is left; every other value reads as right.
    result["direction"] = light.fx == 1 ? "left" : "right";
    result["modes"] = Json::Value(Json::arrayValue);
    // Only visible modes are listed, so a mode's position in "modes" can differ from its
    // mode_index.
    for (std::size_t i = 0; i < names.lightModes.size(); ++i) {
        if (i < names.lightModeVisible.size() && names.lightModeVisible[i]) {
            result["modes"].append(ModeName(names.lightModes[i]));
        }
    }
    return answer;
}

int ControlDesk::ModeOf(const devices::DeviceSession& session, const Json::Value& mode,
                        Answer* answer) const {
    const devices::SessionNames names = session.Names();
    auto listed = [&names](std::size_t i) {
        return i < names.lightModes.size() && i < names.lightModeVisible.size() &&
               names.lightModeVisible[i];
    };
    // A number is an index into the device's full mode list, the same as mode_index, not a
    // position in "modes"; hidden or out-of-range indices fall through to the error.
    if (mode.isIntegral() && mode.asLargestInt() >= 0 &&
        listed(static_cast<std::size_t>(mode.asLargestInt()))) {
        return static_cast<int>(mode.asLargestInt());
    }
    // A string matches a visible mode's shown name without regard to case, so "wave" finds "Wave".
    for (std::size_t i = 0; mode.isString() && i < names.lightModes.size(); ++i) {
        if (listed(i) && SameName(ModeName(names.lightModes[i]), mode.asString())) {
            return static_cast<int>(i);
        }
    }
    // The error quotes what was asked; any other JSON type is quoted as empty.
    const std::string asked = mode.isString()     ? mode.asString()
                              : mode.isIntegral() ? std::to_string(mode.asLargestInt())
                                                  : std::string();
    *answer = Fail(
        "the " + std::string(NameOfKind(session.Kind())) + " has no mode \"" + asked + "\"", true);
    return -1;
}

void ControlDesk::SetLighting(devices::DeviceSession& session, const Json::Value& request,
                              const Done& done) {
    // A copy: fields the request leaves out keep the session's current values, and the session is
    // untouched until every check has passed.
    profile::LightInfo light = session.Lighting();
    Answer problem;
    // Every field is checked before anything changes.
    if (request.isMember("mode")) {
        const int mode = ModeOf(session, request["mode"], &problem);
        if (mode < 0) {
            done(problem);
            return;
        }
        light.selectItem = static_cast<uint8_t>(mode);
    }
    uint8_t rgb[3];
    if (request.isMember("colour")) {
        if (!ColourOf(request["colour"], rgb)) {
            done(Fail("the colour must be six hexadecimal digits, RRGGBB", true));
            return;
        }
        light.red = rgb[0];
        light.green = rgb[1];
        light.blue = rgb[2];
    }
    const struct {
        const char* field;
        uint8_t* target;
    } levels[] = {{"brightness", &light.light}, {"speed", &light.speed}};
    // Brightness and speed share one check, which writes through pointers into the local copy.
    for (const auto& level : levels) {
        int value = 0;
        if (request.isMember(level.field)) {
            if (!LevelOf(request[level.field], kLevelMax, &value)) {
                done(Fail(std::string("the ") + level.field + " must be 0 to 4", true));
                return;
            }
            *level.target = static_cast<uint8_t>(value);
        }
    }
    if (request.isMember("direction")) {
        const Json::Value& direction = request["direction"];
        // Only the exact lower-case words are accepted; "Left" is refused.
        if (!direction.isString() ||
            (direction.asString() != "left" && direction.asString() != "right")) {
            done(Fail("the direction must be left or right", true));
            return;
        }
        light.fx = direction.asString() == "left" ? 1 : 0;
    }
    // Both calls come only after every field has passed its check.
    session.SetSync(false);
    session.SetLighting(light);
    // The answer is built once the device has taken the change, so it reports the session's
    // lighting at that moment.
    Finish(session, done, [this, &session] { return LightingOf(session); });
}

void ControlDesk::Finish(devices::DeviceSession& session, const Done& done,
                         std::function<Answer()> result) {
    // If the profile cannot be saved, the request fails before anything is shown or written to the
    // device.
    if (!session.Save()) {
        done(Fail("the profile could not be saved", false));
        return;
    }
    m_place.Show(session);
    // done and result are captured by value, because this callback runs after Finish has returned.
    session.Commit(m_place.Home(session, [done, result](const devices::CommandOutcome& outcome) {
        if (outcome.Done()) {
            // result runs only on success, on the thread that Home brings the outcome to.
            done(result());
        } else {
            done(Fail(std::string("the device did not take the change: ") +
                          devices::ResultName(outcome.result),
                      false));
        }
    }));
}

}  // namespace app
