// The requests for a device's profiles (ControlDesk): the list and the
// current one, a switch by name (letter case aside), the current profile
// exported into a file and a profile imported from one, as the window's
// profile selector does them.
#include <filesystem>

#include "app/ControlDesk.h"
#include "devices/DeviceSession.h"
#include "devices/KeyedSession.h"

namespace app {
namespace {

// The program runs in a folder of its own: a file is named from the root.
bool IsWholePath(const std::string& file) {
    // Empty text and relative names such as "p.json" are refused; the path must be absolute under
    // the platform's rules.
    return !file.empty() && std::filesystem::path(file).is_absolute();
}

}  // namespace

// Profile names in list order; "current" is set only for the entry whose id equals the session's
// profile name, so it is absent when none matches.
ControlDesk::Answer ControlDesk::Profiles(devices::DeviceSession& session) const {
    const profile::ProfileList* list = m_place.Profiles(session);
    if (list == nullptr) {
        return Fail(std::string("the ") + ControlNameOfKind(session.Kind()) + " has no profiles",
                    false);
    }
    Answer answer;
    answer.result["profiles"] = Json::Value(Json::arrayValue);
    for (const profile::ProfileEntry& entry : list->Entries()) {
        answer.result["profiles"].append(entry.name);
        if (entry.id == session.ProfileName()) {
            answer.result["current"] = entry.name;
        }
    }
    return answer;
}

void ControlDesk::SetProfile(devices::DeviceSession& session, const Json::Value& request,
                             const Done& done) {
    const profile::ProfileList* list = m_place.Profiles(session);
    // A missing "profile" reads as null, matches no entry, and ends as bad input.
    const Json::Value& name = request["profile"];
    if (list == nullptr) {
        done(Fail(std::string("the ") + ControlNameOfKind(session.Kind()) + " has no profiles",
                  false));
        return;
    }
    const std::vector<profile::ProfileEntry>& entries = list->Entries();
    int index = -1;
    // There is no break, so when two names differ only in case and both match, the later one is
    // chosen.
    for (std::size_t i = 0; name.isString() && i < entries.size(); ++i) {
        if (SameName(entries[i].name, name.asString())) {
            index = static_cast<int>(i);
        }
    }
    if (index < 0) {
        done(Fail("the " + std::string(ControlNameOfKind(session.Kind())) + " has no profile \"" +
                      (name.isString() ? name.asString() : "") + "\"",
                  true));
        return;
    }
    // Key assignments applied in the window and not saved are the user's to
    // settle there; a script does not drop them.
    auto* keyed = dynamic_cast<devices::KeyedSession*>(&session);
    // Only sessions that hold key assignments are checked; any other session skips this step.
    if (keyed != nullptr && keyed->KeysPending()) {
        done(Fail("the window holds key assignments not saved; save or drop them there first",
                  false));
        return;
    }
    // The name is copied for the answer, which is sent from the callback after this method has
    // returned.
    const std::string current = entries[static_cast<std::size_t>(index)].name;
    // Selecting through the place keeps the window's selector in step; an empty id means nothing
    // was selected, and the device is not asked.
    const std::string id = m_place.SelectProfile(session, index);
    if (id.empty()) {
        done(Fail("the profile \"" + current + "\" could not be selected", false));
        return;
    }
    // The answer waits for the device; on success its result is the chosen profile's name as
    // listed.
    session.SwitchProfile(
        id, m_place.Home(session, [done, current](const devices::CommandOutcome& outcome) {
            if (outcome.Done()) {
                Answer answer;
                answer.result = current;
                done(answer);
            } else {
                done(Fail(std::string("the device did not take the profile: ") +
                              devices::ResultName(outcome.result),
                          false));
            }
        }));
}

ControlDesk::Answer ControlDesk::ExportProfile(devices::DeviceSession& session,
                                               const Json::Value& request) {
    // Fails the same way when the device has no profiles, and gives the current name that the
    // answer reports.
    const Answer profiles = Profiles(session);
    if (!profiles.ok) {
        return profiles;
    }
    const std::string file = request["file"].isString() ? request["file"].asString() : "";
    // Checked after the profile list, so a device without profiles reports that before a bad file.
    if (!IsWholePath(file)) {
        return Fail("profile export needs a file with its whole path", true);
    }
    switch (m_place.ExportProfile(session, file)) {
        case profile::ProfileResult::kDone:
            break;
        case profile::ProfileResult::kFileFailed:
            return Fail("the profile could not be written to " + file, false);
        // Both results are answered as the selector having no profile to write.
        case profile::ProfileResult::kRefused:
        case profile::ProfileResult::kNotAProfile:
            return Fail("no profile is selected", false);
    }
    Answer answer;
    answer.result["profile"] = profiles.result["current"];
    answer.result["file"] = file;
    return answer;
}

ControlDesk::Answer ControlDesk::ImportProfile(devices::DeviceSession& session,
                                               const Json::Value& request) {
    // Checked first, so a device without profiles is reported before a bad file.
    if (m_place.Profiles(session) == nullptr) {
        return Fail(std::string("the ") + ControlNameOfKind(session.Kind()) + " has no profiles",
                    false);
    }
    const std::string file = request["file"].isString() ? request["file"].asString() : "";
    if (!IsWholePath(file)) {
        return Fail("profile import needs a file with its whole path", true);
    }
    const profile::ProfileChange change = m_place.ImportProfile(session, file);
    // Read after the import, so the list includes the entry added at change.index.
    const profile::ProfileList* list = m_place.Profiles(session);
    switch (change.result) {
        case profile::ProfileResult::kDone:
            break;
        case profile::ProfileResult::kNotAProfile:
            // The only import failure counted as bad input, because the file given is at fault.
            return Fail(file + " is not a profile file (or cannot be read); nothing was added",
                        true);
        case profile::ProfileResult::kFileFailed:
            return Fail("the profile could not be added: a file could not be written", false);
        case profile::ProfileResult::kRefused:
            return Fail("the profile could not be added", false);
    }
    Answer answer;
    // An index the list does not hold gives a null profile name instead of a read past the end.
    answer.result["profile"] = list != nullptr && list->Valid(change.index)
                                   ? Json::Value(list->Entries()[change.index].name)
                                   : Json::Value();
    answer.result["file"] = file;
    return answer;
}

}  // namespace app
