/*
 * Turns one line of a device list into a row or a product change, and turns rows and product lines
 * back into that text. ParseDeviceListLine splits the line into words with any comment cut off,
 * then hands them to ParseRow or ParseProduct. These read each field with ParseHex, ParseDecimal,
 * ParseKind and ParseRole, stop at the first bad field and leave its reason in the shared error
 * string. kKindWords maps kind codes to list words both ways.
 */
#include "device/DeviceListLine.h"

#include <array>
#include <cstdio>
#include <vector>

namespace device {
namespace {

struct KindName {
    uint16_t kind;
    const char* word;
};

// Reading and writing both go through this table, so a kind missing here can be neither parsed nor
// formatted; its order is the order KindWords lists the words in.
constexpr std::array<KindName, 6> kKindWords = {{
    {kKindKeyboard, "keyboard"},
    {kKindKeyboardReceiver, "keyboard-receiver"},
    {kKindMouse, "mouse"},
    {kKindMouseReceiver, "mouse-receiver"},
    {kKindMousePad, "pad"},
    {kKindHeadset, "headset"},
}};

constexpr std::size_t kRowFields = 9;

std::vector<std::string_view> Words(std::string_view text) {
    // Text from "#" on is dropped before splitting, so a comment may follow the fields on the same
    // line.
    const std::size_t comment = text.find('#');
    if (comment != std::string_view::npos) {
        text = text.substr(0, comment);
    }
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        // Carriage returns count as blanks, so a list saved with CRLF endings yields the same
        // words as one with bare newlines.
        const std::size_t start = text.find_first_not_of(" \t\r\n", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = text.find_first_of(" \t\r\n", start);
        words.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        at = end == std::string_view::npos ? text.size() : end;
    }
    return words;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "0x" and one to four hexadecimal digits. A plain number is refused: "5055"
// could mean either base, and the USB IDs people copy are hexadecimal.
bool ParseHex(std::string_view word, const char* what, uint16_t& value, std::string& error) {
    // The word must be "0x" or "0X" plus one to four digits, so longer than 2 and at most 6
    // characters: "0x92" gives 0x0092, while "0x" and "0x12345" are refused.
    const bool prefixed = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    unsigned number = 0;
    bool digits = prefixed && word.size() <= 6;
    for (std::size_t i = 2; digits && i < word.size(); ++i) {
        const int digit = HexDigit(word[i]);
        digits = digit >= 0;
        number = number * 16 + static_cast<unsigned>(digit);
    }
    if (!digits) {
        error = std::string(what) + " \"" + std::string(word) +
                "\" is not a hexadecimal number from 0x0000 to 0xFFFF";
        return false;
    }
    value = static_cast<uint16_t>(number);
    return true;
}

bool ParseDecimal(std::string_view word, const char* what, unsigned limit, unsigned& value,
                  std::string& error) {
    unsigned number = 0;
    // Five digits at most keeps the sum at or below 99999 before the limit check; "256" as an
    // interface number is refused against the 0xFF limit.
    bool ok = !word.empty() && word.size() <= 5;
    for (std::size_t i = 0; ok && i < word.size(); ++i) {
        ok = IsDigit(word[i]);
        number = number * 10 + static_cast<unsigned>(word[i] - '0');
    }
    if (!ok || number > limit) {
        error = std::string(what) + " \"" + std::string(word) + "\" is not a number from 0 to " +
                std::to_string(limit);
        return false;
    }
    value = number;
    return true;
}

bool ParseKind(std::string_view word, uint16_t& kind, std::string& error) {
    for (const KindName& name : kKindWords) {
        if (word == name.word) {
            kind = name.kind;
            return true;
        }
    }
    error = "unknown kind \"" + std::string(word) + "\" (one of " + KindWords() + ")";
    return false;
}

bool IsRoleWord(std::string_view word) {
    return word == "command" || word == "event";
}

bool ParseRole(std::string_view word, uint16_t& role, std::string& error) {
    if (!IsRoleWord(word)) {
        error = "unknown role \"" + std::string(word) + "\" (command or event)";
        return false;
    }
    role = word == "command" ? kRoleCommand : kRoleEvent;
    return true;
}

bool ParseRow(const std::vector<std::string_view>& words, DeviceIdentity& row, std::string& error) {
    if (words.size() != kRowFields) {
        error =
            "a row has 9 fields (vendor product interface collection kind role usage-page "
            "usage partner), this line has " +
            std::to_string(words.size());
        return false;
    }
    unsigned mi = 0;
    unsigned col = 0;
    if (!ParseHex(words[0], "vendor ID", row.vendorId, error) ||
        !ParseHex(words[1], "product ID", row.productId, error) ||
        !ParseDecimal(words[2], "interface number", 0xFF, mi, error) ||
        !ParseDecimal(words[3], "collection number", 0xFF, col, error) ||
        !ParseKind(words[4], row.kind, error) || !ParseRole(words[5], row.role, error) ||
        !ParseHex(words[6], "usage page", row.usagePage, error) ||
        !ParseHex(words[7], "usage", row.usage, error)) {
        return false;
    }
    row.interfaceNumber = static_cast<uint16_t>(mi);
    row.collection = static_cast<uint16_t>(col);
    // "-" leaves the partner fields as ParseDeviceListLine's reset left them.
    if (words[8] == "-") {
        return true;
    }
    unsigned partner = 0;
    // Any number up to 0xFFFF passes here; whether it names a real row is checked only once the
    // whole list is known.
    if (!ParseDecimal(words[8], "partner", 0xFFFF, partner, error)) {
        error += " or \"-\"";
        return false;
    }
    row.hasPartner = 1;
    row.partnerIndex = static_cast<uint16_t>(partner);
    return true;
}

bool ParseProduct(const std::vector<std::string_view>& words, ProductChange& change,
                  std::string& error) {
    // Three words name rows by number or by kind alone, four by kind and role; the product ID is
    // always the last word.
    if (words.size() != 3 && words.size() != 4) {
        error =
            "a product line is \"product ROW PRODUCT-ID\" or \"product KIND [ROLE] "
            "PRODUCT-ID\"";
        return false;
    }
    if (!ParseHex(words.back(), "product ID", change.productId, error)) {
        return false;
    }
    // A leading digit marks a row number: "product 4 0x5056" changes row 4 only, while "product 4
    // event 0x5056" is refused because a row number takes no role.
    if (!words[1].empty() && IsDigit(words[1][0])) {
        unsigned row = 0;
        if (words.size() != 3 || !ParseDecimal(words[1], "row", 0xFFFF, row, error)) {
            error = words.size() != 3 ? "a row number takes no role" : error;
            return false;
        }
        change.row = static_cast<int>(row);
        return true;
    }
    // Row -1 selects by kind: "product mouse 0x5056" sets anyRole and changes every mouse row,
    // while "product mouse event 0x5056" changes only the mouse's event rows.
    change.row = -1;
    change.anyRole = words.size() == 3;
    return ParseKind(words[1], change.kind, error) &&
           (change.anyRole || ParseRole(words[2], change.role, error));
}

}  // namespace

bool ParseDeviceListLine(std::string_view text, DeviceListLine& line, std::string& error) {
    // The reset keeps fields from an earlier parse from surviving; the type is set before the
    // field parsers run, so on failure it still tells a row from a product line.
    line = DeviceListLine();
    const std::vector<std::string_view> words = Words(text);
    // A blank or comment-only line is valid and stays kEmpty.
    if (words.empty()) {
        return true;
    }
    if (words[0] == "product") {
        line.type = DeviceListLineType::kProduct;
        return ParseProduct(words, line.product, error);
    }
    line.type = DeviceListLineType::kRow;
    return ParseRow(words, line.row, error);
}

const char* KindWord(uint16_t kind) {
    for (const KindName& name : kKindWords) {
        if (name.kind == kind) {
            return name.word;
        }
    }
    // Callers must handle nullptr; both formatters print "?" in its place.
    return nullptr;
}

std::string KindWords() {
    std::string words;
    for (const KindName& name : kKindWords) {
        words += (words.empty() ? "" : ", ") + std::string(name.word);
    }
    return words;
}

std::string FormatRowLine(const DeviceIdentity& row) {
    const char* kind = KindWord(row.kind);
    char text[160];
    // Fields come out in the order ParseRow reads them, and hexadecimal ones are "0x" plus
    // uppercase digits (four, or two for the usage), a form ParseHex reads back.
    std::snprintf(text, sizeof text, "0x%04X 0x%04X %u %u %s %s 0x%04X 0x%02X ", row.vendorId,
                  row.productId, row.interfaceNumber, row.collection, kind ? kind : "?",
                  row.role == kRoleCommand ? "command" : "event", row.usagePage, row.usage);
    // The partner goes after the format's trailing space, as its number or "-".
    return text + (row.hasPartner != 0 ? std::to_string(row.partnerIndex) : std::string("-"));
}

std::string FormatProductLine(uint16_t kind, uint16_t productId) {
    const char* word = KindWord(kind);
    char text[64];
    std::snprintf(text, sizeof text, "product %s 0x%04X", word ? word : "?", productId);
    return text;
}

}  // namespace device
