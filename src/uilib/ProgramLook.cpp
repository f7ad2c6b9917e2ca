/*
 * Builds one palette from the skin colours and installs it, with the Fusion style and a tooltip
 * style sheet, on the whole application through ApplyProgramLook. ProgramPalette is only used
 * there, so the colours take effect on every widget that has not been given a palette of its own.
 */
#include "uilib/ProgramLook.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyleFactory>

namespace uilib {
namespace {

// The colours of the program's skin.
const QColor kBackground(0x15, 0x17, 0x1c);
const QColor kPanel(0x1e, 0x21, 0x28);
const QColor kRaised(0x2a, 0x2e, 0x37);
const QColor kText(0xe8, 0xe8, 0xe8);
const QColor kSecondary(0x9a, 0xa0, 0xa8);
const QColor kDisabled(0x5c, 0x62, 0x6b);
const QColor kAccent(0x18, 0xc8, 0xff);

QPalette ProgramPalette() {
    QPalette p;
    p.setColor(QPalette::Window, kBackground);
    p.setColor(QPalette::WindowText, kText);
    p.setColor(QPalette::Base, kPanel);
    p.setColor(QPalette::AlternateBase, kRaised);
    p.setColor(QPalette::Text, kText);
    p.setColor(QPalette::PlaceholderText, kSecondary);
    p.setColor(QPalette::Button, kPanel);
    p.setColor(QPalette::ButtonText, kText);
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Highlight, kAccent);
    p.setColor(QPalette::HighlightedText, kBackground);
    p.setColor(QPalette::Link, kAccent);
    p.setColor(QPalette::ToolTipBase, kPanel);
    p.setColor(QPalette::ToolTipText, kText);
    p.setColor(QPalette::Light, kRaised);
    p.setColor(QPalette::Midlight, kRaised);
    p.setColor(QPalette::Mid, kPanel);
    p.setColor(QPalette::Dark, kBackground);
    p.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group sets a role in every colour group, so only these three text roles
    // differ when disabled; every other role looks the same in all states.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, kDisabled);
    }
    return p;
}

// Tooltips take their look from this sheet: its colours repeat kText, kPanel and kRaised, so a
// change to one of those must be made here too.
constexpr char kStyleSheet[] =
    "QToolTip { color: #e8e8e8; background-color: #1e2128; border: 1px solid #2a2e37;"
    " border-radius: 6px; padding: 4px 8px; }";

}  // namespace

void ApplyProgramLook(QApplication& app) {
    // When the Fusion style cannot be made, the platform style stays and only the palette and the
    // sheet apply.
    if (QStyle* fusion = QStyleFactory::create("Fusion")) {
        QApplication::setStyle(fusion);
    }
    QApplication::setPalette(ProgramPalette());
    app.setStyleSheet(kStyleSheet);
}

}  // namespace uilib
