// CRenderEngine: every drawing primitive the controls use — colours, frames,
// text, and image descriptions — so that controls never touch the painter
// directly. Image descriptions are either a file name or a list of keys:
//   file='x.png' dest='l,t,r,b' source='l,t,r,b' corner='l,t,r,b' fade='0..255'
//   hole='true' xtiled='true' ytiled='true' mask='#AARRGGBB'
// Files are read from the resource folder (or by absolute path) and cached;
// the caches belong to CRenderCaches.
#pragma once

#include <cstdint>
#include <string>

#include "uilib/UiTypes.h"

namespace DuiLib {

class CPaintManagerUI;
class CLightImage;

struct TImageInfo {
    int nX = 0;  // width in pixels
    int nY = 0;  // height in pixels
};

struct TDrawInfo {
    std::string sFile;
    UiRect rcDest;
    UiRect rcSource;
    UiRect rcCorner;
    int uFade = 255;
    bool bHole = false;
    bool bTiledX = false;
    bool bTiledY = false;
};

// Text layout flags of DrawText and MeasureText.
enum UiTextStyle : unsigned {
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_TOP = 0x0,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_END_ELLIPSIS = 0x8000,
};

class CRenderEngine {
public:
    static void DrawColor(HDC hDC, const UiRect& rc, uint32_t color);
    static void DrawGradient(HDC hDC, const UiRect& rc, uint32_t first, uint32_t second,
                             bool vertical);
    static void FillRoundRect(HDC hDC, const UiRect& rc, int radius, uint32_t color);
    static void DrawRect(HDC hDC, const UiRect& rc, int size, uint32_t color);
    static void DrawRoundRect(HDC hDC, const UiRect& rc, int radius, int size, uint32_t color);
    static void DrawLine(HDC hDC, UiPoint from, UiPoint to, int size, uint32_t color);
    static void FillEllipse(HDC hDC, const UiRect& rc, uint32_t color);
    // A pie slice; angles in degrees, clockwise from the positive x axis.
    static void FillPie(HDC hDC, const UiRect& rc, float startDegrees, float sweepDegrees,
                        uint32_t color);

    static void DrawText(HDC hDC, const UiRect& rc, const std::string& text, uint32_t color,
                         int font, unsigned style);
    static UiSize MeasureText(const std::string& text, int font, int maxWidth = 0);

    // Draws the description over rcItem, restricted to rcPaint. modify is a
    // second description whose keys override the first (for example
    // "dest='0,0,10,10'"). With useColor the image's shape is filled with the
    // colour and drawn at alpha (0..255). False when the image cannot be drawn.
    static bool DrawImageString(HDC hDC, CPaintManagerUI* manager, const UiRect& rcItem,
                                const UiRect& rcPaint, const std::string& image,
                                const std::string& modify = {}, uint32_t color = 0, int alpha = 255,
                                bool useColor = false);

    // The light image description in rc filled with argb's colour at alpha
    // (0..255), as DrawImageString draws it, from what light keeps of it.
    static bool DrawLight(HDC hDC, CLightImage& light, const UiRect& rc,
                          const std::string& description, uint32_t argb, int alpha);
    // Makes light ready to be drawn in rc with the painter's transform: its
    // image resolved and its shape kept at its size on the device (see
    // LightImageState). False when only the general image drawing can draw
    // it (a nine-part, tiled or stretched image, or a painter that turns).
    static bool PrepareLight(HDC hDC, CLightImage& light, const UiRect& rc,
                             const std::string& description);
    static bool ParseDrawInfo(const std::string& image, TDrawInfo& info);
    // The image of a file, loaded on first use; nullptr (with one trace line)
    // when it cannot be read.
    static const TImageInfo* GetImage(const std::string& file);
    // Starts decoding a file that is to be drawn soon on a thread of its own
    // (see CImageStore::Prefetch).
    static void PrefetchImage(const std::string& file);
    // The path a file name of a description resolves to.
    static std::string ResolveImagePath(const std::string& file);
    static bool ImageExists(const std::string& file);
    // Drops the loaded images and all made from them (a new resource folder).
    static void FlushImages();
    // Drops the texts drawn so far (their language or font changed).
    static void FlushTexts();
    // Drops the texts drawn so far that hold a character of a script that
    // only the CJK and Thai fonts serve (those fonts just came); how many.
    static int FlushCjkAndThaiTexts();
    // Drops what was drawn at the painter's scale (the DPI changed).
    static void FlushScaled();
    // How many colour-filled images DrawImageString has made so far; a draw
    // in a colour it drew the same part of the same image in recently reuses
    // the one made then.
    static uint64_t GetTintCount();
};

}  // namespace DuiLib
