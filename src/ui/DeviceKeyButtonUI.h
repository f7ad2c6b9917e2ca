// CDeviceKeyButtonUI: one key or LED of a device picture. Over its own images
// it draws, when lit, a light image filled with the LED's colour and alpha,
// and, when shown, a mark telling that the key has a changed assignment. The
// select panel around it marks it selected by rubber band.
#pragma once

#include "pages/PageTypes.h"
#include "uilib/ButtonUI.h"
#include "uilib/LayeredPaint.h"
#include "uilib/LightImage.h"

namespace DuiLib {

class CDeviceKeyButtonUI : public CButtonUI, public pages::IKeyLightButton {
public:
    std::string GetClass() const override { return "DeviceKeyButton"; }
    void* GetInterface(const std::string& name) override;

    void SetKeyLight(uint32_t color, int alpha, bool lit) override;
    uint32_t GetKeyLightColor() const override { return m_dwLightColor; }
    int GetKeyLightAlpha() const override { return m_nLightAlpha; }
    bool IsKeyLit() const override { return m_bLit; }
    void SetAssignmentMark(bool changed) override { SetKeySetMarkHidden(changed ? 0 : 1); }
    void SetKeySetMarkHidden(int hidden);
    int IsKeySetMarkHidden() const { return m_nKeySetMarkHidden; }
    void SetKeySelected(int selected) { m_nSelected = selected; }
    int IsKeySelected() const { return m_nSelected; }
    const std::string& GetLightImage() const { return m_sLightImage; }
    const std::string& GetKeySetImage() const { return m_sKeySetImage; }

    bool SetAttribute(const std::string& name, const std::string& value) override;
    void PaintStatusImage(HDC hDC) override;

    // The key painted in three layers, as DoPaint paints them one after the
    // other: what lies under the light (background, state image), the light,
    // and what lies over it (the assignment mark, the legend, the border).
    // The picture keeps the two outer layers and repaints only the lights.
    void PaintUnderLight(HDC hDC);
    void PaintLight(HDC hDC);
    void PaintOverLight(HDC hDC);
    // The light as the picture composes it between its layers; false for a
    // key without a light image.
    bool GetLight(CLayeredPaint::Light& light);
    // The legend over a faint dark shadow, so that it reads on a key lit in
    // a light colour as on a dark one.
    void PaintText(HDC hDC) override;
    // Changes whenever the outer layers would paint otherwise.
    size_t LookSignature() const;

protected:
    // A double click raises "dbclick" as well.
    void OnPointerStep(PointerStep step, const TEventUI& event) override;

private:
    std::string m_sLightImage;
    CLightImage m_light;
    std::string m_sKeySetImage;
    // The images' hash, as of m_imagesHashedAt (one more than m_contentEdits
    // was then; 0: never worked out).
    mutable size_t m_imagesHash = 0;
    mutable uint32_t m_imagesHashedAt = 0;
    bool m_bLit = false;
    uint32_t m_dwLightColor = 255;
    int m_nLightAlpha = 200;
    int m_nKeySetMarkHidden = 1;
    int m_nSelected = 0;
};

}  // namespace DuiLib
