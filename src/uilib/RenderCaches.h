// CRenderCaches: the caches behind CRenderEngine, owned together because they
// point into each other (tinted and composed images are kept by the loaded
// image they were made from). They live as long as the Qt application: its
// end drops them, before the painting system their pixmaps belong to goes
// away. Each can be dropped earlier: a new resource folder drops the images
// and all made from them, a language or font change the rendered texts, a
// DPI change what was drawn at a scale.
#pragma once

#include "uilib/ImageStore.h"
#include "uilib/NinePart.h"
#include "uilib/TextCache.h"
#include "uilib/TintCache.h"

namespace DuiLib {

class CRenderCaches {
public:
    // The caches of the process, made on first use.
    static CRenderCaches& Get();

    CImageStore& Images() { return m_images; }
    CTintCache& Tints() { return m_tints; }
    CNinePartCache& NineParts() { return m_nineParts; }
    CTextCache& Texts() { return m_texts; }

    // Images, descriptions, and the tinted and composed images made of them.
    void DropImages();
    void DropTexts() { m_texts.Drop(); }
    // Texts and nine-part images drawn at the painter's scale.
    void DropScaled();
    // Grows with every drop of images or of what was drawn at a scale: what
    // a control keeps of them is stale once it differs.
    uint64_t Generation() const { return m_generation; }

private:
    CImageStore m_images;
    CTintCache m_tints;
    CNinePartCache m_nineParts;
    CTextCache m_texts;
    uint64_t m_generation = 1;
};

}  // namespace DuiLib
