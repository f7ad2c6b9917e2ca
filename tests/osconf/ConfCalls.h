// Property calls as the program makes them: a zero-filled value buffer passed
// by reference, text replies read back in the form the property answers in.
// Works on the loaded library's PropertyControl and on a ConfLibrary.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "osconf/OsConfLib.h"

namespace osconf_test {

using PropertyCall = std::function<int32_t(ConfDevice, const ConfChar*, void**, uint32_t, void**,
                                           uint32_t, int32_t)>;

inline std::vector<ConfChar> Wide(const std::string& text) {
    std::vector<ConfChar> units(text.begin(), text.end());
    units.push_back(0);
    return units;
}

// Single-byte text up to its terminator (or the buffer's end).
inline std::string NarrowText(const uint8_t* bytes, size_t size) {
    std::string text;
    for (size_t i = 0; i < size && bytes[i] != 0; ++i) {
        text += static_cast<char>(bytes[i]);
    }
    return text;
}

// UTF-16 text up to its terminator (or the buffer's end); a unit above ASCII
// shows as '?'.
inline std::string WideText(const uint8_t* bytes, size_t size) {
    std::string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        uint16_t unit = 0;
        std::memcpy(&unit, bytes + i, 2);
        if (unit == 0) {
            break;
        }
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

class ConfCalls {
public:
    explicit ConfCalls(PropertyCall call) : m_call(std::move(call)) {}

    // Reads a property into a 1024-byte buffer; text is the reply in the
    // given form.
    int32_t Read(const ConfDevice& device, const std::string& name, std::string& text,
                 bool narrow) const {
        uint8_t buffer[1024] = {};
        void* value = buffer;
        const int32_t result =
            m_call(device, Wide(name).data(), &value, sizeof buffer, nullptr, 0, kConfRead);
        text = narrow ? NarrowText(buffer, sizeof buffer) : WideText(buffer, sizeof buffer);
        return result;
    }
    std::string ReadNarrow(const ConfDevice& device, const std::string& name) const {
        std::string text;
        return Read(device, name, text, true) == kConfSuccess ? text : "failed";
    }
    std::string ReadWide(const ConfDevice& device, const std::string& name) const {
        std::string text;
        return Read(device, name, text, false) == kConfSuccess ? text : "failed";
    }
    template <typename T>
    int32_t Write(const ConfDevice& device, const std::string& name, T number,
                  std::vector<int32_t> parameters = {}) const {
        uint8_t buffer[1024] = {};
        std::memcpy(buffer, &number, sizeof number);
        void* value = buffer;
        void* parameter = parameters.empty() ? nullptr : parameters.data();
        return m_call(device, Wide(name).data(), &value, sizeof buffer,
                      parameters.empty() ? nullptr : &parameter,
                      static_cast<uint32_t>(parameters.size() * sizeof(int32_t)), kConfWrite);
    }

private:
    PropertyCall m_call;
};

}  // namespace osconf_test
