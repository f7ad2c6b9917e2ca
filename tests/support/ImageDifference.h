// How far apart two pictures are: the largest difference of one colour
// channel between pixels at the same place (256 for pictures of different
// sizes).
#pragma once

#include <QImage>
#include <algorithm>
#include <cstdlib>

namespace testing_support {

inline int LargestChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return 256;
    }
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return worst;
}

}  // namespace testing_support
