#include "uilib/RenderCaches.h"

#include <QCoreApplication>

namespace DuiLib {
namespace {

// A plain pointer, not an object with a destructor: the caches must not be
// destroyed among the program's static objects, possibly after an
// application object that is itself static, and then again by its end.
CRenderCaches* g_caches = nullptr;

void DropCaches() {
    delete g_caches;
    g_caches = nullptr;
}

}  // namespace

CRenderCaches& CRenderCaches::Get() {
    if (g_caches == nullptr) {
        g_caches = new CRenderCaches();
        qAddPostRoutine(DropCaches);
    }
    return *g_caches;
}

void CRenderCaches::DropImages() {
    // The tinted and composed images are kept by the address of their image:
    // they go with it, before a new image can take its address.
    m_tints.Drop();
    m_nineParts.Drop();
    m_images.Drop();
    ++m_generation;
}

void CRenderCaches::DropScaled() {
    m_texts.Drop();
    m_nineParts.Drop();
    ++m_generation;
}

}  // namespace DuiLib
