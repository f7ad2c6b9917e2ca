// The colour file of the palette dialog, "color_option_info.config": the
// twenty swatches, the twenty collected colours and the chosen entry of each,
// one file for all devices in the user data folder, seeded from the shipped
// copy in "DefaultData". Colours are kept as 8 upper-case hexadecimal digits
// of the ARGB value ("FF00FF00" is opaque green).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lighting {

constexpr int kColourSlotCount = 20;
constexpr char kColourFileName[] = "color_option_info.config";

// "FF00FF00" for 0xFF00FF00.
std::string ColourText(uint32_t argb);
// The colour of a colour text: one to eight hexadecimal digits (either case)
// and nothing else; nullopt for any other text.
std::optional<uint32_t> ParseColourText(const std::string& text);

struct CollectedColour {
    uint32_t colour = 0xFFFFFFFF;
    // "1" when the user filled the slot.
    std::string userData;
    bool operator==(const CollectedColour&) const = default;
};

// What a colour file holds. An entry that is missing, null, or whose colour
// text is not a colour stays empty: its control keeps the layout's colour.
struct ColourOptions {
    std::array<std::optional<uint32_t>, kColourSlotCount> swatches{};
    // The swatch last picked, when the file holds one within 0..19.
    std::optional<int> swatchIndex;
    std::array<std::optional<CollectedColour>, kColourSlotCount> collected{};
    // The collected slot last picked (-1 none), when the file holds one.
    std::optional<int> collectedIndex;
};

class ColourOptionFile {
public:
    ColourOptionFile(std::filesystem::path userFile, std::filesystem::path defaultFile);
    // The program's file: in the user data folder, seeded from "DefaultData".
    static ColourOptionFile ForUser();

    const std::filesystem::path& UserFile() const { return m_user; }

    // The user file; when it is missing or is not a colour file, the shipped
    // copy, which then becomes the user file. nullopt when neither can be
    // read (the dialog then keeps the layout's colours).
    std::optional<ColourOptions> Load() const;
    // As Load, but writes nothing: for views that only show the colours.
    std::optional<ColourOptions> Peek() const;

    // Each rewrites the user file with the given entries (empty ones are
    // left as the file has them) and the chosen index; everything else in
    // the file stays. A user file that cannot be read is rebuilt from the
    // shipped copy first. False when the file could not be written; the old
    // file is then unchanged.
    bool SaveSwatches(const std::array<std::optional<uint32_t>, kColourSlotCount>& swatches,
                      int swatchIndex) const;
    bool SaveCollected(
        const std::array<std::optional<CollectedColour>, kColourSlotCount>& collected,
        int collectedIndex) const;

private:
    std::filesystem::path m_user;
    std::filesystem::path m_default;
};

}  // namespace lighting
