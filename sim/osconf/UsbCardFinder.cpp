/*
 * Finds the USB headset's card by scanning the root for folders named "card<N>" and reading the
 * first line of each one's usbid file. Folders whose name or usbid does not match are skipped, and
 * the lowest matching number is kept. An error while listing the root ends the scan quietly, and
 * whatever was found so far is returned.
 */
#include "osconf/UsbCardFinder.h"

#include <charconv>
#include <fstream>
#include <string>

namespace osconf {

namespace {

constexpr unsigned kHeadsetVendor = 0x0C76;

// The card number of a folder named "card<N>".
std::optional<int> CardNumber(const std::string& name) {
    const std::string prefix = "card";
    // "card" alone and names not starting with "card" are refused; "card12" gives 12, "card1x"
    // none.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return std::nullopt;
    }
    int number = 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return number;
}

// Whether the usbid line ("vvvv:pppp", hexadecimal) names the headset vendor.
bool HeadsetVendor(const std::string& line) {
    // Needs at least four digits, the colon and four more characters; only the first four are
    // parsed, as hexadecimal, so the product part is ignored.
    if (line.size() < 9 || line[4] != ':') {
        return false;
    }
    unsigned vendor = 0;
    auto [end, error] = std::from_chars(line.data(), line.data() + 4, vendor, 16);
    return error == std::errc() && end == line.data() + 4 && vendor == kHeadsetVendor;
}

}  // namespace

std::optional<int> UsbCardFinder::FindCard() const {
    std::optional<int> found;
    std::error_code error;
    // The error_code overloads never throw: a missing or unreadable root gives none.
    for (std::filesystem::directory_iterator entry(m_root, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto number = CardNumber(entry->path().filename().string());
        // Directory order is unspecified, so any card above the best so far is skipped: with
        // headsets at card3 then card1, 3 is found first and 1 replaces it.
        if (!number || (found && *found < *number)) {
            continue;
        }
        std::ifstream usbid(entry->path() / "usbid");
        std::string line;
        // A card without a usbid file, or with an empty one, fails here and is skipped.
        if (usbid && std::getline(usbid, line) && HeadsetVendor(line)) {
            found = number;
        }
    }
    return found;
}

}  // namespace osconf
