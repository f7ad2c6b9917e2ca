/*
 * Finds where one device entry's key assignment codes stand in a profile file's text, and writes
 * changed codes back into that text. A single-pass recursive-descent Scanner walks the top-level
 * object and goes into just one element of the "Device" array, the one at the asked index, and
 * then into that element's "KeyList". Every other value is checked for syntax and skipped without
 * being built. Each key's place and codes are pushed into the caller's vector in text order.
 * WriteKeyCodes copies the text around those places, so its keys must come from a scan of the same
 * text and stay in that order.
 */
#include "profile/KeyListText.h"

#include <optional>
#include <utility>

namespace profile {
namespace {

// Bounds the nesting of objects and arrays, and with it the recursion of Members, Elements and
// Value, so deep text fails the scan instead of the stack.
constexpr int kDeepest = 256;
// 0xFFFFFF is 16777215; Code turns down any number above it.
constexpr uint32_t kLargestCode = 0xFFFFFF;

// A reader of JSON text as the profile files hold it (comments allowed, as
// the file reader allows them), which walks down to one device entry's key
// list and skips everything else without building it.
class Scanner {
public:
    Scanner(std::string_view text, int deviceIndex, std::vector<KeyCodeText>& keys)
        : m_text(text), m_deviceIndex(deviceIndex), m_keys(keys) {}

    // On kUnsure, keys may still hold the keys pushed before the scan gave up.
    KeyListScan Run() {
        m_keys.clear();
        if (!Space() || !At('{') || !Members([&](std::string_view key) {
                if (key != "Device") {
                    return Value();
                }
                // A second "Device" member makes Once return false, so the scan gives up rather
                // than choose between the two.
                return Once(m_sawDevice) && Devices();
            })) {
            return KeyListScan::kUnsure;
        }
        // Only white space or comments may follow the top-level object, matching the file reader's
        // failIfExtra.
        if (!Space() || m_at != m_text.size()) {
            return KeyListScan::kUnsure;
        }
        // kNoEntry also covers a "Device" that is not an array and an element at the index that is
        // not an object.
        return m_sawEntry ? KeyListScan::kFound : KeyListScan::kNoEntry;
    }

private:
    bool At(char c) const { return m_at < m_text.size() && m_text[m_at] == c; }

    // True the first time for a given flag and false after that; this is how a repeated member is
    // rejected.
    static bool Once(bool& seen) { return !std::exchange(seen, true); }

    // Skips white space and comments; false on a comment left open.
    bool Space() {
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++m_at;
            } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '/') {
                const size_t end = m_text.find('\n', m_at);
                // A line comment is skipped through its newline, and an unended one runs to the
                // end of the text.
                m_at = end == std::string_view::npos ? m_text.size() : end + 1;
            } else if (c == '/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '*') {
                const size_t end = m_text.find("*/", m_at + 2);
                if (end == std::string_view::npos) {
                    return false;
                }
                m_at = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    // A string at the cursor; raw is its text between the quotes, escaped
    // tells whether it holds an escape.
    bool String(std::string_view& raw, bool& escaped) {
        if (!At('"')) {
            return false;
        }
        const size_t start = ++m_at;
        escaped = false;
        while (m_at < m_text.size() && m_text[m_at] != '"') {
            // A backslash also steps over the next character, so an escaped quote does not end the
            // string.
            if (m_text[m_at] == '\\') {
                escaped = true;
                ++m_at;
            }
            ++m_at;
        }
        if (m_at >= m_text.size()) {
            return false;
        }
        raw = m_text.substr(start, m_at - start);
        ++m_at;
        return true;
    }

    // The members of the object at the cursor ('{' seen), each key handed to
    // member with the cursor on its value.
    template <typename Member>
    bool Members(Member member) {
        // Depth is not restored on failure, but any false ends the whole scan, so this does not
        // matter.
        if (++m_depth > kDeepest) {
            return false;
        }
        ++m_at;
        if (!Space()) {
            return false;
        }
        if (At('}')) {
            ++m_at;
            --m_depth;
            return true;
        }
        while (true) {
            std::string_view key;
            bool escaped = false;
            // A key with an escape is rejected, because its raw text could not be compared with
            // "Device", "KeyList" or "Assignment".
            if (!Space() || !String(key, escaped) || escaped || !Space() || !At(':')) {
                return false;
            }
            ++m_at;
            if (!Space() || !member(key) || !Space()) {
                return false;
            }
            if (At('}')) {
                ++m_at;
                --m_depth;
                return true;
            }
            if (!At(',')) {
                return false;
            }
            ++m_at;
        }
    }

    // The elements of the array at the cursor ('[' seen), each handed to
    // element with its index.
    template <typename Element>
    bool Elements(Element element) {
        if (++m_depth > kDeepest) {
            return false;
        }
        ++m_at;
        if (!Space()) {
            return false;
        }
        if (At(']')) {
            ++m_at;
            --m_depth;
            return true;
        }
        for (int index = 0;; ++index) {
            if (!Space() || !element(index) || !Space()) {
                return false;
            }
            if (At(']')) {
                ++m_at;
                --m_depth;
                return true;
            }
            if (!At(',')) {
                return false;
            }
            ++m_at;
        }
    }

    bool Literal(std::string_view word) {
        // substr clips at the end of the text, so a cut-short literal simply fails to compare.
        if (m_text.substr(m_at, word.size()) != word) {
            return false;
        }
        m_at += word.size();
        return true;
    }

    // Follows the JSON number form (sign, digits, fraction, exponent) only far enough to skip it.
    // It also accepts leading zeros.
    bool Number() {
        const size_t start = m_at;
        auto digits = [&] {
            const size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
                ++m_at;
            }
            return m_at > from;
        };
        if (At('-')) {
            ++m_at;
        }
        if (!digits()) {
            return false;
        }
        if (At('.')) {
            ++m_at;
            if (!digits()) {
                return false;
            }
        }
        if (At('e') || At('E')) {
            ++m_at;
            if (At('+') || At('-')) {
                ++m_at;
            }
            if (!digits()) {
                return false;
            }
        }
        return m_at > start;
    }

    // Skips any value.
    bool Value() {
        if (!Space() || m_at >= m_text.size()) {
            return false;
        }
        switch (m_text[m_at]) {
            case '{':
                return Members([&](std::string_view) { return Value(); });
            case '[':
                return Elements([&](int) { return Value(); });
            case '"': {
                std::string_view raw;
                bool escaped = false;
                return String(raw, escaped);
            }
            case 't':
                return Literal("true");
            case 'f':
                return Literal("false");
            case 'n':
                return Literal("null");
            default:
                return Number();
        }
    }

    // A code: a whole number of 0..0xFFFFFF, nothing else.
    std::optional<AssignmentCode> Code(size_t& at, size_t& length) {
        at = m_at;
        if (!Number()) {
            return std::nullopt;
        }
        length = m_at - at;
        const std::string_view number = m_text.substr(at, length);
        // The number must be digits only, so "-1", "1.0" and "1e3" fail. At most 8 digits keeps
        // stoul within 32 bits (99999999 is below 2^32). For example, "16777216" passes this check
        // but fails the range check below.
        if (length > 8 || number.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        const uint32_t value = static_cast<uint32_t>(std::stoul(std::string(number)));
        if (value > kLargestCode) {
            return std::nullopt;
        }
        return AssignmentCode::FromValue(value);
    }

    bool Devices() {
        if (!At('[')) {
            // The value is still skipped for syntax, but m_sawEntry stays false.
            return Value();  // no list of entries: no keys
        }
        return Elements([&](int index) {
            if (index != m_deviceIndex || !At('{')) {
                return Value();
            }
            m_sawEntry = true;
            bool sawKeys = false;
            return Members([&](std::string_view key) {
                if (key != "KeyList") {
                    return Value();
                }
                // A KeyList that is not an array is skipped, leaving keys empty with kFound.
                return Once(sawKeys) && (At('[') ? Elements([&](int) { return Key(); }) : Value());
            });
        });
    }

    bool Key() {
        if (!At('{')) {
            return false;
        }
        KeyCodeText key;
        bool sawCode = false;
        bool sawDefault = false;
        // Other members of a key are skipped. Assignment's place goes into key.at and key.length,
        // while DefaultAssignment's place is discarded.
        const bool read = Members([&](std::string_view name) {
            if (name == "Assignment") {
                std::optional<AssignmentCode> code = Code(key.at, key.length);
                key.code = code.value_or(AssignmentCode{});
                // The code is stored before the Once check, but a duplicate or a bad code fails
                // the whole scan anyway.
                return Once(sawCode) && code.has_value();
            }
            if (name == "DefaultAssignment") {
                size_t at = 0;
                size_t length = 0;
                std::optional<AssignmentCode> code = Code(at, length);
                key.defaultCode = code.value_or(AssignmentCode{});
                return Once(sawDefault) && code.has_value();
            }
            return Value();
        });
        // A key without "Assignment" has no place to write, so the scan gives up.
        if (!read || !sawCode) {
            return false;
        }
        m_keys.push_back(key);
        return true;
    }

    std::string_view m_text;
    int m_deviceIndex;
    std::vector<KeyCodeText>& m_keys;
    size_t m_at = 0;
    int m_depth = 0;
    bool m_sawDevice = false;
    bool m_sawEntry = false;
};

}  // namespace

KeyListScan FindKeyListCodes(std::string_view text, int deviceIndex,
                             std::vector<KeyCodeText>& keys) {
    return Scanner(text, deviceIndex, keys).Run();
}

// Keys must be in ascending order of at, without overlap, as the scan yields them. For example,
// with "Assignment": 5 where at points at the 5 and length is 1, a code of 300 gives "Assignment":
// 300, and the rest of the text stays the same.
std::string WriteKeyCodes(std::string_view text, const std::vector<KeyCodeText>& keys) {
    std::string out;
    out.reserve(text.size() + keys.size() * 2);
    size_t copied = 0;
    for (const KeyCodeText& key : keys) {
        out.append(text.substr(copied, key.at - copied));
        // The code is written as the decimal form of its Value(), so the written number's length
        // may differ from the old length.
        out.append(std::to_string(key.code.Value()));
        copied = key.at + key.length;
    }
    out.append(text.substr(copied));
    return out;
}

}  // namespace profile
