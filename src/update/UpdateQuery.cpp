/*
 * Builds the update service's POST for one entry and reads the JSON answer into an UpdateResult.
 * QueryUpdate fills an HttpRequest from an UpdateService and RequestBody, hands it to the client,
 * and passes the reply to ReadReply. ReadReply checks the transport, the status, the JSON shape
 * and the member types in turn. It then parses the offered and installed versions with
 * ParseVersion and orders them with CompareVersions. IsProgram picks the version form in both the
 * body and the comparison: dotted decimal for the program, one hexadecimal number for a device.
 */
#include "update/UpdateQuery.h"

#include <cstdio>
#include <cstdlib>

#include "profile/JsonFile.h"

#ifndef ZENTOR_UPDATE_SERVICE
// Used only when ZENTOR_UPDATE_URL is unset or empty; the build may define its own.
#define ZENTOR_UPDATE_SERVICE "https://update.zentor.example/api/"
#endif
#ifndef ZENTOR_PROGRAM_VERSION
#define ZENTOR_PROGRAM_VERSION "0.0.0"
#endif

namespace update {
namespace {

// Passed as maxReplyBytes: 100 KiB, which is 102400 bytes.
constexpr std::size_t kReplyLimit = 100 * 1024;
// Eight digits keep every value inside uint32_t (99999999 decimal, 0xFFFFFFFF hex), so the
// accumulation in ParsePart cannot overflow.
constexpr std::size_t kVersionDigits = 8;

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// The digits of one part: at least one, at most kVersionDigits, nothing else.
std::optional<uint32_t> ParsePart(std::string_view digits, bool hex) {
    // Empty text fails. This covers an empty dotted part, as in "1..2", and an unset timeout
    // variable.
    if (digits.empty() || digits.size() > kVersionDigits) {
        return std::nullopt;
    }
    uint32_t value = 0;
    for (char c : digits) {
        // digit stays -1 for any other byte, including a sign, a space, or a to f when hex is
        // false, so "+1" and " 1" both fail.
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return std::nullopt;
        }
        // Hex example: "107" gives 1, then 1*16+0 = 16, then 16*16+7 = 263, which is 0x107.
        value = value * (hex ? 16u : 10u) + static_cast<uint32_t>(digit);
    }
    return value;
}

bool HasControlOrSpace(const std::string& text) {
    for (unsigned char c : text) {
        if (c <= ' ' || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// A download address the list may show: https only, nothing odd in it.
std::string SafeLink(const std::string& path) {
    if (path.rfind("https://", 0) != 0 || path.size() <= 8 || HasControlOrSpace(path)) {
        return {};
    }
    return path;
}

// Takes the partly filled result by value, so fields already set, such as currentVersionText, stay
// in what the caller gets.
UpdateResult Failed(UpdateResult result, std::string why) {
    result.outcome = Outcome::kFailed;
    result.failure = std::move(why);
    return result;
}

// The optional text members; false when one is there but is no text.
bool ReadTexts(const Json::Value& root, UpdateResult& result, std::string& rawPath) {
    struct Member {
        const char* key;
        std::string* into;
    };
    for (const Member& m :
         {Member{"name", &result.name}, Member{"version_name", &result.versionName},
          Member{"path", &rawPath}}) {
        if (!root.isMember(m.key)) {
            continue;
        }
        // A member that is present but not a string (null, a number) stops at once; strings read
        // before it are already stored.
        if (!root[m.key].isString()) {
            return false;
        }
        *m.into = root[m.key].asString();
    }
    return true;
}

std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give "", so callers treat them alike.
    return value != nullptr ? value : "";
}

}  // namespace

UpdateService ServiceFromEnvironment() {
    UpdateService service;
    service.baseUrl = EnvText("ZENTOR_UPDATE_URL");
    if (service.baseUrl.empty()) {
        service.baseUrl = ZENTOR_UPDATE_SERVICE;
    }
    // Lets QueryUpdate append "updates" directly: a base ".../api" becomes ".../api/".
    if (service.baseUrl.back() != '/') {
        service.baseUrl += '/';
    }
    const std::string authority = EnvText("ZENTOR_UPDATE_CA");
    if (!authority.empty()) {
        // The variable names a PEM file; its text, not the path, is kept and handed to every
        // request.
        service.extraAuthoritiesPem = profile::ReadFileText(authority);
    }
    const std::string timeout = EnvText("ZENTOR_UPDATE_TIMEOUT_MS");
    // Only a plain decimal from 1 to 600000 replaces the default. "0", "-5", "1e3" or a nine-digit
    // value all keep 30000.
    if (auto ms = ParsePart(timeout, false); ms && *ms > 0 && *ms <= 600000) {
        service.timeoutMs = static_cast<int>(*ms);
    }
    return service;
}

std::string ProgramVersion() {
    return ZENTOR_PROGRAM_VERSION;
}

std::string ApplicationKey(const UpdateEntry& entry) {
    if (entry.brand.empty()) {
        return "NULL";
    }
    // Example: brand "K", kindFlag 1, model "M", name "N", second 2 give "K_1_M_N_2".
    return entry.brand + "_" + std::to_string(entry.kindFlag) + "_" + entry.modelCode + "_" +
           entry.displayName + "_" + std::to_string(entry.secondNumber);
}

std::string FormEncode(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            out += c;
        } else {
            out += '%';
            // High nibble, then low nibble, in uppercase: a space becomes %20 and byte 0xC3
            // becomes %C3.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string RequestBody(const UpdateEntry& entry) {
    char version[16];
    // Lowercase hex without padding, so firmware 0x0107 is sent as "107". Sixteen bytes hold any
    // uint32_t.
    std::snprintf(version, sizeof version, "%x", entry.version);
    return "app_key=" + FormEncode(ApplicationKey(entry)) +
           "&version=" + FormEncode(entry.IsProgram() ? entry.versionText : version);
}

std::string InstalledVersionText(const UpdateEntry& entry) {
    if (entry.IsProgram()) {
        return "V" + entry.versionText;
    }
    char text[16];
    // Padded to at least four digits: 0x107 shows as "V0107", 0x12345 as "V12345".
    std::snprintf(text, sizeof text, "V%04x", entry.version);
    return text;
}

std::optional<std::vector<uint32_t>> ParseVersion(std::string_view text, bool hex) {
    std::vector<uint32_t> parts;
    if (hex) {
        // A device version is the whole text as one hex number, so a dotted "1.0" is rejected.
        std::optional<uint32_t> value = ParsePart(text, true);
        if (!value) {
            return std::nullopt;
        }
        parts.push_back(*value);
        return parts;
    }
    for (;;) {
        const std::size_t dot = text.find('.');
        // With no dot, substr takes the rest. A leading or trailing dot leaves an empty part,
        // which ParsePart rejects.
        std::optional<uint32_t> part = ParsePart(text.substr(0, dot), false);
        // A ninth part fails the whole parse. Example: "1.0.10" yields {1, 0, 10}.
        if (!part || parts.size() >= 8) {
            return std::nullopt;
        }
        parts.push_back(*part);
        if (dot == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(dot + 1);
    }
}

int CompareVersions(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    // The shorter vector is padded with zeros, so {1, 0} equals {1, 0, 0}, and {1, 0, 10} is newer
    // than {1, 0, 9}.
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t x = i < a.size() ? a[i] : 0;
        const uint32_t y = i < b.size() ? b[i] : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

UpdateResult ReadReply(const UpdateEntry& entry, const platform::HttpReply& reply) {
    UpdateResult result;
    // Set before any check, so failed results still show the installed version.
    result.currentVersionText = InstalledVersionText(entry);
    if (reply.error != platform::HttpError::kNone) {
        return Failed(result,
                      std::string(platform::HttpErrorText(reply.error)) + " " + reply.detail);
    }
    if (reply.status < 200 || reply.status > 299) {
        return Failed(result, "status " + std::to_string(reply.status));
    }
    Json::Value root;
    // An array or scalar body also fails here, because every later read is by key.
    if (profile::ParseJson(reply.body, root) != profile::JsonRead::kRead || !root.isObject()) {
        return Failed(result, "no JSON object");
    }
    std::string rawPath;
    if (!ReadTexts(root, result, rawPath)) {
        return Failed(result, "a member of the wrong type");
    }
    if (root.isMember("device_id")) {
        if (!root["device_id"].isInt()) {
            return Failed(result, "a member of the wrong type");
        }
        result.deviceId = root["device_id"].asInt();
    }
    if (!root["version"].isString()) {
        return Failed(result,
                      root.isMember("version") ? "a member of the wrong type" : "no version");
    }
    const std::string version = root["version"].asString();
    const bool hex = !entry.IsProgram();
    const auto offered = ParseVersion(version, hex);
    // For a device, the installed side is the numeric firmware itself, so only the answered text
    // can fail to parse. For the program, both texts are parsed as dotted decimal.
    const auto installed =
        hex ? std::optional<std::vector<uint32_t>>(std::vector<uint32_t>{entry.version})
            : ParseVersion(entry.versionText, false);
    if (!offered || !installed) {
        return Failed(result, "version \"" + version + "\" unreadable");
    }
    // A path that is not https is dropped without failing; the outcome still rests only on the
    // versions.
    result.path = SafeLink(rawPath);
    result.newVersionText =
        !hex && !result.versionName.empty() ? result.versionName : "V" + version;
    // Only a strictly higher offer counts as kNewer. Example: installed 0x107 and offered "0108"
    // give 0x108 > 0x107.
    result.outcome =
        CompareVersions(*offered, *installed) > 0 ? Outcome::kNewer : Outcome::kCurrent;
    return result;
}

UpdateResult QueryUpdate(platform::HttpClient& client, const UpdateService& service,
                         const UpdateEntry& entry) {
    platform::HttpRequest request;
    request.method = "POST";
    // With a base from ServiceFromEnvironment, which always ends in '/', this yields
    // <base>updates.
    request.url = service.baseUrl + "updates";
    request.body = RequestBody(entry);
    request.headers = {{"Content-Type", "application/x-www-form-urlencoded"},
                       {"Accept", "application/prs.Tolvar.v1+json"},
                       {"User-Agent", "Zentor Keyboard/" + ProgramVersion()}};
    request.timeoutMs = service.timeoutMs;
    request.maxReplyBytes = kReplyLimit;
    request.extraAuthoritiesPem = service.extraAuthoritiesPem;
    // Perform blocks until there is a reply, and ReadReply turns each transport or parse problem
    // into kFailed.
    return ReadReply(entry, client.Perform(request));
}

}  // namespace update
