// Draws the common images of the skin with QPainter: buttons, tabs, radio and
// check marks, combo and edit frames, scroll bar and slider parts, window
// buttons, the program icon and the main window's backgrounds, all in the
// program's dark style with one cyan accent; with a second folder also the
// desktop icons (SVG and PNGs).
// Run by hand after changing a colour or a shape:
//   zentor-skingen <repository>/skin <repository>/packaging/icons
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <functional>

namespace {

// Shared palette. kPanel and kAccent match the fill #1e2128 and stroke #18c8ff of kAppIconSvg, so
// a change to one must be made to both.
const QColor kBackground(0x15, 0x17, 0x1c);
const QColor kPanel(0x1e, 0x21, 0x28);
const QColor kRaised(0x2a, 0x2e, 0x37);
const QColor kRaisedHot(0x34, 0x39, 0x44);
const QColor kFrame(0x2f, 0x34, 0x3d);
const QColor kFrameHot(0x4a, 0x50, 0x5a);
const QColor kAccent(0x18, 0xc8, 0xff);
const QColor kAccentHot(0x4d, 0xd6, 0xff);
const QColor kAccentPushed(0x10, 0xa0, 0xd0);
const QColor kText(0xe8, 0xe8, 0xe8);
const QColor kTextDim(0x9a, 0xa0, 0xa8);
const QColor kClose(0xe0, 0x3c, 0x3c);

// Output folder that Save joins each relative name onto. DesktopIcons swaps it for a while.
QString g_root;
// Counts only the files that were actually written. main prints the total at the end.
int g_written = 0;

// Declared here because Pictures passes AppIcon to Save before AppIcon is defined.
void AppIcon(QPainter& p);

// Paints into a transparent premultiplied ARGB image with antialiasing, then writes it as PNG
// under g_root. Subfolders in name are created first. A failed write is reported but does not stop
// the run and is not counted.
void Save(const QString& name, int w, int h, const std::function<void(QPainter&)>& draw) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
    }
    QString path = g_root + "/" + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return;
    }
    ++g_written;
}

// An invalid (default) frame colour means no outline. The half-pixel inset puts a 1-pixel pen on
// pixel centres inside the image. For a 48 x 32 box the outline runs from 0.5,0.5 to 47.5,31.5 and
// is never clipped.
void RoundBox(QPainter& p, const QRectF& r, double radius, const QColor& fill,
              const QColor& frame = QColor()) {
    p.setPen(frame.isValid() ? QPen(frame, 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// A downward V, 8 wide and 4 tall, centred on cx,cy.
void Chevron(QPainter& p, double cx, double cy, const QColor& color) {
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    path.moveTo(cx - 4, cy - 2);
    path.lineTo(cx, cy + 2);
    path.lineTo(cx + 4, cy - 2);
    p.drawPath(path);
}

// Seven button images. Pushed plain buttons get the accent frame. Disabled ones have frame equal
// to fill, so no outline shows.
void Buttons() {
    struct State {
        const char* name;
        QColor fill;
        QColor frame;
    };
    const State plain[] = {{"normal", kRaised, kFrame},
                           {"hot", kRaisedHot, kFrameHot},
                           {"pushed", kPanel, kAccent},
                           {"disabled", kPanel, kPanel}};
    for (const State& s : plain) {
        // Save runs the lambda before the loop moves on, so capturing s by reference paints the
        // current state.
        Save(QString("common/btn_%1.png").arg(s.name), 48, 32,
             [&](QPainter& p) { RoundBox(p, QRectF(0, 0, 48, 32), 6, s.fill, s.frame); });
    }
    const State accent[] = {{"normal", kAccent, kAccent},
                            {"hot", kAccentHot, kAccentHot},
                            {"pushed", kAccentPushed, kAccentPushed}};
    for (const State& s : accent) {
        Save(QString("common/btn_accent_%1.png").arg(s.name), 48, 32,
             [&](QPainter& p) { RoundBox(p, QRectF(0, 0, 48, 32), 6, s.fill, s.frame); });
    }
}

// Hover is a faint white tint (alpha 14). Selected is an accent tint (alpha 28) plus a 24 x 3 bar
// on the bottom edge, centred: x 12 to 36 of 48, y 33 to 36.
void Tabs() {
    Save("common/tab_hot.png", 48, 36,
         [](QPainter& p) { RoundBox(p, QRectF(0, 0, 48, 36), 6, QColor(255, 255, 255, 14)); });
    Save("common/tab_selected.png", 48, 36, [](QPainter& p) {
        RoundBox(p, QRectF(0, 0, 48, 36), 6, QColor(0x18, 0xc8, 0xff, 28));
        p.setPen(Qt::NoPen);
        p.setBrush(kAccent);
        p.drawRoundedRect(QRectF(12, 33, 24, 3), 1.5, 1.5);
    });
}

void Marks() {
    // A 15-pixel ring at 1.5 inside the 18-pixel image, centred on 9,9. The selected dot is 8
    // wide, from 5 to 13, on the same centre.
    auto radio = [](QPainter& p, const QColor& ring, bool dot) {
        p.setPen(QPen(ring, 1.6));
        p.setBrush(kPanel);
        p.drawEllipse(QRectF(1.5, 1.5, 15, 15));
        if (dot) {
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawEllipse(QRectF(5, 5, 8, 8));
        }
    };
    Save("common/radio_normal.png", 18, 18, [&](QPainter& p) { radio(p, kFrameHot, false); });
    Save("common/radio_hot.png", 18, 18, [&](QPainter& p) { radio(p, kTextDim, false); });
    Save("common/radio_selected.png", 18, 18, [&](QPainter& p) { radio(p, kAccent, true); });

    // When ticked, frame is ignored: the box is filled with accent and the tick is stroked in the
    // background colour. Unticked boxes are outline only.
    auto check = [](QPainter& p, const QColor& frame, bool ticked) {
        if (ticked) {
            RoundBox(p, QRectF(1, 1, 16, 16), 4, kAccent);
            p.setPen(QPen(kBackground, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(5, 9.5);
            tick.lineTo(8, 12.5);
            tick.lineTo(13.5, 6);
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(frame, 1.6));
            p.setBrush(kPanel);
            p.drawRoundedRect(QRectF(1.5, 1.5, 15, 15), 4, 4);
        }
    };
    Save("common/check_normal.png", 18, 18, [&](QPainter& p) { check(p, kFrameHot, false); });
    Save("common/check_hot.png", 18, 18, [&](QPainter& p) { check(p, kTextDim, false); });
    Save("common/check_checked.png", 18, 18, [&](QPainter& p) { check(p, kAccent, true); });
}

void Fields() {
    // The chevron sits in the right corner part, so it keeps its size.
    auto combo = [](QPainter& p, const QColor& frame, const QColor& arrow) {
        RoundBox(p, QRectF(0, 0, 64, 30), 6, kPanel, frame);
        Chevron(p, 64 - 15, 15, arrow);
    };
    Save("common/combo_normal.png", 64, 30, [&](QPainter& p) { combo(p, kFrame, kTextDim); });
    Save("common/combo_hot.png", 64, 30, [&](QPainter& p) { combo(p, kFrameHot, kText); });
    Save("common/combo_pushed.png", 64, 30, [&](QPainter& p) { combo(p, kAccent, kAccent); });

    // Edit fields use a fill darker than kPanel, so text areas sit below the surrounding panel.
    Save("common/edit_normal.png", 32, 30, [](QPainter& p) {
        RoundBox(p, QRectF(0, 0, 32, 30), 6, QColor(0x10, 0x12, 0x16), kFrame);
    });
    Save("common/edit_hot.png", 32, 30, [](QPainter& p) {
        RoundBox(p, QRectF(0, 0, 32, 30), 6, QColor(0x10, 0x12, 0x16), kFrameHot);
    });
    Save("common/edit_focused.png", 32, 30, [](QPainter& p) {
        RoundBox(p, QRectF(0, 0, 32, 30), 6, QColor(0x10, 0x12, 0x16), kAccent);
    });
    Save("common/panel.png", 24, 24,
         [](QPainter& p) { RoundBox(p, QRectF(0, 0, 24, 24), 6, kPanel); });
}

void Bars() {
    // A 6-wide thumb with a 1-pixel margin on each side of the 8-wide image. Radius 3, half its
    // width, gives rounded ends.
    Save("common/scroll_thumb.png", 8, 24,
         [](QPainter& p) { RoundBox(p, QRectF(1, 0, 6, 24), 3, QColor(0x3a, 0x3f, 0x48)); });
    Save("common/scroll_thumb_hot.png", 8, 24,
         [](QPainter& p) { RoundBox(p, QRectF(1, 0, 6, 24), 3, kAccent); });
    Save("common/progress_bk.png", 16, 8,
         [](QPainter& p) { RoundBox(p, QRectF(0, 0, 16, 8), 4, kRaised); });
    Save("common/progress_fore.png", 16, 8,
         [](QPainter& p) { RoundBox(p, QRectF(0, 0, 16, 8), 4, kAccent); });
    // A 16-pixel disc with an 8-pixel hole in the background colour, leaving a ring 4 pixels
    // thick.
    auto thumb = [](QPainter& p, const QColor& ring) {
        p.setPen(Qt::NoPen);
        p.setBrush(ring);
        p.drawEllipse(QRectF(0, 0, 16, 16));
        p.setBrush(kBackground);
        p.drawEllipse(QRectF(4, 4, 8, 8));
    };
    // These two go to the Control folder, not common.
    Save("Control/SliderBar1_Thumb.png", 16, 16, [&](QPainter& p) { thumb(p, kAccent); });
    Save("Control/SliderBar2_Thumb.png", 16, 16, [&](QPainter& p) { thumb(p, kTextDim); });
    Save("common/slider_thumb_hot.png", 16, 16, [&](QPainter& p) { thumb(p, kAccentHot); });
}

void WindowButtons() {
    struct State {
        const char* name;
        QColor fill;
        QColor mark;
    };
    // With an invalid fill (the normal state) only the mark is painted on transparency. isClose
    // picks the cross; otherwise the kind name picks the mark, and an unlisted kind gets only the
    // fill.
    auto draw = [](const QString& kind, const State& s, bool isClose) {
        Save(QString("common/%1_%2.png").arg(kind, s.name), 32, 28, [&](QPainter& p) {
            if (s.fill.isValid()) {
                RoundBox(p, QRectF(0, 0, 32, 28), 6, s.fill);
            }
            p.setPen(QPen(s.mark, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            if (isClose) {
                p.drawLine(QPointF(11, 9), QPointF(21, 19));
                p.drawLine(QPointF(21, 9), QPointF(11, 19));
            } else if (kind == "min") {
                p.drawLine(QPointF(11, 14), QPointF(21, 14));
            } else if (kind == "max") {
                p.drawRoundedRect(QRectF(11, 9, 10, 10), 1.5, 1.5);
            } else if (kind == "restore") {
                p.drawRoundedRect(QRectF(11, 11, 8, 8), 1.5, 1.5);
                p.drawLine(QPointF(13, 9), QPointF(21, 9));
                p.drawLine(QPointF(21, 9), QPointF(21, 17));
            } else if (kind == "set") {
                // The set mark is two circles around 16,14 with radii 3 and 6.5.
                p.drawEllipse(QPointF(16, 14), 3.0, 3.0);
                p.drawEllipse(QPointF(16, 14), 6.5, 6.5);
            } else if (kind == "skin") {
                // A shirt: the skin the window wears.
                QPainterPath shirt;
                shirt.moveTo(13.5, 7.5);
                shirt.lineTo(9, 10);
                shirt.lineTo(10.5, 13.5);
                shirt.lineTo(12, 12.8);
                shirt.lineTo(12, 20.5);
                shirt.lineTo(20, 20.5);
                shirt.lineTo(20, 12.8);
                shirt.lineTo(21.5, 13.5);
                shirt.lineTo(23, 10);
                shirt.lineTo(18.5, 7.5);
                shirt.quadTo(16, 10, 13.5, 7.5);
                // The pen is reset with RoundJoin so the shirt's corners are rounded, not mitred.
                p.setPen(QPen(s.mark, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(shirt);
            }
        });
    };
    // Five kinds in three states each give 15 images; close adds three more below.
    for (const char* kind : {"min", "max", "restore", "set", "skin"}) {
        draw(kind, {"normal", QColor(), kTextDim}, false);
        draw(kind, {"hot", kRaised, kText}, false);
        draw(kind, {"pushed", kPanel, kAccent}, false);
    }
    draw("close", {"normal", QColor(), kTextDim}, true);
    draw("close", {"hot", kClose, kText}, true);
    // darker(130) divides brightness by 1.3, so the pushed close is a dimmer red than hover.
    draw("close", {"pushed", kClose.darker(130), kText}, true);
}

// The palette dialog's colour swatches are filled with their colour by the
// control; these frames lie over it: a soft ring on hover, the accent ring of
// the chosen one, and the look of a collected slot that holds no colour yet.
void Swatches() {
    // A 2-pixel outer ring plus an optional inner ring. swatch_ring's inner ring in the background
    // colour separates the accent ring from the colour the control paints underneath.
    auto ring = [](QPainter& p, const QColor& outer, const QColor& inner) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(outer, 2));
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
        if (inner.isValid()) {
            p.setPen(QPen(inner, 2));
            p.drawRoundedRect(QRectF(3, 3, 26, 26), 5, 5);
        }
    };
    Save("common/swatch_hot.png", 32, 32,
         [&](QPainter& p) { ring(p, QColor(0xe8, 0xe8, 0xe8, 150), QColor()); });
    Save("common/swatch_ring.png", 32, 32, [&](QPainter& p) { ring(p, kAccent, kBackground); });
    // Empty slot: raised fill, dashed frame and a plus sign 10 pixels long each way, all in the
    // given frame colour.
    auto empty = [](QPainter& p, const QColor& frame) {
        p.setPen(Qt::NoPen);
        p.setBrush(kRaised);
        p.drawRoundedRect(QRectF(0, 0, 32, 32), 8, 8);
        QPen dashed(frame, 1.2, Qt::DashLine);
        p.setPen(dashed);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 7, 7);
        p.setPen(QPen(frame, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 11), QPointF(16, 21));
        p.drawLine(QPointF(11, 16), QPointF(21, 16));
    };
    Save("common/slot_empty.png", 32, 32, [&](QPainter& p) { empty(p, kFrameHot); });
    Save("common/slot_empty_selected.png", 32, 32, [&](QPainter& p) { empty(p, kAccent); });
}

void Pictures() {
    // Shown behind a colour preview when the seven-colour cycle is on.
    Save("common/base1.png", 48, 48, [](QPainter& p) {
        // The wheel centres on 24,24 and starts at 90 degrees, the top. Stops fall at i/7: i = 3
        // puts green at 0.4286. Red again at 1.0 closes the circle without a seam.
        QConicalGradient wheel(24, 24, 90);
        const QColor colours[] = {Qt::red,  QColor(255, 128, 0), Qt::yellow, Qt::green, Qt::cyan,
                                  Qt::blue, QColor(160, 0, 255)};
        for (int i = 0; i < 7; ++i) {
            wheel.setColorAt(i / 7.0, colours[i]);
        }
        wheel.setColorAt(1.0, colours[0]);
        p.setPen(Qt::NoPen);
        p.setBrush(wheel);
        p.drawRoundedRect(QRectF(0, 0, 48, 48), 6, 6);
    });
    // AppIcon already has the draw signature, so it is passed to Save as it is.
    Save("common/app_icon.png", 64, 64, AppIcon);
    Swatches();
}

// The main window's backgrounds: the default one and those the skin palette
// offers, calm dark surfaces with one soft glow, at the window's size.
void Backgrounds() {
    struct Background {
        const char* file;
        QColor top;
        QColor bottom;
        QColor glow;
        QPointF glowAt;  // in parts of the width and height
    };
    const Background backgrounds[] = {
        {"common/background.png",
         QColor(0x17, 0x19, 0x1f),
         QColor(0x12, 0x14, 0x18),
         QColor(0x18, 0xc8, 0xff, 10),
         {0.85, 0.1}},
        {"backgrounds/bg_1.png",
         QColor(0x14, 0x1e, 0x30),
         QColor(0x0b, 0x0f, 0x18),
         QColor(0x3a, 0x7b, 0xff, 34),
         {0.8, 0.15}},
        {"backgrounds/bg_2.png",
         QColor(0x24, 0x26, 0x2c),
         QColor(0x11, 0x12, 0x15),
         QColor(0xff, 0xff, 0xff, 12),
         {0.2, 0.1}},
        {"backgrounds/bg_3.png",
         QColor(0x0e, 0x24, 0x29),
         QColor(0x0a, 0x10, 0x13),
         QColor(0x18, 0xc8, 0xc0, 30),
         {0.15, 0.85}},
        {"backgrounds/bg_4.png",
         QColor(0x24, 0x17, 0x2a),
         QColor(0x10, 0x0e, 0x15),
         QColor(0xc0, 0x5a, 0xff, 28),
         {0.85, 0.8}},
        {"backgrounds/bg_5.png",
         QColor(0x2a, 0x1c, 0x17),
         QColor(0x12, 0x0f, 0x0e),
         QColor(0xff, 0x8a, 0x3a, 26),
         {0.5, 0.0}},
        {"backgrounds/bg_6.png",
         QColor(0x18, 0x24, 0x1a),
         QColor(0x0d, 0x12, 0x0e),
         QColor(0x5a, 0xff, 0x8a, 22),
         {0.1, 0.2}},
    };
    // Every background is drawn at 1000 x 640.
    const int w = 1000;
    const int h = 640;
    for (const Background& b : backgrounds) {
        Save(b.file, w, h, [&](QPainter& p) {
            QLinearGradient fall(0, 0, 0, h);
            fall.setColorAt(0, b.top);
            fall.setColorAt(1, b.bottom);
            p.fillRect(QRect(0, 0, w, h), fall);
            // The glow's centre is glowAt scaled to pixels, with a radius of 600. For the default,
            // (0.85, 0.1) gives 850,64. It fades to the same colour at zero alpha, and past the
            // radius the gradient pads with that transparent stop.
            QRadialGradient glow(b.glowAt.x() * w, b.glowAt.y() * h, w * 0.6);
            glow.setColorAt(0, b.glow);
            glow.setColorAt(1, QColor(b.glow.red(), b.glow.green(), b.glow.blue(), 0));
            p.fillRect(QRect(0, 0, w, h), glow);
        });
    }
    // The frame a background's thumbnail shows under the pointer.
    Save("backgrounds/thumb_hot.png", 24, 24, [](QPainter& p) {
        p.setPen(QPen(kAccent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1, 1, 22, 22), 6, 6);
    });
}

// The program icon on a 64 x 64 grid: a cyan "Z" on a rounded panel. The
// desktop's SVG icon below draws the same shapes.
void AppIcon(QPainter& p) {
    // The rounded panel: RoundBox's half-pixel inset gives the same 63-wide rect at 0.5 with
    // radius 14 as the SVG.
    RoundBox(p, QRectF(0, 0, 64, 64), 14, kPanel);
    // A 7-pixel stroke with square caps and mitre joins keeps the Z's ends and corners sharp, as
    // the SVG's linecap and linejoin do.
    p.setPen(QPen(kAccent, 7, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    QPainterPath z;
    z.moveTo(18, 18);
    z.lineTo(46, 18);
    z.lineTo(18, 46);
    z.lineTo(46, 46);
    p.setBrush(Qt::NoBrush);
    p.drawPath(z);
}

// Written to disk byte for byte. Its shapes must stay in step with AppIcon.
const char kAppIconSvg[] =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
    "viewBox=\"0 0 64 64\">\n"
    "  <rect x=\"0.5\" y=\"0.5\" width=\"63\" height=\"63\" rx=\"14\" fill=\"#1e2128\"/>\n"
    "  <path d=\"M18 18H46L18 46H46\" fill=\"none\" stroke=\"#18c8ff\" stroke-width=\"7\" "
    "stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n"
    "</svg>\n";

// The icon in the desktop's hicolor theme: the SVG and PNGs of the usual
// sizes, under <folder>/hicolor/<size>/apps/zentor-keyboard.*.
void DesktopIcons(const QString& folder) {
    const QString name = "/apps/zentor-keyboard";
    QString svg = folder + "/hicolor/scalable" + name + ".svg";
    QDir().mkpath(QFileInfo(svg).absolutePath());
    QFile file(svg);
    // A failed open or write is reported and not counted. The PNG sizes below are still tried.
    if (!file.open(QIODevice::WriteOnly) || file.write(kAppIconSvg) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg));
    } else {
        ++g_written;
    }
    // Save always writes under g_root, so it is pointed at the icon folder for these PNGs and
    // restored afterwards. main then still prints the skin folder.
    const QString skinRoot = g_root;
    g_root = folder;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        // "%1x%1" repeats the size, so 16 gives hicolor/16x16/apps/zentor-keyboard.png.
        Save(QString("hicolor/%1x%1").arg(size) + name + ".png", size, size, [size](QPainter& p) {
            // Scales the 64 grid to the image: 16 gives 0.25, so the Z's 7-pixel stroke becomes
            // 1.75.
            p.scale(size / 64.0, size / 64.0);
            AppIcon(p);
        });
    }
    g_root = skinRoot;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // One required folder and one optional one. Anything else exits 2.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: zentor-skingen <skin folder> [<desktop icon folder>]\n");
        return 2;
    }
    g_root = QString::fromLocal8Bit(argv[1]);
    // Each step writes its own files into g_root and adds to g_written, so the count printed last
    // covers all of them.
    Buttons();
    Tabs();
    Marks();
    Fields();
    Bars();
    WindowButtons();
    Pictures();
    Backgrounds();
    if (argc == 3) {
        DesktopIcons(QString::fromLocal8Bit(argv[2]));
    }
    // The count includes the desktop icons, but the folder printed is only the skin folder.
    std::printf("%d images written to %s\n", g_written, qPrintable(g_root));
    return 0;
}
