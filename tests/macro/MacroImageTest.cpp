// Macros saved by the store reach the keyboard's image as they were edited:
// sizes worked out by hand (16 + 6 per macro + 4 per event), every event's
// pause, press bit and button, and pauses held at 65535.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "../support/MacroImageDecoder.h"
#include "../support/TempFolder.h"
#include "devices/KeyboardMacros.h"
#include "macro/MacroStore.h"

namespace {

using testing_support::DecodedMacro;
using testing_support::DecodedMacroEvent;

// Each case saves macros through a MacroStore, reads the referenced ones back, builds the device
// image and decodes it. The image size and every decoded event are then compared with what was
// saved.
TEST(MacroImageTest, SavedMacrosComeBackFromTheImageEventForEvent) {
    struct Case {
        std::vector<std::vector<macro::MacroEvent>> macros;
        // Worked sizes: with no macros the image is 16 bytes. One empty macro is 16 + 6 = 22. One
        // macro of 2 events is 16 + 6 + 8 = 30. Three macros of 1, 3 and 1 events are 16 + 18 + 20
        // = 54. One macro of 1000 events is 16 + 6 + 4000 = 4022.
        std::size_t size;  // 16 + 6M + 4ΣE
    };
    // MacroEvent fields are down, type, button and delay, matching the Action, Type, Button and
    // Delay members the store writes.
    const macro::MacroEvent a{true, 10, 4, 120};
    // A delay of 70000 is over 65535, so its decoded pause is expected to be held at 65535.
    const macro::MacroEvent aUp{false, 10, 4, 70000};
    const macro::MacroEvent shift{true, 9, 0x02, 0};
    const macro::MacroEvent back{true, 1, 0x08, 5};
    const macro::MacroEvent left{true, 4, 255, 1};
    const std::vector<Case> cases = {
        {{}, 16},
        {{{}}, 22},
        {{{a, aUp}}, 30},
        {{{a}, {shift, back, left}, {aUp}}, 54},
        {{std::vector<macro::MacroEvent>(1000, a)}, 4022},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder and store, so macro indices start at 0 and match the refs
        // built below.
        testing_support::TempFolder folder;
        macro::MacroStore store;
        store.SetFolder(folder.Path());
        std::vector<int> refs;
        for (std::size_t m = 0; m < c.macros.size(); ++m) {
            ASSERT_FALSE(store.Add(std::chrono::system_clock::now()).empty());
            ASSERT_TRUE(store.SaveEvents(static_cast<int>(m), c.macros[m]));
            refs.push_back(static_cast<int>(m));
        }
        std::vector<std::vector<devices::MacroEventBytes>> read;
        // refs lists every saved macro index, in order, so all of them are read back for the
        // image.
        ASSERT_TRUE(devices::ReadReferencedMacros(folder.Path(), store.Entries(), refs, read));
        const std::vector<uint8_t> image = devices::BuildMacroImage(read);
        EXPECT_EQ(image.size(), c.size);
        std::vector<DecodedMacro> decoded;
        std::string error;
        ASSERT_TRUE(testing_support::DecodeMacroImage(image, decoded, error)) << error;
        ASSERT_EQ(decoded.size(), c.macros.size());
        for (std::size_t m = 0; m < c.macros.size(); ++m) {
            DecodedMacro expected;
            for (const macro::MacroEvent& e : c.macros[m]) {
                // The expected triple is the delay capped at 65535, the type with 0x80 set for a
                // press, and the button. Event a gives 120, 0x8A and 4.
                expected.push_back({static_cast<uint16_t>(std::min<uint32_t>(e.delay, 65535)),
                                    static_cast<uint8_t>(e.type | (e.down ? 0x80 : 0)),
                                    static_cast<uint8_t>(e.button)});
            }
            EXPECT_EQ(decoded[m], expected) << m;
        }
    }
}

TEST(MacroImageTest, TheDecoderRefusesImagesThatDoNotAddUp) {
    // The good image holds one macro with one event, 16 + 6 + 4 = 26 bytes. Each case overwrites
    // one byte of a copy, and the decoder must both fail and give an error text.
    const std::vector<uint8_t> good = devices::BuildMacroImage({{{10, 0, 0x8A, 4}}});
    struct Case {
        const char* what;
        std::size_t at;
        uint8_t value;
    };
    for (const Case& c : std::vector<Case>{{"magic", 0, 0x00},
                                           {"size too large", 2, 0xFF},
                                           {"size too small", 2, 20},
                                           {"offset", 16, 19},
                                           {"event count", 18, 9}}) {
        std::vector<uint8_t> image = good;
        image[c.at] = c.value;
        std::vector<DecodedMacro> decoded;
        std::string error;
        EXPECT_FALSE(testing_support::DecodeMacroImage(image, decoded, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
