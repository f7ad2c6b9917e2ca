// The main window's background as the skin palette sets it: a colour or an
// image. The image chosen last is kept in "main.ini" of the user data folder
// (section "SKINIMAGE": "FLAGS" "1" for a chosen image, "0" for the default,
// "IMAGE" the image), so the window can wear it again at the next start.
// The palette publishes every choice through a CSkinObserver to the
// receivers registered with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ui {

struct SkinChoice {
    bool isColour = false;
    uint32_t colour = 0;  // ARGB, for a colour
    std::string image;    // a file of the skin folder or an absolute path, for an image
};

// The background the skin ships with; "skin_reset" goes back to it.
constexpr char kDefaultBackground[] = "common/background.png";

// "main.ini" in the user data folder.
std::filesystem::path SkinChoiceFile();

// Keeps an image choice in the file; chosen is false for the default image.
// False when the file cannot be written.
bool StoreSkinImage(const std::filesystem::path& file, bool chosen, const std::string& image);

// The image kept in the file; nothing when there is none.
std::optional<SkinChoice> ReadStoredSkin(const std::filesystem::path& file);

// The image description that draws a file as a whole: the name itself, or
// file='...' when the name holds "=" (which a description reads as a key).
// Empty for a name that no description can hold.
std::string ImageDescriptionOf(const std::string& file);

class ISkinReceiver {
public:
    virtual ~ISkinReceiver() = default;
    virtual void OnSkinChanged(const SkinChoice& choice) = 0;
};

class CSkinObserver {
public:
    void AddReceiver(ISkinReceiver* receiver);
    void RemoveReceiver(ISkinReceiver* receiver);
    // Hands the choice to every receiver, in the order they registered.
    void Publish(const SkinChoice& choice);

private:
    std::vector<ISkinReceiver*> m_receivers;
};

}  // namespace ui
