#include "PageLayouts.h"

#include <QRegularExpression>

namespace devicepics {
namespace {

struct Writer {
    QString text;
    void Line(int indent, const QString& line) { text += QString(indent, ' ') + line + "\n"; }
};

const char* kCard = "bkcolor=\"#FF1E2128\" borderround=\"6,6\" inset=\"14,12,14,12\"";
const char* kTitle = "font=\"1\" height=\"20\"";
const char* kSecondary = "textcolor=\"#FF9AA0A8\"";

// The profile selector, which carries the row of function tabs (it shows
// those of its device kind), and the line under it.
void ProfileSelector(Writer& x, int indent) {
    x.Line(indent, "<Include source=\"XML/CustomControlXML/DeviceProfile.xml\"/>");
    x.Line(indent, "<Control height=\"1\" padding=\"0,8,0,0\" bkcolor=\"#FF2A2E37\"/>");
}

// One of a row of options, as segments of a switch.
QString Segment(const QString& name, const char* text, const char* group, int width) {
    return QString(
               "<Option name=\"%1\" text=\"%2\" width=\"%3\" height=\"28\" group=\"%4\" "
               "font=\"2\"/>")
        .arg(name, text)
        .arg(width)
        .arg(group);
}

void PollingCard(Writer& x, int indent) {
    x.Line(indent, QString("<VerticalLayout width=\"250\" %1 childpadding=\"8\">").arg(kCard));
    x.Line(indent + 2, QString("<Label text=\"polling_rate_title\" %1/>").arg(kTitle));
    x.Line(indent + 2, "<HorizontalLayout height=\"28\" childpadding=\"2\">");
    const char* rates[] = {"polling_rate_125", "polling_rate_250", "polling_rate_500",
                           "polling_rate_1000"};
    for (int i = 0; i < 4; ++i) {
        x.Line(indent + 4, Segment(QString("polling_rate_option_%1").arg(i), rates[i],
                                   "keyboard_polling_rate", 54));
    }
    x.Line(indent + 2, "</HorizontalLayout>");
    x.Line(indent + 2, QString("<Text text=\"polling_rate_hint\" height=\"36\" wordbreak=\"true\" "
                               "font=\"2\"/>"));
    x.Line(indent + 2, "<Control/>");
    x.Line(indent + 2,
           "<Button name=\"default_btn\" text=\"system_default_text\" width=\"150\" "
           "height=\"30\" font=\"2\"/>");
    x.Line(indent, "</VerticalLayout>");
}

void KeysCard(Writer& x, int indent) {
    x.Line(indent, QString("<VerticalLayout width=\"230\" %1 childpadding=\"4\">").arg(kCard));
    x.Line(indent + 2, QString("<Label text=\"key_options_title\" %1/>").arg(kTitle));
    x.Line(indent + 2, "<CheckBox name=\"winlockflag_option\" text=\"winlock_text\" font=\"2\"/>");
    x.Line(indent + 2, "<CheckBox name=\"wflag_option\" text=\"wlock_text\" font=\"2\"/>");
    x.Line(indent + 2, "<CheckBox name=\"6flag_option\" text=\"six_key_text\" font=\"2\"/>");
    x.Line(indent, "</VerticalLayout>");
}

// The key repeat is the desktop's: the note beside the title says whether
// the program can set it.
void RepeatCard(Writer& x, int indent) {
    x.Line(indent, QString("<VerticalLayout %1 childpadding=\"8\">").arg(kCard));
    x.Line(indent + 2, "<HorizontalLayout height=\"20\">");
    x.Line(indent + 4, QString("<Label text=\"repeat_title\" width=\"110\" %1/>").arg(kTitle));
    x.Line(indent + 4, QString("<Label name=\"repeat_desktop_note\" align=\"right\" font=\"2\" "
                               "%1/>")
                           .arg(kSecondary));
    x.Line(indent + 2, "</HorizontalLayout>");
    x.Line(indent + 2, "<HorizontalLayout height=\"20\" childpadding=\"10\">");
    x.Line(
        indent + 4,
        QString("<Label text=\"repeat_rate_text\" width=\"96\" font=\"2\" %1/>").arg(kSecondary));
    x.Line(indent + 4, "<Slider name=\"repeat_rate_slider\" min=\"0\" max=\"31\" value=\"0\"/>");
    x.Line(indent + 2, "</HorizontalLayout>");
    x.Line(indent + 2, QString("<Label name=\"repeat_delay_time_label1\" height=\"18\" font=\"2\" "
                               "%1/>")
                           .arg(kSecondary));
    x.Line(indent + 2, "<HorizontalLayout height=\"28\" childpadding=\"2\">");
    const char* delays[] = {"repeat_delay_250", "repeat_delay_500", "repeat_delay_750",
                            "repeat_delay_1000"};
    for (int i = 0; i < 4; ++i) {
        x.Line(indent + 4, Segment(QString("repeat_delay_check_%1").arg(i), delays[i],
                                   "keyboard_repeat_delay", 66));
    }
    x.Line(indent + 2, "</HorizontalLayout>");
    x.Line(indent + 2, "<HorizontalLayout height=\"30\" childpadding=\"8\">");
    x.Line(indent + 4, "<RichEdit name=\"repeat_input_richedit\" font=\"2\"/>");
    x.Line(indent + 4,
           "<Button name=\"reset_repeat_btn\" text=\"repeat_reset_text\" width=\"96\" "
           "font=\"2\"/>");
    x.Line(indent + 2, "</HorizontalLayout>");
    x.Line(indent, "</VerticalLayout>");
}

// One DPI stage: its enable check, then (disabled with the stage) the check
// that makes it the current stage, its slider, its DPI and its colour.
void DpiStageRow(Writer& x, int indent, int i) {
    x.Line(indent, "<HorizontalLayout height=\"30\" childpadding=\"10\">");
    x.Line(indent + 2, QString("<CheckBox name=\"DPI_enable_check_%1\" width=\"22\" height=\"30\" "
                               "tooltip=\"dpi_enable_tip\"/>")
                           .arg(i));
    x.Line(indent + 2,
           QString("<HorizontalLayout name=\"DPI_layout_%1\" childpadding=\"10\">").arg(i));
    x.Line(indent + 4, QString("<Option name=\"DPI_select_check_%1\" text=\"dpi_stage_%2\" "
                               "width=\"72\" height=\"26\" padding=\"0,2,0,0\" font=\"2\" "
                               "disabledtextcolor=\"#FF5C626B\" group=\"dpi_current_stage\" "
                               "tooltip=\"dpi_select_tip\"/>")
                           .arg(i)
                           .arg(i + 1));
    x.Line(indent + 4, QString("<Slider name=\"DPI_slider_%1\" min=\"0\" max=\"100\" value=\"0\" "
                               "thumbimage=\"Control/SliderBar2_Thumb.png\" thumbsize=\"16,16\"/>")
                           .arg(i));
    x.Line(indent + 4, QString("<Edit name=\"DPI_edit_%1\" width=\"72\" height=\"26\" "
                               "padding=\"0,2,0,0\" font=\"2\" disabledtextcolor=\"#FF5C626B\" "
                               "numberonly=\"true\" maxchar=\"6\" tooltip=\"dpi_edit_tip\"/>")
                           .arg(i));
    x.Line(indent + 4, QString("<Button name=\"DPI_color_option_%1\" width=\"26\" height=\"26\" "
                               "padding=\"0,2,0,0\" borderround=\"6,6\" bkcolor=\"#FF18C8FF\" "
                               "normalimage=\"\" hotimage=\"\" pushedimage=\"\" "
                               "tooltip=\"dpi_colour_tip\"/>")
                           .arg(i));
    x.Line(indent + 2, "</HorizontalLayout>");
    x.Line(indent, "</HorizontalLayout>");
}

void DpiCard(Writer& x, int indent) {
    x.Line(indent, QString("<VerticalLayout %1 height=\"232\" childpadding=\"6\">").arg(kCard));
    x.Line(indent + 2, "<HorizontalLayout height=\"20\">");
    x.Line(indent + 4, QString("<Label text=\"dpi_title\" width=\"200\" %1/>").arg(kTitle));
    x.Line(indent + 4, QString("<Label name=\"dpi_hint_label\" text=\"dpi_hint\" align=\"right\" "
                               "font=\"2\" %1/>")
                           .arg(kSecondary));
    x.Line(indent + 2, "</HorizontalLayout>");
    for (int i = 0; i < 5; ++i) {
        DpiStageRow(x, indent + 2, i);
    }
    x.Line(indent, "</VerticalLayout>");
}

void ReportRateCard(Writer& x, int indent) {
    x.Line(indent, QString("<VerticalLayout %1 height=\"84\" childpadding=\"8\">").arg(kCard));
    x.Line(indent + 2, QString("<Label text=\"report_rate_title\" %1/>").arg(kTitle));
    x.Line(indent + 2, "<HorizontalLayout height=\"28\" childpadding=\"2\">");
    const char* rates[] = {"polling_rate_125", "polling_rate_250", "polling_rate_500",
                           "polling_rate_1000", "polling_rate_2000"};
    for (int i = 0; i < 5; ++i) {
        x.Line(indent + 4, Segment(QString("polling_rate_option_%1").arg(i), rates[i],
                                   "mouse_report_rate", 76));
    }
    x.Line(indent + 2, "</HorizontalLayout>");
    x.Line(indent, "</VerticalLayout>");
}

// A labelled slider of the pointer card.
void PointerSlider(Writer& x, int indent, const char* name, const char* text, int max) {
    x.Line(indent, "<HorizontalLayout height=\"22\" childpadding=\"10\">");
    x.Line(indent + 2,
           QString("<Label text=\"%1\" width=\"150\" font=\"2\" %2/>").arg(text, kSecondary));
    x.Line(indent + 2,
           QString("<Slider name=\"%1\" min=\"1\" max=\"%2\" value=\"1\"/>").arg(name).arg(max));
    x.Line(indent, "</HorizontalLayout>");
}

// The pointer settings of the desktop, with a note on which of them the
// program can set there.
void PointerCard(Writer& x, int indent) {
    x.Line(indent, QString("<VerticalLayout %1 childpadding=\"10\">").arg(kCard));
    x.Line(indent + 2, QString("<Label text=\"pointer_title\" %1/>").arg(kTitle));
    PointerSlider(x, indent + 2, "pointer_speed_slider", "pointer_speed_text", 20);
    x.Line(indent + 2,
           "<CheckBox name=\"pointer_precision_check\" text=\"pointer_precision_text\" "
           "height=\"24\" font=\"2\"/>");
    PointerSlider(x, indent + 2, "scroll_speed_slider", "scroll_speed_text", 100);
    x.Line(indent + 2,
           "<CheckBox name=\"scrolls_page_check\" text=\"scrolls_page_text\" "
           "height=\"24\" font=\"2\"/>");
    PointerSlider(x, indent + 2, "double_click_slider", "double_click_text", 900);
    x.Line(indent + 2, QString("<Text name=\"pointer_desktop_note\" height=\"36\" "
                               "wordbreak=\"true\" font=\"2\" %1/>")
                           .arg(kSecondary));
    x.Line(indent, "</VerticalLayout>");
}

// The mouse's pointer panel: the DPI stages and the report rate.
void MousePointerPanel(Writer& x, int indent) {
    x.Line(indent, "<VerticalLayout name=\"cursor_panel\" childpadding=\"10\">");
    DpiCard(x, indent + 2);
    ReportRateCard(x, indent + 2);
    x.Line(indent, "</VerticalLayout>");
}

// The keyboard's system panel: its polling rate, key options and the key
// repeat; the mouse's: the desktop's pointer settings.
void SystemPanel(Writer& x, int indent, PageKind kind) {
    if (kind == PageKind::kMouse) {
        x.Line(indent, "<VerticalLayout name=\"system_panel\">");
        PointerCard(x, indent + 2);
        x.Line(indent, "</VerticalLayout>");
        return;
    }
    if (kind != PageKind::kKeyboard) {
        x.Line(indent, "<VerticalLayout name=\"system_panel\"/>");
        return;
    }
    x.Line(indent, "<HorizontalLayout name=\"system_panel\" childpadding=\"16\">");
    PollingCard(x, indent + 2);
    KeysCard(x, indent + 2);
    RepeatCard(x, indent + 2);
    x.Line(indent, "</HorizontalLayout>");
}

// Function panels by code: key function panels (lighting, keys or audio,
// voice effects or the mouse's recoil patterns; the keyboard's keys panel
// holds the key assignment editor)
// in page 0, macros (the keyboard's holds the macro editor) or surround in 1, pointer in 2, system
// in 3.
void Panels(Writer& x, int indent, PageKind kind) {
    x.Line(indent, "<TabLayout name=\"device_function_switch\" padding=\"0,12,0,0\">");
    x.Line(indent + 2, "<TabLayout name=\"device_key_function_switch\">");
    // Every page's lighting editor, built from its own layout; the mouse's
    // and the mouse pad's pictures stand beside their panels, so their
    // editors are in two columns.
    const bool narrow =
        kind == PageKind::kMouse || kind == PageKind::kMousePad || kind == PageKind::kHeadset;
    x.Line(indent + 4, "<VerticalLayout name=\"light_panel\">");
    x.Line(indent + 6, narrow ? "<LightSetControlNarrowUI/>" : "<LightSetControlUI/>");
    x.Line(indent + 4, "</VerticalLayout>");
    const bool keys = kind == PageKind::kKeyboard || kind == PageKind::kMouse;
    if (keys) {
        // The key assignment editor, built from its own layout.
        x.Line(indent + 4, "<VerticalLayout name=\"keyset_panel\">");
        x.Line(indent + 6, "<KeySetControlUI/>");
        x.Line(indent + 4, "</VerticalLayout>");
    } else if (kind == PageKind::kHeadset) {
        // The headset's equaliser and microphone editor, built from its own layout.
        x.Line(indent + 4, "<VerticalLayout name=\"keyset_panel\">");
        x.Line(indent + 6, "<Voice6533SetControlUI/>");
        x.Line(indent + 4, "</VerticalLayout>");
    } else {
        x.Line(indent + 4, "<VerticalLayout name=\"keyset_panel\"/>");
    }
    if (kind == PageKind::kMouse) {
        // The mouse's recoil pattern editor, built from its own layout.
        x.Line(indent + 4, "<VerticalLayout name=\"magic_panel\">");
        x.Line(indent + 6, "<ShootKeySetControlUI/>");
        x.Line(indent + 4, "</VerticalLayout>");
    } else if (kind == PageKind::kHeadset) {
        // The headset's voice effect editor, built from its own layout.
        x.Line(indent + 4, "<VerticalLayout name=\"magic_panel\">");
        x.Line(indent + 6, "<MagicSetControlUI/>");
        x.Line(indent + 4, "</VerticalLayout>");
    } else {
        x.Line(indent + 4, "<VerticalLayout name=\"magic_panel\"/>");
    }
    x.Line(indent + 2, "</TabLayout>");
    if (keys) {
        // The macro editor, built from its own layout: in columns on the
        // keyboard's wide, low panel, in two rows on the mouse's narrow one.
        x.Line(indent + 2, "<VerticalLayout name=\"macro_panel\">");
        x.Line(indent + 4,
               kind == PageKind::kMouse ? "<MacroSetControlNarrowUI/>" : "<MacroSetControlUI/>");
        x.Line(indent + 2, "</VerticalLayout>");
    } else if (kind == PageKind::kHeadset) {
        // The headset's 7.1 surround, built from its own layout.
        x.Line(indent + 2, "<VerticalLayout name=\"macro_panel\">");
        x.Line(indent + 4, "<VirtualSetControlUI/>");
        x.Line(indent + 2, "</VerticalLayout>");
    } else {
        x.Line(indent + 2, "<VerticalLayout name=\"macro_panel\"/>");
    }
    if (kind == PageKind::kMouse) {
        MousePointerPanel(x, indent + 2);
    } else {
        x.Line(indent + 2, "<VerticalLayout name=\"cursor_panel\"/>");
    }
    SystemPanel(x, indent + 2, kind);
    x.Line(indent, "</TabLayout>");
}

}  // namespace

QString PageLayout(PageKind kind, const char* pageClass, const char* pageName,
                   const QString& picture) {
    Writer x;
    // No background of its own: the main window's, chosen in the skin
    // palette, shows behind the page.
    x.Line(0, QString("<%1 name=\"%2\">").arg(pageClass, pageName));
    if (kind == PageKind::kKeyboard) {
        x.Line(2, "<VerticalLayout inset=\"52,14,52,12\">");
        x.Line(4, "<HorizontalLayout height=\"266\">");
        x.Line(6, "<Control/>");
        x.text += picture;
        x.Line(6, "<Control/>");
        x.Line(4, "</HorizontalLayout>");
        x.Line(4, "<VerticalLayout padding=\"0,12,0,0\">");
        ProfileSelector(x, 6);
        Panels(x, 6, kind);
        x.Line(4, "</VerticalLayout>");
        x.Line(2, "</VerticalLayout>");
    } else if (kind == PageKind::kMouse) {
        // The mouse's picture and panels share its setting layout, in which
        // the page finds the picture; the selector floats above both.
        x.Line(2, "<HorizontalLayout name=\"mouse_device_seting_layout\">");
        x.text += QString(picture).replace(
            QRegularExpression("^", QRegularExpression::MultilineOption), "  ");
        x.Line(4, "<VerticalLayout inset=\"32,60,32,16\">");
        Panels(x, 6, kind);
        x.Line(4, "</VerticalLayout>");
        x.Line(2, "</HorizontalLayout>");
        x.Line(2, "<VerticalLayout float=\"true\" pos=\"32,16,968,59\">");
        ProfileSelector(x, 4);
        x.Line(2, "</VerticalLayout>");
    } else {
        // The selector spans the page above the picture and the panels; it
        // floats, so that the picture stays a direct child of the page.
        x.text += picture;
        x.Line(2, "<VerticalLayout inset=\"32,60,32,16\">");
        Panels(x, 4, kind);
        x.Line(2, "</VerticalLayout>");
        x.Line(2, "<VerticalLayout float=\"true\" pos=\"32,16,968,59\">");
        ProfileSelector(x, 4);
        x.Line(2, "</VerticalLayout>");
    }
    x.Line(0, QString("</%1>").arg(pageClass));
    return x.text;
}

}  // namespace devicepics
