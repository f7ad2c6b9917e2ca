/*
 * Stores and reads the chosen skin image in main.ini in the user data folder, and passes skin
 * changes on to registered receivers. CSkinObserver keeps plain pointers it does not own, so a
 * receiver has to remove itself before it is destroyed.
 */
#include "ui/SkinChoice.h"

#include <algorithm>

#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace ui {
namespace {

constexpr char kSection[] = "SKINIMAGE";
constexpr char kFlags[] = "FLAGS";
constexpr char kImage[] = "IMAGE";

}  // namespace

std::filesystem::path SkinChoiceFile() {
    return platform::UserDataFolder() / "main.ini";
}

bool StoreSkinImage(const std::filesystem::path& file, bool chosen, const std::string& image) {
    // The image first: a file whose flag is written but not its image would
    // name the old image as chosen.
    return platform::WriteIniValue(file, kSection, kImage, image) &&
           platform::WriteIniValue(file, kSection, kFlags, chosen ? "1" : "0");
}

std::optional<SkinChoice> ReadStoredSkin(const std::filesystem::path& file) {
    std::optional<std::string> image = platform::ReadIniValue(file, kSection, kImage);
    // A missing or empty image means no stored choice. FLAGS is not read here.
    if (!image || image->empty()) {
        return std::nullopt;
    }
    SkinChoice choice;
    choice.image = *image;
    return choice;
}

std::string ImageDescriptionOf(const std::string& file) {
    // Text without '=' is returned unchanged. Otherwise it is wrapped in file= with a quote
    // character it does not contain, trying single before double: "a=b.png" becomes
    // "file='a=b.png'". A name that holds both quote characters gives an empty string.
    if (file.find('=') == std::string::npos) {
        return file;
    }
    if (file.find('\'') == std::string::npos) {
        return "file='" + file + "'";
    }
    if (file.find('"') == std::string::npos) {
        return "file=\"" + file + "\"";
    }
    return {};
}

void CSkinObserver::AddReceiver(ISkinReceiver* receiver) {
    // Null and duplicate receivers are ignored, so each receiver is told once per Publish.
    if (receiver != nullptr &&
        std::find(m_receivers.begin(), m_receivers.end(), receiver) == m_receivers.end()) {
        m_receivers.push_back(receiver);
    }
}

void CSkinObserver::RemoveReceiver(ISkinReceiver* receiver) {
    // Removes every copy; removing a receiver that is not registered does nothing.
    m_receivers.erase(std::remove(m_receivers.begin(), m_receivers.end(), receiver),
                      m_receivers.end());
}

void CSkinObserver::Publish(const SkinChoice& choice) {
    // A receiver may register or leave while it is told.
    const std::vector<ISkinReceiver*> receivers = m_receivers;
    for (ISkinReceiver* receiver : receivers) {
        // Receivers removed while others are being told are skipped. Receivers added during the
        // loop are first told on the next Publish.
        if (std::find(m_receivers.begin(), m_receivers.end(), receiver) != m_receivers.end()) {
            receiver->OnSkinChanged(choice);
        }
    }
}

}  // namespace ui
