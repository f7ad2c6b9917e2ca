#include "uilib/RenderCaches.h"

#include <QCoreApplication>
#include <memory>

namespace DuiLib {
namespace {

std::unique_ptr<CRenderCaches>& Caches() {
    static std::unique_ptr<CRenderCaches> caches;
    return caches;
}

void DropCaches() {
    Caches().reset();
}

}  // namespace

CRenderCaches& CRenderCaches::Get() {
    std::unique_ptr<CRenderCaches>& caches = Caches();
    if (caches == nullptr) {
        caches = std::make_unique<CRenderCaches>();
        qAddPostRoutine(DropCaches);
    }
    return *caches;
}

void CRenderCaches::DropImages() {
    // The tinted and composed images are kept by the address of their image:
    // they go with it, before a new image can take its address.
    m_tints.Drop();
    m_nineParts.Drop();
    m_images.Drop();
}

void CRenderCaches::DropScaled() {
    m_texts.Drop();
    m_nineParts.Drop();
}

}  // namespace DuiLib
