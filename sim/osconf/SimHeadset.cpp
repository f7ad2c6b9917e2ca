/*
 * A scripted headset driven by test commands and read or written by the library's backend. Command
 * splits a command into words and routes it to Fault, Get or Set, or answers the log queries. The
 * backend uses the same channel states, effect map and fault flags through the public members. The
 * init fault and a once fault are armed by commands and cleared by TakeInitFault and TakeOnceFault
 * the first time they fire. Log counts every call and keeps a bounded history. Reset restores the
 * starting ranges and clears effects, faults and log; the constructor runs it.
 */
#include "osconf/SimHeadset.h"

#include <charconv>
#include <sstream>

#include "osconf/ConfReply.h"

namespace osconf {

namespace {

// The log keeps the latest calls only; "calls" still counts every one.
constexpr size_t kMaxLogLines = 4096;

// Features returns a leading part of this list, so "fault features N" keeps only the first N names
// in this order.
const char* const kAllFeatures[] = {"Volume", "Mute",     "MicVolume", "MicMute",     "MicMonitor",
                                    "EQ",     "Surround", "Reverb",    "NoiseCancel", "MagicVoice"};

// Splits on any run of whitespace, so no word is ever empty: "get  A   Mute" gives three words.
std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream stream{std::string(text)};
    for (std::string word; stream >> word;) {
        words.push_back(word);
    }
    return words;
}

// The whole text must be an integer: "12" passes, while "12x", "+3", "" and values that overflow
// int give none.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Same rule for a double: "0.5" and "1e-1" pass, "0.5dB" and "+0.5" do not.
std::optional<double> ParseDouble(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "A" and "EQ" give "A EQ", so each side keeps its own value for the same effect name.
std::string Key(char side, std::string_view name) {
    return std::string(1, side) + " " + std::string(name);
}

// Any side other than 'A' maps to class 1; callers pass only 'A' or 'B'.
int ClassOf(char side) {
    return side == 'A' ? 0 : 1;
}

// The side a property is shown for when "get" names none: A when device A
// answers it, else B.
char DefaultSide(const PropertySpec& spec) {
    return (spec.sides & kSideA) ? 'A' : 'B';
}

// Writes the error text into reply and returns result unchanged, so a handler can refuse in one
// return statement.
ConfResult Refuse(std::string& reply, ConfResult result, std::string_view why) {
    reply = "error: " + std::string(why);
    return result;
}

}  // namespace

// A function-local static: built on the first call and kept for the process, so state survives
// every library init and close.
SimHeadset& TheSimHeadset() {
    static SimHeadset headset;
    return headset;
}

void SimHeadset::Reset() {
    // Speaker: -46.5..0 dB in 0.5 dB steps at scalar 0.5; LevelOf gives span 23.25, round(46.5) =
    // 47 steps, so the level reads -23.0 dB.
    m_channels[static_cast<int>(Channel::kSpeaker)] = {{-46.5, 0.0, 0.5}, 0.5, 0};
    m_channels[static_cast<int>(Channel::kMic)] = {{-12.0, 30.0, 0.5}, 0.5, 0};
    m_channels[static_cast<int>(Channel::kMonitor)] = {{-34.5, 12.0, 0.5}, 0.25, 0};
    // With the map empty, every effect reads as no value until a "set" or a backend write.
    m_integers.clear();
    m_initFault = m_noDevice = m_unterminated = false;
    m_onceFault.clear();
    m_featureLimit.reset();
    m_log.clear();
    m_calls = 0;
}

// Read-and-clear: after "fault init" only the next caller sees true.
bool SimHeadset::TakeInitFault() {
    const bool fault = m_initFault;
    m_initFault = false;
    return fault;
}

// The armed name must match exactly; an empty armed name never matches. It is cleared on the first
// match, so only one call with that property fails.
bool SimHeadset::TakeOnceFault(std::string_view property) {
    if (m_onceFault.empty() || m_onceFault != property) {
        return false;
    }
    m_onceFault.clear();
    return true;
}

std::vector<std::string> SimHeadset::Features() const {
    std::vector<std::string> features(std::begin(kAllFeatures), std::end(kAllFeatures));
    // A limit of 3 gives Volume, Mute, MicVolume; 0 gives an empty list; a limit of 10 or more
    // keeps all ten.
    if (m_featureLimit && static_cast<size_t>(*m_featureLimit) < features.size()) {
        features.resize(static_cast<size_t>(*m_featureLimit));
    }
    return features;
}

std::optional<int> SimHeadset::Integer(char side, std::string_view name) const {
    const auto found = m_integers.find(Key(side, name));
    if (found == m_integers.end()) {
        return std::nullopt;
    }
    return found->second;
}

void SimHeadset::SetInteger(char side, std::string_view name, int value) {
    m_integers[Key(side, name)] = value;
}

void SimHeadset::Log(std::string_view call) {
    ++m_calls;
    // Dropping the oldest line at the limit keeps the latest 4096, while m_calls goes on counting
    // every call.
    if (m_log.size() == kMaxLogLines) {
        m_log.erase(m_log.begin());
    }
    m_log.emplace_back(call);
}

// The name must be a known property: spec is used without a null check, and Get checks it first.
// The channel follows from the side's class and the spec's monitoring flag.
std::optional<std::string> SimHeadset::ValueText(char side, std::string_view name) {
    const PropertySpec* spec = FindProperty(name);
    const ChannelState& state = ChannelAt(ChannelFor(ClassOf(side), *spec));
    switch (spec->kind) {
        case PropertyKind::kMaxVol:
            return FormatFixed2(state.range.maxDb);
        case PropertyKind::kMinVol:
            return FormatFixed2(state.range.minDb);
        case PropertyKind::kVolStep:
            return FormatFixed2(state.range.stepDb);
        case PropertyKind::kLevel:
            return FormatFixed2(LevelOf(state.range, state.scalar));
        case PropertyKind::kScalar:
            return FormatFixed2(state.scalar);
        case PropertyKind::kMute:
            return std::to_string(state.muted);
        case PropertyKind::kFeatures: {
            std::string text;
            for (const auto& feature : Features()) {
                // A comma goes before every name but the first, so there is no trailing comma.
                text += (text.empty() ? "" : ",") + feature;
            }
            return text;
        }
        case PropertyKind::kInteger:
            break;
    }
    // Only integer effects reach here; an effect never written yields none.
    const auto value = Integer(side, name);
    return value ? std::optional(std::to_string(*value)) : std::nullopt;
}

ConfResult SimHeadset::Command(std::string_view command, std::string& reply) {
    const auto words = Words(command);
    // Preset so that handlers that succeed without writing a reply answer "ok"; Refuse overwrites
    // it.
    reply = "ok";
    if (words.empty()) {
        return Refuse(reply, kConfUnsupported, "empty command");
    }
    const std::string& verb = words[0];
    // "reset" or "log" followed by extra words is not matched here and ends as "unknown command".
    if (verb == "reset" && words.size() == 1) {
        Reset();
        return kConfSuccess;
    }
    if (verb == "fault") {
        return Fault(words, reply);
    }
    if (verb == "get") {
        return Get(words, reply);
    }
    if (verb == "set") {
        return Set(words, reply);
    }
    if (verb == "log" && words.size() == 1) {
        reply.clear();
        for (const auto& line : m_log) {
            reply += line + "\n";
        }
        return kConfSuccess;
    }
    // "log clear" also zeroes the call count, which eviction by Log never does.
    if (verb == "log" && words.size() == 2 && words[1] == "clear") {
        m_log.clear();
        m_calls = 0;
        return kConfSuccess;
    }
    if (verb == "calls" && words.size() == 1) {
        reply = std::to_string(m_calls);
        return kConfSuccess;
    }
    return Refuse(reply, kConfUnsupported, "unknown command");
}

ConfResult SimHeadset::Fault(const std::vector<std::string>& words, std::string& reply) {
    // The missing second word is taken as empty, so a bare "fault" reaches the final refusal.
    const std::string what = words.size() > 1 ? words[1] : "";
    if (words.size() == 2 && what == "init") {
        m_initFault = true;
    } else if (words.size() == 2 && what == "nodevice") {
        m_noDevice = true;
    } else if (words.size() == 2 && what == "unterminated") {
        m_unterminated = true;
    } else if (words.size() == 2 && what == "clear") {
        // "fault clear" disarms every fault but keeps effect values, channel states and the log.
        m_initFault = m_noDevice = m_unterminated = false;
        m_onceFault.clear();
        m_featureLimit.reset();
    } else if (words.size() == 3 && what == "once") {
        // "fault once NAME" makes the next recorded call about NAME fail once.
        m_onceFault = words[2];
    } else if (words.size() == 3 && what == "features") {
        const auto count = ParseInt(words[2]);
        // A non-integer or negative count is refused as out of range; 0 is accepted.
        if (!count || *count < 0) {
            return Refuse(reply, kConfOutOfRange, "bad feature count");
        }
        m_featureLimit = count;
    } else {
        return Refuse(reply, kConfUnsupported, "unknown fault");
    }
    return kConfSuccess;
}

ConfResult SimHeadset::Get(const std::vector<std::string>& words, std::string& reply) {
    // Accepts "get NAME" or "get SIDE NAME"; without a side, DefaultSide picks A when A answers
    // the property.
    const bool sided = words.size() == 3;
    if (words.size() != 2 && !sided) {
        return Refuse(reply, kConfUnsupported, "usage: get [A|B] NAME");
    }
    const std::string& name = words.back();
    const PropertySpec* spec = FindProperty(name);
    if (spec == nullptr) {
        return Refuse(reply, kConfUnsupported, "unknown property");
    }
    const char side = sided ? words[1][0] : DefaultSide(*spec);
    // "get AB Mute" and "get C Mute" are refused, as is a side whose device does not answer the
    // property.
    if ((sided && words[1].size() != 1) || (side != 'A' && side != 'B') ||
        (spec->sides & (side == 'A' ? kSideA : kSideB)) == 0) {
        return Refuse(reply, kConfUnsupported, "no such property on that device");
    }
    // An effect never written answers "novalue" and still succeeds.
    reply = ValueText(side, name).value_or("novalue");
    return kConfSuccess;
}

ConfResult SimHeadset::Set(const std::vector<std::string>& words, std::string& reply) {
    // Unlike get, set needs an explicit side of exactly "A" or "B".
    if (words.size() != 4 || (words[1] != "A" && words[1] != "B")) {
        return Refuse(reply, kConfUnsupported, "usage: set A|B NAME VALUE");
    }
    const char side = words[1][0];
    const PropertySpec* spec = FindProperty(words[2]);
    if (spec == nullptr || (spec->sides & (side == 'A' ? kSideA : kSideB)) == 0) {
        return Refuse(reply, kConfUnsupported, "no such property on that device");
    }
    ChannelState& state = ChannelAt(ChannelFor(ClassOf(side), *spec));
    // Both parses run up front and each kind uses one: "0.5" is a number but not an integer, so
    // "set A Mute 0.5" is refused.
    const auto number = ParseDouble(words[3]);
    const auto integer = ParseInt(words[3]);
    switch (spec->kind) {
        case PropertyKind::kMaxVol:
        case PropertyKind::kMinVol:
        case PropertyKind::kVolStep:
            // Any number is taken for a range limit or step; later LevelOf results follow the new
            // range.
            if (!number) {
                return Refuse(reply, kConfOutOfRange, "not a number");
            }
            (spec->kind == PropertyKind::kMaxVol   ? state.range.maxDb
             : spec->kind == PropertyKind::kMinVol ? state.range.minDb
                                                   : state.range.stepDb) = *number;
            return kConfSuccess;
        case PropertyKind::kScalar:
            // Both bounds are inclusive: 0 and 1 are accepted, 1.01 is not.
            if (!number || *number < 0 || *number > 1) {
                return Refuse(reply, kConfOutOfRange, "a scalar is 0..1");
            }
            state.scalar = *number;
            return kConfSuccess;
        case PropertyKind::kMute:
        case PropertyKind::kInteger:
            if (!integer) {
                return Refuse(reply, kConfOutOfRange, "not an integer");
            }
            if (spec->kind == PropertyKind::kMute) {
                state.muted = *integer;
            } else {
                SetInteger(side, spec->name, *integer);
            }
            return kConfSuccess;
        // Level and features reach this branch and are refused, since their values come from other
        // state.
        default:
            return Refuse(reply, kConfUnsupported, "follows from other values");
    }
}

}  // namespace osconf
