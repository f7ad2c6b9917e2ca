/*
 * Builds the skin's page for the device kind off screen, finds its device picture and the light
 * button of each LED, and paints that picture once per chosen frame into one tall PNG. LayoutOf
 * picks the layout, Callback supplies the program's own controls while the builder parses it,
 * FindPicture and LightButtons locate the targets, and ChooseFrames spreads the rows evenly over
 * the frames. For each row the buttons take that frame's colours before the paint manager paints
 * the picture's area.
 */
#include "PictureStrip.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>

#include "device/DeviceTables.h"
#include "pages/NumberedName.h"
#include "pages/PageClasses.h"
#include "pages/PageTypes.h"
#include "platform/Paths.h"
#include "ui/RegisterCustomControls.h"
#include "uilib/ContainerUI.h"
#include "uilib/DialogBuilder.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"

namespace lightdump {
namespace {

// The client size the page is laid out at; the picture's position, and so the strip's size, come
// from this layout.
constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 640;
constexpr int kCaptionWidth = 150;
// Rows drawn when no strip count is given, or every frame when there are fewer.
constexpr int kDefaultStripFrames = 8;

class Callback : public DuiLib::IDialogBuilderCallback {
public:
    // Page controls are tried first, so a name both factories know becomes the page control.
    DuiLib::CControlUI* CreateControl(const std::string& name) override {
        if (DuiLib::CControlUI* page = pages::CreatePageControl(name)) {
            return page;
        }
        return ui::CreateCustomControl(name);
    }
};

// Relies on the page table being indexed like the kind table: the kind's position in one picks the
// layout in the other. Null for a kind not in the table.
const char* LayoutOf(int kind) {
    const auto& kinds = device::DeviceKindTable();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].kind == kind) {
            return device::DevicePageTable()[i].pageLayout;
        }
    }
    return nullptr;
}

// Depth-first in child order: the first container of class SelectPanel is the picture; a control
// that is not a container ends its branch.
DuiLib::CContainerUI* FindPicture(DuiLib::CControlUI* control) {
    if (control == nullptr) {
        return nullptr;
    }
    auto* container = dynamic_cast<DuiLib::CContainerUI*>(control);
    if (container == nullptr) {
        return nullptr;
    }
    if (container->GetClass() == "SelectPanel") {
        return container;
    }
    for (int i = 0; i < container->GetCount(); ++i) {
        if (DuiLib::CContainerUI* found = FindPicture(container->GetItemAt(i))) {
            return found;
        }
    }
    return nullptr;
}

// The picture's light buttons by LED: a button named or given the user data
// "light_" N lights LED N.
std::vector<pages::IKeyLightButton*> LightButtons(DuiLib::CContainerUI& picture, int leds) {
    // Only direct children are looked at. Slots stay null for LEDs no button claims, numbers
    // outside 0 to leds - 1 are ignored, and when two buttons claim one LED the later one wins.
    std::vector<pages::IKeyLightButton*> lights(static_cast<std::size_t>(leds), nullptr);
    for (int i = 0; i < picture.GetCount(); ++i) {
        DuiLib::CControlUI* child = picture.GetItemAt(i);
        auto* light = dynamic_cast<pages::IKeyLightButton*>(child);
        for (const std::string& name : {child->GetUserData(), child->GetName()}) {
            std::string prefix;
            int index = -1;
            if (light != nullptr && pages::SplitNumberedName(name, prefix, index) &&
                prefix == "light_" && index >= 0 && index < leds) {
                lights[static_cast<std::size_t>(index)] = light;
            }
        }
    }
    return lights;
}

// Example: 96 frames and a strip of 6 give k * 95 / 5, frames 0, 19, 38, 57, 76 and 95; with no
// count and 20 frames, 8 rows give 0, 2, 5, 8, 10, 13, 16 and 19.
std::vector<std::size_t> ChooseFrames(const DumpOptions& options, std::size_t count) {
    std::size_t shown = options.stripFrames > 0 ? static_cast<std::size_t>(options.stripFrames)
                                                : std::min<std::size_t>(count, kDefaultStripFrames);
    // A count above the number of frames is cut to it, so the step is at least one and no frame
    // repeats.
    shown = std::min(shown, count);
    std::vector<std::size_t> chosen;
    for (std::size_t k = 0; k < shown; ++k) {
        // A single row takes frame 0, which also keeps the division away from zero.
        chosen.push_back(shown == 1 ? 0 : k * (count - 1) / (shown - 1));
    }
    return chosen;
}

}  // namespace

bool DrawPictureStrip(const DumpOptions& options, const std::vector<DumpedFrame>& frames,
                      std::string* error) {
    const char* layout = LayoutOf(options.kind);
    const std::string skin =
        options.skinFolder.empty() ? platform::SkinFolder().string() : options.skinFolder;
    // Set before res.xml is loaded so the resources come from this skin.
    DuiLib::CPaintManagerUI::SetResourcePath(skin);
    DuiLib::CResourceManager::GetInstance().LoadResource("res.xml");
    DuiLib::CPaintManagerUI pm;
    pm.Init(nullptr, "lightdump");
    Callback callback;
    DuiLib::CDialogBuilder builder;
    DuiLib::CControlUI* root =
        layout != nullptr ? builder.Create(layout, {}, &callback, &pm) : nullptr;
    if (root == nullptr) {
        *error = std::string("no page layout for the kind in ") + skin;
        return false;
    }
    pm.AttachDialog(root);
    // The size is fixed before UpdateLayout so the picture's position below is computed.
    pm.SetClientSize(kPageWidth, kPageHeight);
    pm.UpdateLayout();
    DuiLib::CContainerUI* picture = FindPicture(root);
    if (picture == nullptr || frames.empty()) {
        *error = "the page layout has no picture";
        return false;
    }
    // The LED count comes from the first frame; every chosen frame is indexed up to it.
    const int leds = static_cast<int>(frames.front().leds.size());
    const std::vector<pages::IKeyLightButton*> lights = LightButtons(*picture, leds);
    const DuiLib::UiRect area = picture->GetPos();
    const double scale = options.scale;
    // The picture's size times the scale, truncated: a 600 by 300 area at scale 1.5 gives 900 by
    // 450 rows.
    const int width = static_cast<int>(area.Width() * scale);
    const int height = static_cast<int>(area.Height() * scale);
    const std::vector<std::size_t> chosen = ChooseFrames(options, frames.size());
    QImage strip(kCaptionWidth + width, height * static_cast<int>(chosen.size()),
                 QImage::Format_ARGB32_Premultiplied);
    strip.fill(QColor(0x15, 0x17, 0x1C));
    QPainter painter(&strip);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        const DumpedFrame& frame = frames[chosen[k]];
        for (int i = 0; i < leds; ++i) {
            if (lights[static_cast<std::size_t>(i)] != nullptr) {
                const pages::LedColor c = frame.leds[static_cast<std::size_t>(i)];
                lights[static_cast<std::size_t>(i)]->SetKeyLight(c.Rgb(), c.A, true);
            }
        }
        // Move to the row's origin, scale, then shift back by the area's top-left so that corner
        // lands on the origin; the clip, in layout coordinates, keeps the rest of the page out of
        // the row.
        painter.save();
        painter.translate(kCaptionWidth, static_cast<double>(height) * static_cast<double>(k));
        painter.scale(scale, scale);
        painter.translate(-area.left, -area.top);
        painter.setClipRect(area.left, area.top, area.Width(), area.Height());
        pm.Paint(&painter, area);
        // Restored before the caption so the text is drawn unscaled in strip pixels.
        painter.restore();
        painter.setPen(QColor(0xE8, 0xE8, 0xE8));
        painter.drawText(QRect(8, height * static_cast<int>(k), kCaptionWidth - 16, height),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         QString("frame %1\n%2 ms").arg(frame.number).arg(frame.timeMs));
    }
    // Ended before the image is saved so all drawing has reached it.
    painter.end();
    if (!strip.save(QString::fromStdString(options.pngFile), "PNG")) {
        *error = "cannot write " + options.pngFile;
        return false;
    }
    return true;
}

}  // namespace lightdump
