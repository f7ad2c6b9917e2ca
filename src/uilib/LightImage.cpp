/*
 * Owns one LightImageState for its whole life; Tints reads that state's count.
 */
#include "uilib/LightImage.h"

#include "uilib/LightImageState.h"

namespace DuiLib {

CLightImage::CLightImage() : m_state(std::make_unique<LightImageState>()) {}

CLightImage::~CLightImage() = default;

uint64_t CLightImage::Tints() const {
    return m_state->tints;
}

}  // namespace DuiLib
