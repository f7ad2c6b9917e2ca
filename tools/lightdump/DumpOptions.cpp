/*
 * Turns the lightdump command line into a DumpOptions. ParseDumpOptions walks the arguments and
 * looks each option up in a fixed table of setters. Each setter parses its value with the shared
 * integer, list and colour parsers and writes one field, reporting failure by returning false. The
 * two flag options take no value. Every other option consumes the argument after it.
 */
#include "DumpOptions.h"

#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

namespace lightdump {
namespace {

// Empty text is rejected before strtol, which would otherwise return 0 with end at the start and
// pass the check.
bool ParseInt(const std::string& text, long low, long high, long* value) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // Base 0 lets strtol read "0x10" as 16 and "010" as 8. Leading spaces are skipped, but any
    // trailing character leaves *end non-null and fails. An out-of-range number is clamped by
    // strtol and then rejected by the bounds check.
    const long v = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0' || v < low || v > high) {
        return false;
    }
    *value = v;
    return true;
}

// Splits on commas and parses each item within [low, high]. "1,,2" fails on the empty middle item.
// A trailing comma ends the list, and empty text yields no items, which returns false.
bool ParseList(const std::string& text, long low, long high, std::vector<int>* values) {
    values->clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        long v = 0;
        if (!ParseInt(item, low, high, &v)) {
            return false;
        }
        values->push_back(static_cast<int>(v));
    }
    return !values->empty();
}

// Exactly three items are required, so "255,0" and "1,2,3,4" both fail and leave r, g and b
// untouched.
bool ParseColour(const std::string& text, uint8_t* r, uint8_t* g, uint8_t* b) {
    std::vector<int> v;
    if (!ParseList(text, 0, 255, &v) || v.size() != 3) {
        return false;
    }
    *r = static_cast<uint8_t>(v[0]);
    *g = static_cast<uint8_t>(v[1]);
    *b = static_cast<uint8_t>(v[2]);
    return true;
}

bool ParseKind(const std::string& text, int* kind) {
    // Both "pad" and "mousepad" give the same kind; names are matched case-sensitively.
    static const std::map<std::string, int> kKinds = {
        {"keyboard", 1}, {"mouse", 2}, {"pad", 3}, {"mousepad", 3}, {"headset", 7}};
    auto it = kKinds.find(text);
    if (it == kKinds.end()) {
        return false;
    }
    *kind = it->second;
    return true;
}

using Setter = std::function<bool(const std::string&, DumpOptions&)>;

// Builds a setter for any uint8_t member of LightInfo, so one factory serves every byte option.
// The value must lie in 0..high; "--direction" passes 1, so only 0 or 1 pass.
Setter Byte(uint8_t profile::LightInfo::*field, long high) {
    return [field, high](const std::string& text, DumpOptions& o) {
        long v = 0;
        if (!ParseInt(text, 0, high, &v)) {
            return false;
        }
        o.light.*field = static_cast<uint8_t>(v);
        return true;
    };
}

// A function-local static, built once on first use and shared by every parse. Keys are the exact
// option spellings.
const std::map<std::string, Setter>& ValueOptions() {
    static const std::map<std::string, Setter> kOptions = {
        {"--kind", [](const std::string& t, DumpOptions& o) { return ParseKind(t, &o.kind); }},
        {"--mode", Byte(&profile::LightInfo::selectItem, 255)},
        {"--speed", Byte(&profile::LightInfo::speed, 255)},
        {"--brightness", Byte(&profile::LightInfo::light, 255)},
        {"--direction", Byte(&profile::LightInfo::fx, 1)},
        {"--submode", Byte(&profile::LightInfo::zzccLedMode, 255)},
        {"--colour",
         [](const std::string& t, DumpOptions& o) {
             return ParseColour(t, &o.light.red, &o.light.green, &o.light.blue);
         }},
        {"--audio-style",
         [](const std::string& t, DumpOptions& o) {
             // The field is written even when parsing fails (0 then), but the false result still
             // stops ParseDumpOptions.
             long v = 0;
             const bool ok = ParseInt(t, 0, 255, &v);
             o.audio.audioMode = static_cast<uint8_t>(v);
             return ok;
         }},
        {"--foreground",
         [](const std::string& t, DumpOptions& o) {
             return ParseColour(t, &o.audio.fgColorR, &o.audio.fgColorG, &o.audio.fgColorB);
         }},
        {"--background",
         [](const std::string& t, DumpOptions& o) {
             return ParseColour(t, &o.audio.bkColorR, &o.audio.bkColorG, &o.audio.bkColorB);
         }},
        {"--levels", [](const std::string& t,
                        DumpOptions& o) { return ParseList(t, -1000000, 1000000, &o.levels); }},
        {"--groups",
         [](const std::string& t, DumpOptions& o) { return ParseList(t, 0, 255, &o.groups); }},
        {"--press",
         [](const std::string& t, DumpOptions& o) {
             // Key positions 0..169 are accepted; the default of -1 means no key is pressed.
             long v = 0;
             const bool ok = ParseInt(t, 0, 169, &v);
             o.press = static_cast<int>(v);
             return ok;
         }},
        {"--seed",
         [](const std::string& t, DumpOptions& o) {
             long v = 0;
             // The upper bound keeps the value non-negative before it is cast to uint32_t.
             const bool ok = ParseInt(t, 0, 0x7FFFFFFF, &v);
             o.seed = static_cast<uint32_t>(v);
             return ok;
         }},
        {"--frames",
         [](const std::string& t, DumpOptions& o) {
             long v = 0;
             const bool ok = ParseInt(t, 1, 100000, &v);
             o.frames = static_cast<int>(v);
             return ok;
         }},
        {"--strip",
         [](const std::string& t, DumpOptions& o) {
             long v = 0;
             const bool ok = ParseInt(t, 1, 64, &v);
             o.stripFrames = static_cast<int>(v);
             return ok;
         }},
        {"--scale",
         [](const std::string& t, DumpOptions& o) {
             // Assigns scale before checking, then accepts only a fully consumed number in
             // 0.1..4.0, for example "0.5".
             char* end = nullptr;
             o.scale = std::strtod(t.c_str(), &end);
             return !t.empty() && *end == '\0' && o.scale >= 0.1 && o.scale <= 4.0;
         }},
        {"--effect",
         [](const std::string& t, DumpOptions& o) { return !(o.effectFile = t).empty(); }},
        {"--png", [](const std::string& t, DumpOptions& o) { return !(o.pngFile = t).empty(); }},
        {"--skin",
         [](const std::string& t, DumpOptions& o) { return !(o.skinFolder = t).empty(); }},
    };
    return kOptions;
}

}  // namespace

// Later duplicates overwrite earlier ones, since each setter simply assigns.
bool ParseDumpOptions(const std::vector<std::string>& args, DumpOptions* options,
                      std::string* error) {
    *options = DumpOptions();
    // Non-zero defaults that differ from the value-initialised structs: brightness 4, speed 2,
    // direction 1, white colour and a red audio foreground.
    options->light.light = 4;
    options->light.speed = 2;
    options->light.fx = 1;
    options->light.red = options->light.green = options->light.blue = 255;
    options->audio.fgColorR = 255;
    bool haveMode = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help returns success at once, skipping the remaining arguments and the required-option
        // check.
        if (arg == "--help" || arg == "-h") {
            options->help = true;
            return true;
        }
        if (arg == "--multicolour" || arg == "--seven-colour") {
            (arg == "--multicolour" ? options->light.multiColor : options->audio.sevenColorFlags) =
                1;
            continue;
        }
        auto it = ValueOptions().find(arg);
        if (it == ValueOptions().end()) {
            *error = "unknown option " + arg;
            return false;
        }
        // The value is always the next argument, even if it looks like an option, so "--mode
        // --frames" tries to parse "--frames" as the mode.
        if (i + 1 >= args.size() || !it->second(args[i + 1], *options)) {
            *error = "bad or missing value for " + arg;
            return false;
        }
        haveMode = haveMode || arg == "--mode";
        // Skips the value just consumed.
        ++i;
    }
    // The frames setter rejects values below 1, so frames stays 0 only when --frames was never
    // given.
    if (!haveMode || options->frames == 0) {
        *error = "--mode and --frames are needed";
        return false;
    }
    return true;
}

const char* DumpUsage() {
    return "usage: zentor-lightdump --kind KIND --mode M --frames N [options]\n"
           "Prints the LED frames the lighting engine computes for a mode, one line a\n"
           "frame: the frame number, its time in ms, then RRGGBBAA of every LED.\n"
           "  --kind keyboard|mouse|pad|headset   device kind (default keyboard)\n"
           "  --mode M            lighting mode index of that kind\n"
           "  --frames N          number of frames to print\n"
           "  --speed S           speed level 0..4 (default 2)\n"
           "  --brightness B      brightness level 0..4 (default 4)\n"
           "  --direction D       direction flag 0 or 1 (default 1)\n"
           "  --colour R,G,B      colour (default 255,255,255)\n"
           "  --multicolour       the multi-colour (seven-colour) flag\n"
           "  --submode Z         sub-mode of the fixed colour mode (ZZCC LED mode)\n"
           "  --audio-style A     audio display style 0..6 of the audio mode\n"
           "  --foreground R,G,B  --background R,G,B  --seven-colour   audio colours\n"
           "  --levels V,...      band levels fed before every frame (0..2000)\n"
           "  --groups R,G,B      audio group values of the group colour mode\n"
           "  --press P           key position held down for the first ten frames\n"
           "  --effect FILE       user effect file (.light) for the effect sequence modes\n"
           "  --seed N            seed of the effects' random numbers (default 1)\n"
           "  --png FILE          also draw the picture lit frame by frame into FILE\n"
           "  --strip K           frames the picture strip shows (default up to 8)\n"
           "  --scale F           scale of the pictures (default 0.5)\n"
           "  --skin DIR          skin folder (default the program's)\n";
}

}  // namespace lightdump
