/*
 * Holds the fixed table of every property name the library accepts, and answers two questions:
 * which entry a name selects, and whether a kind replies as single-byte text. Each entry gives the
 * name, the sides it applies to, its kind, a flag set exactly on the AA entries, and an inclusive
 * min and max. PropertyControl maps side A to class 0 devices and side B to class 1, with kSideAB
 * for both. Write checks min and max only for the mute and integer kinds, so the zero ranges on
 * the other kinds go unused there. ConfLibrary calls FindProperty on each PropertyControl and
 * RepliesNarrow on each read reply.
 */
#include "osconf/PropertyTable.h"

#include <array>

namespace osconf {

namespace {

using K = PropertyKind;

// clang-format off
constexpr std::array kProperties = {
    PropertySpec{"GetSupportFeature",            kSideAB, K::kFeatures, false, 0, 0},
    PropertySpec{"GetMaxVol",                    kSideAB, K::kMaxVol,   false, 0, 0},
    PropertySpec{"GetMinVol",                    kSideAB, K::kMinVol,   false, 0, 0},
    PropertySpec{"GetVolStep",                   kSideAB, K::kVolStep,  false, 0, 0},
    PropertySpec{"VolumeControl",                kSideAB, K::kLevel,    false, 0, 0},
    PropertySpec{"VolumeScalarControl",          kSideAB, K::kScalar,   false, 0, 0},
    PropertySpec{"MuteControl",                  kSideAB, K::kMute,     false, 0, 1},
    PropertySpec{"GetAAMaxVol",                  kSideB,  K::kMaxVol,   true,  0, 0},
    PropertySpec{"GetAAMinVol",                  kSideB,  K::kMinVol,   true,  0, 0},
    PropertySpec{"GetAAVolStep",                 kSideB,  K::kVolStep,  true,  0, 0},
    PropertySpec{"AAVolumeControl",              kSideB,  K::kLevel,    true,  0, 0},
    PropertySpec{"AAVolumeScalarControl",        kSideB,  K::kScalar,   true,  0, 0},
    PropertySpec{"AAMuteControl",                kSideB,  K::kMute,     true,  0, 1},
    PropertySpec{"Enable_MAGICVOICE",            kSideB,  K::kInteger,  false, 0, 1},
    PropertySpec{"MagicVoice_Selection",         kSideB,  K::kInteger,  false, 0, 3},
    PropertySpec{"Enable_MICECHO",               kSideB,  K::kInteger,  false, 0, 1},
    PropertySpec{"Enable_ENC_LFX",               kSideB,  K::kInteger,  false, 0, 1},
    PropertySpec{"ENC_SELFCALIB",                kSideB,  K::kInteger,  false, 0, 1},
    PropertySpec{"Enable_EQ_GFX",                kSideA,  K::kInteger,  false, 0, 1},
    PropertySpec{"EQ_Slider1",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider2",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider3",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider4",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider5",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider6",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider7",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider8",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider9",                   kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"EQ_Slider10",                  kSideA,  K::kInteger,  false, -20, 20},
    PropertySpec{"Enable_RFX_GFX",               kSideA,  K::kInteger,  false, 0, 1},
    PropertySpec{"RFX_ENVIRONMENT",              kSideA,  K::kInteger,  false, 0, 25},
    PropertySpec{"RFX_ROOMSIZE",                 kSideA,  K::kInteger,  false, 0, 100},
    PropertySpec{"VirtualSurroundEffectControl", kSideA,  K::kInteger,  false, 0, 1},
    PropertySpec{"XearSurrHP_Enable",            kSideA,  K::kInteger,  false, 0, 1},
    PropertySpec{"XearSurrHP_Room",              kSideA,  K::kInteger,  false, 0, 100},
    PropertySpec{"XearSurrHP_Mode",              kSideA,  K::kInteger,  false, 0, 3},
};
// clang-format on

}  // namespace

// Compares the whole name, case included, entry by entry. "eq_slider1" or "EQ_Slider" finds
// nothing and returns nullptr, which PropertyControl reports as kConfUnsupported. No two entries
// share a name, so the first match is the only one.
const PropertySpec* FindProperty(std::string_view name) {
    for (const auto& spec : kProperties) {
        if (spec.name == name) {
            return &spec;
        }
    }
    return nullptr;
}

// Volume figures reply as single-byte text, while feature lists, mute states and integer settings
// reply as UTF-16. A MuteControl read therefore needs two bytes per character plus two for the
// terminator.
bool RepliesNarrow(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::kMaxVol:
        case PropertyKind::kMinVol:
        case PropertyKind::kVolStep:
        case PropertyKind::kLevel:
        case PropertyKind::kScalar:
            return true;
        default:
            return false;
    }
}

}  // namespace osconf
