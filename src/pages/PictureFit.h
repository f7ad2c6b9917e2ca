// Fits the keyboard picture to the keyboard: only the keys the keyboard has
// are shown. The picture carries the keys of every national layout; those a
// keyboard of one layout lacks (the international keys, say) start hidden.
// A key of another layout lies over part of a wider neighbour (Non-US \ over
// the left Shift of a US layout); when both are shown, the wider key gives up
// the covered part, as it is shorter on keyboards of that layout.
#pragma once

#include <functional>
#include <vector>

#include "uilib/UiTypes.h"

namespace DuiLib {
class CControlUI;
}

namespace pages {

class PictureFit {
public:
    // Remembers the keys' places and whether the layout shows them.
    void Remember(const std::vector<DuiLib::CControlUI*>& keys);
    void Forget() { m_keys.clear(); }

    // Back to the picture as its layout has it.
    void ShowLayout();
    // Shows key n exactly when has(n), each in its place, and lets wider
    // keys give way to the narrower ones lying over them.
    void Show(const std::function<bool(int)>& has);

private:
    struct Key {
        DuiLib::CControlUI* control = nullptr;
        DuiLib::UiRect place;  // relative to the picture, as the layout places it
        bool shownByLayout = true;
    };

    void Place(const Key& key, const DuiLib::UiRect& rc) const;
    void GiveWay();

    std::vector<Key> m_keys;
    // The space between two neighbouring keys of the picture.
    int m_gap = 0;
};

}  // namespace pages
