// A sound card's mixer for the ALSA backend's tests: named elements with a
// raw range, a dB range, a volume and maybe a switch, per direction; the test
// keeps the state to look at and change it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "osconf/MixerAccess.h"

namespace osconf_test {

// One mixer element per name and direction. SetVolume keeps value within rawMin..rawMax inclusive.
// With hasSwitch false, HasSwitch reports no switch and GetSwitch and SetSwitch fail. on holds the
// switch state, and minDb and maxDb are only handed back by VolumeRangeDb.
struct FakeElement {
    long rawMin = 0;
    long rawMax = 0;
    double minDb = 0;
    double maxDb = 0;
    long value = 0;
    bool hasSwitch = true;
    bool on = true;
};

// Shared through a shared_ptr between the test and FakeMixer, so the test can seed elements and
// flags before handing the mixer over and can inspect or change them afterwards.
struct FakeMixerState {
    std::map<std::pair<std::string, osconf::MixerDirection>, FakeElement> elements;
    // -1 means no card is open, and then Find refuses every element.
    int openedCard = -1;
    bool refuseOpen = false;
    bool failing = false;  // the card went away: every operation fails

    // Gate for every element operation: it returns null while failing is set, while no card is
    // open, or when the name and direction pair was never seeded. For example, after Close,
    // HasVolume is false even for a seeded element.
    FakeElement* Find(const std::string& name, osconf::MixerDirection direction) {
        const auto found = elements.find({name, direction});
        return failing || openedCard < 0 || found == elements.end() ? nullptr : &found->second;
    }
};

class FakeMixer : public osconf::MixerAccess {
public:
    explicit FakeMixer(std::shared_ptr<FakeMixerState> state) : m_state(std::move(state)) {}

    // A refused Open also resets a card that was opened earlier to -1, so later element calls fail
    // until an Open succeeds.
    bool Open(int card) override {
        m_state->openedCard = m_state->refuseOpen ? -1 : card;
        return !m_state->refuseOpen;
    }
    void Close() override { m_state->openedCard = -1; }
    bool HasVolume(const std::string& name, osconf::MixerDirection direction) override {
        return m_state->Find(name, direction) != nullptr;
    }
    bool HasSwitch(const std::string& name, osconf::MixerDirection direction) override {
        const FakeElement* element = m_state->Find(name, direction);
        return element != nullptr && element->hasSwitch;
    }
    // On failure min and max are left as the caller passed them; the same holds for the other
    // out-parameters below.
    bool VolumeRange(const std::string& name, osconf::MixerDirection direction, long& min,
                     long& max) override {
        const FakeElement* element = m_state->Find(name, direction);
        if (element == nullptr) {
            return false;
        }
        min = element->rawMin;
        max = element->rawMax;
        return true;
    }
    bool VolumeRangeDb(const std::string& name, osconf::MixerDirection direction, double& minDb,
                       double& maxDb) override {
        const FakeElement* element = m_state->Find(name, direction);
        if (element == nullptr) {
            return false;
        }
        minDb = element->minDb;
        maxDb = element->maxDb;
        return true;
    }
    bool GetVolume(const std::string& name, osconf::MixerDirection direction,
                   long& value) override {
        const FakeElement* element = m_state->Find(name, direction);
        if (element == nullptr) {
            return false;
        }
        value = element->value;
        return true;
    }
    // Out-of-range values fail and leave the stored value unchanged. For a range of 0..100, 100 is
    // stored and 101 is refused.
    bool SetVolume(const std::string& name, osconf::MixerDirection direction, long value) override {
        FakeElement* element = m_state->Find(name, direction);
        if (element == nullptr || value < element->rawMin || value > element->rawMax) {
            return false;
        }
        element->value = value;
        return true;
    }
    bool GetSwitch(const std::string& name, osconf::MixerDirection direction, bool& on) override {
        const FakeElement* element = m_state->Find(name, direction);
        if (element == nullptr || !element->hasSwitch) {
            return false;
        }
        on = element->on;
        return true;
    }
    bool SetSwitch(const std::string& name, osconf::MixerDirection direction, bool on) override {
        FakeElement* element = m_state->Find(name, direction);
        if (element == nullptr || !element->hasSwitch) {
            return false;
        }
        element->on = on;
        return true;
    }

private:
    std::shared_ptr<FakeMixerState> m_state;
};

}  // namespace osconf_test
