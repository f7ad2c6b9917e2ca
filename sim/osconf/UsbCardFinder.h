// Finds the sound card of a USB headset of vendor 0x0C76 by the USB identity
// ALSA shows for each USB card ("<root>/card<N>/usbid", "0c76:1234").
#pragma once

#include <filesystem>
#include <optional>

namespace osconf {

class UsbCardFinder {
public:
    explicit UsbCardFinder(std::filesystem::path root = "/proc/asound") : m_root(std::move(root)) {}

    // The lowest card number of such a headset, or none.
    std::optional<int> FindCard() const;

private:
    std::filesystem::path m_root;
};

}  // namespace osconf
