// CLightImage: a light drawn over and over in changing colours (a key or LED
// of a device picture). Its image description is resolved once, its shape
// kept at the size it lands on the device, and the copy filled with its
// colour made again only when the colour changes: a draw of an unchanged
// light is one copy, with no look-up by text and no cache shared by all
// lights (which the colour wheel's many colours would wear out).
// CRenderEngine::DrawLight draws it.
#pragma once

#include <cstdint>
#include <memory>

namespace DuiLib {

struct LightImageState;

class CLightImage {
public:
    CLightImage();
    ~CLightImage();
    CLightImage(const CLightImage&) = delete;
    CLightImage& operator=(const CLightImage&) = delete;

    // How many times the light was filled with a colour.
    uint64_t Tints() const;
    LightImageState& State() { return *m_state; }

private:
    std::unique_ptr<LightImageState> m_state;
};

}  // namespace DuiLib
