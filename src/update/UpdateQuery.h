// The update query: one POST per connected device and one for the program to
// the update service ("<base>updates", the body "app_key=<key>&version=<v>"),
// and the service's JSON answer read into an UpdateResult. A device's
// versions are hexadecimal (firmware 0x0107 is sent as "107", answered as
// "0108"); the program's are dotted decimal ("1.0.0"), compared part by
// part. Every way the query can fail (no answer, a status outside 2xx, no
// JSON, a member of the wrong type, no usable "version") is a failure, never
// "nothing newer".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/HttpClient.h"

namespace update {

// One line of the update list: a connected device, or the program ("ALL").
struct UpdateEntry {
    int kindFlag = 0;  // 0 the program, else a device
    int secondNumber = 0;
    uint32_t version = 0;     // a device's firmware version
    std::string versionText;  // the program's version ("1.0.0")
    std::string brand;
    std::string modelCode;
    std::string displayName;
    std::string shortName;

    bool IsProgram() const { return modelCode == "ALL"; }
};

// Where the queries go. The base address ends in "/"; "updates" is added.
struct UpdateService {
    std::string baseUrl;
    std::string extraAuthoritiesPem;  // authorities trusted besides the system's
    int timeoutMs = 30000;
};

// The built-in service, unless the environment names another:
// ZENTOR_UPDATE_URL (base address), ZENTOR_UPDATE_CA (a PEM file of an
// authority to trust besides the system's), ZENTOR_UPDATE_TIMEOUT_MS.
UpdateService ServiceFromEnvironment();
// The program's own version, as the build gives it ("1.0.0").
std::string ProgramVersion();

enum class Outcome { kNewer, kCurrent, kFailed };

struct UpdateResult {
    Outcome outcome = Outcome::kFailed;
    int deviceId = 0;
    std::string name;
    std::string versionName;
    std::string currentVersionText;  // "V0107" for a device, "V1.0.0" for the program
    std::string newVersionText;      // empty unless the answer was read
    std::string path;                // only an https address, else empty
    std::string failure;             // why it failed, for traces
};

// "brand_kind_model_name_second", or "NULL" for an entry without a brand.
std::string ApplicationKey(const UpdateEntry& entry);
// application/x-www-form-urlencoded: letters, digits and "-._~" as they are,
// every other byte as %XX.
std::string FormEncode(std::string_view text);
std::string RequestBody(const UpdateEntry& entry);
std::string InstalledVersionText(const UpdateEntry& entry);

// A version's parts: hexadecimal digits (one part) for a device, dotted
// decimal for the program; nothing else may be in the text.
std::optional<std::vector<uint32_t>> ParseVersion(std::string_view text, bool hex);
// < 0, 0, > 0 as a is older than, the same as, newer than b; missing parts
// count as 0.
int CompareVersions(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b);

// The service's answer to the entry's query, read.
UpdateResult ReadReply(const UpdateEntry& entry, const platform::HttpReply& reply);
// Asks the service about the entry (blocking; the client may be cancelled
// from another thread).
UpdateResult QueryUpdate(platform::HttpClient& client, const UpdateService& service,
                         const UpdateEntry& entry);

}  // namespace update
