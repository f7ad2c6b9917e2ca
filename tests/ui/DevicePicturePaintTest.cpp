// The device picture keeps what lies under and over its lights as images and
// repaints only the lights between them: what it paints must be what the
// keys paint one by one, at 96 and at 144 DPI, after the lights change and
// after the keys' own look changes. Where it is opaque, the window paints
// nothing behind it, and still everything over it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>

#include "ControlTestSupport.h"
#include "support/ImageDifference.h"
#include "support/TempFolder.h"
#include "ui/DeviceKeyButtonUI.h"
#include "ui/SelectPanelUI.h"
#include "uilib/ContainerUI.h"
#include "uilib/RenderEngine.h"

namespace {

using testing_support::LargestChannelDifference;

using DuiLib::CDeviceKeyButtonUI;

// Keys with a half-transparent key cap, a light, a legend and an assignment
// mark, in a panel with a case image of its own.
std::string PictureXml(const std::string& panelClass) {
    std::string keys;
    for (int i = 0; i < 6; ++i) {
        const int x = 10 + 30 * i;
        keys += "<DeviceKeyButton name=\"k" + std::to_string(i) + "\" float=\"true\" pos=\"" +
                std::to_string(x) + ",20," + std::to_string(x + 26) +
                ",46\" text=\"K\" textcolor=\"#FFE8E8E8\" normalimage=\"file='cap.png'\" "
                "lightimage=\"file='light.png'\" keysetimage=\"file='mark.png'\"/>";
    }
    return "<" + panelClass + " name=\"device_key_light\" bkimage=\"file='case.png'\">" + keys +
           "</" + panelClass + ">";
}

// Paints the window at a scale into an opaque image, as a window's backing
// store is.
QImage PaintAt(controltest::Window& window, double scale) {
    window.pm.UpdateLayout();
    const DuiLib::UiSize size = window.pm.GetClientSize();
    QImage image(static_cast<int>(size.cx * scale), static_cast<int>(size.cy * scale),
                 QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(scale, scale);
    window.pm.Paint(&painter, {0, 0, size.cx, size.cy});
    return image;
}

class DevicePicturePaintTest : public ::testing::Test {
protected:
    void SetUp() override {
        controltest::EnsureApp();
        Save("case.png", QColor(60, 60, 70), QColor(60, 60, 70));
        Save("cap.png", QColor(90, 90, 90, 160), QColor(90, 90, 90, 160));
        Save("light.png", QColor(255, 255, 255), QColor(255, 255, 255, 90));
        Save("mark.png", QColor(0, 0, 0, 0), QColor(0, 200, 255));
        Save("cap2.png", QColor(200, 40, 40, 200), QColor(40, 200, 40));
        DuiLib::CPaintManagerUI::SetResourcePath(skin.Path().string());
        DuiLib::CRenderEngine::FlushImages();
    }
    // A 10 x 10 image: the left half in one colour, the right half in another.
    void Save(const char* name, QColor left, QColor right) {
        QImage image(10, 10, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 5, 10, left);
        painter.fillRect(5, 0, 5, 10, right);
        painter.end();
        image.save(QString::fromStdString((skin.Path() / name).string()));
    }
    // The same lights on both pictures, changing with the frame number; at
    // the alphas of another frame when given.
    static void Light(controltest::Window& window, int frame, int alphaFrame = -1) {
        if (alphaFrame < 0) {
            alphaFrame = frame;
        }
        for (int i = 0; i < 6; ++i) {
            auto* key = window.pm.FindControl<CDeviceKeyButtonUI>("k" + std::to_string(i));
            const uint32_t rgb = static_cast<uint32_t>((frame * 40 + i * 30) % 256) |
                                 static_cast<uint32_t>(255 - i * 40) << 8 | 0x300000u;
            key->SetKeyLight(rgb, (alphaFrame * 50 + i * 20) % 256, i != 3);
        }
    }

    testing_support::TempFolder skin;
};

// A control that counts its paints.
class CountingControl : public DuiLib::CControlUI {
public:
    void DoPaint(DuiLib::HDC hDC, const DuiLib::UiRect& rcPaint) override {
        ++paints;
        CControlUI::DoPaint(hDC, rcPaint);
    }
    int paints = 0;
};

TEST_F(DevicePicturePaintTest, TheKeptLayersPaintWhatTheKeysPaint) {
    controltest::Window picture(PictureXml("SelectPanel"), 200, 70);
    controltest::Window plain(PictureXml("VerticalLayout"), 200, 70);
    auto* panel = picture.pm.FindControl<DuiLib::CSelectPanelUI>("device_key_light");
    ASSERT_NE(panel, nullptr);
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        Light(picture, 0);
        Light(plain, 0);
        EXPECT_LE(LargestChannelDifference(PaintAt(picture, scale), PaintAt(plain, scale)), 2);
        int builds = panel->LayerBuilds();

        // New lights: painted over the same layers.
        for (int frame = 1; frame < 4; ++frame) {
            Light(picture, frame);
            Light(plain, frame);
            EXPECT_LE(LargestChannelDifference(PaintAt(picture, scale), PaintAt(plain, scale)), 2)
                << frame;
        }
        EXPECT_EQ(panel->LayerBuilds(), builds) << "lights alone keep the layers";

        // Colours alone change: the picture needs no layer of its own any
        // more, until an alpha changes and they are painted again.
        for (auto [frame, alphaFrame] : {std::pair{4, 3}, {5, 3}, {6, 6}, {7, 6}}) {
            Light(picture, frame, alphaFrame);
            Light(plain, frame, alphaFrame);
            EXPECT_LE(LargestChannelDifference(PaintAt(picture, scale), PaintAt(plain, scale)), 2)
                << frame;
        }
        EXPECT_EQ(panel->LayerBuilds(), builds + 1) << "painted again for the new alphas";
        builds = panel->LayerBuilds();

        // A key's own look changes (its legend, its mark, one of its
        // images), and changes back: each time the layers are painted anew
        // and show it.
        struct LookChange {
            const char* what;
            std::function<void(CDeviceKeyButtonUI&, bool)> apply;
        };
        const LookChange changes[] = {
            {"legend", [](CDeviceKeyButtonUI& k, bool on) { k.SetText(on ? "W" : "K"); }},
            {"mark", [](CDeviceKeyButtonUI& k, bool on) { k.SetKeySetMarkHidden(on ? 1 : 0); }},
            {"cap image",
             [](CDeviceKeyButtonUI& k, bool on) {
                 k.SetNormalImage(on ? "file='cap2.png'" : "file='cap.png'");
             }},
            {"mark image",
             [](CDeviceKeyButtonUI& k, bool on) {
                 k.SetAttribute("keysetimage", on ? "file='cap2.png'" : "file='mark.png'");
             }},
            {"background image",
             [](CDeviceKeyButtonUI& k, bool on) { k.SetBkImage(on ? "file='cap2.png'" : ""); }},
        };
        auto applyToBoth = [&](const LookChange& change, bool on) {
            for (controltest::Window* w : {&picture, &plain}) {
                change.apply(*w->pm.FindControl<CDeviceKeyButtonUI>("k2"), on);
            }
        };
        // The mark shows while its image changes.
        applyToBoth(changes[1], false);
        PaintAt(picture, scale);
        builds = panel->LayerBuilds();
        for (const LookChange& change : changes) {
            for (bool on : {true, false}) {
                SCOPED_TRACE(testing::Message() << change.what << (on ? " changed" : " back"));
                applyToBoth(change, on);
                EXPECT_LE(LargestChannelDifference(PaintAt(picture, scale), PaintAt(plain, scale)),
                          2);
                EXPECT_EQ(panel->LayerBuilds(), ++builds);
            }
        }
        applyToBoth(changes[1], true);
    }
}

// The picture in a window, a control behind it and one over part of it; the
// case is clear on its left half and opaque on its right.
TEST_F(DevicePicturePaintTest, WhatLiesBehindAnOpaquePartIsLeftOutAndWhatLiesOverItIsPainted) {
    Save("case.png", QColor(0, 0, 0, 0), QColor(60, 60, 70));
    DuiLib::CRenderEngine::FlushImages();
    std::string picture = PictureXml("SelectPanel");
    picture.insert(picture.find('>'), " float=\"true\" pos=\"0,0,200,70\"");
    controltest::Window window("<VerticalLayout bkcolor=\"#FF203040\">" + picture +
                                   "<Control float=\"true\" pos=\"150,30,190,60\" "
                                   "bkcolor=\"#FFFF0000\"/></VerticalLayout>",
                               200, 70);
    ASSERT_NE(window.root, nullptr);
    auto* behind = new CountingControl;  // owned by the root
    behind->SetAttribute("float", "true");
    behind->SetAttribute("pos", "0,0,200,70");
    behind->SetBkColor(0xFF00FF00);
    static_cast<DuiLib::CContainerUI*>(window.root)->AddAt(behind, 0);
    Light(window, 1);
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        PaintAt(window, scale);  // the picture's layers are made
        const QImage whole = PaintAt(window, scale);
        struct Case {
            const char* what;
            DuiLib::UiRect rc;
            bool behindPainted;
        };
        const Case cases[] = {
            {"keys on the opaque half, under the control over them", {120, 20, 190, 46}, false},
            {"keys on the clear half", {10, 20, 60, 46}, true},
            {"across both halves", {40, 20, 160, 46}, true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            QImage part = whole.copy();
            QPainter painter(&part);
            painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            painter.scale(scale, scale);
            painter.fillRect(QRect(c.rc.left, c.rc.top, c.rc.Width(), c.rc.Height()), Qt::magenta);
            painter.setClipRect(QRect(c.rc.left, c.rc.top, c.rc.Width(), c.rc.Height()));
            const int before = behind->paints;
            window.pm.Paint(&painter, c.rc, 0xFF15171C);
            painter.end();
            EXPECT_EQ(behind->paints > before, c.behindPainted);
            EXPECT_EQ(LargestChannelDifference(part, whole), 0)
                << "the same pixels as the whole window's paint";
        }
        EXPECT_EQ(whole.pixelColor(static_cast<int>(170 * scale), static_cast<int>(40 * scale)),
                  QColor(Qt::red))
            << "the control over the picture";
    }
}

}  // namespace
