// What Qt draws itself takes the program's look: a control's tooltip is a
// dark panel with light text, and the file dialogs are Qt's own dialog in
// the program's dark palette, not the desktop's light one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "UiTestSupport.h"
#include "uilib/FileDialog.h"
#include "uilib/ProgramLook.h"
#include "uilib/UiTestDriver.h"
#include "uilib/WindowImplBase.h"

namespace {

using namespace DuiLib;

const QColor kPanel(0x1e, 0x21, 0x28);
const QColor kText(0xe8, 0xe8, 0xe8);

class TipWnd : public WindowImplBase {
public:
    std::string GetWindowClassName() const override { return "TipWnd"; }
    std::string GetSkinFile() override {
        return R"(<Window size="300,200"><VerticalLayout>
                    <Button name="tipped" height="40" tooltip="A tip of some length"/>
                  </VerticalLayout></Window>)";
    }
};

QWidget* ShownTip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

TEST(ProgramLookTest, ATooltipIsADarkPanelWithLightText) {
    uitest::EnsureApp();
    uilib::ApplyProgramLook(*qApp);
    TipWnd wnd;
    ASSERT_TRUE(wnd.Create({}, "Tip", WS_VISIBLE, 0));
    CUiTestDriver driver(wnd.GetPaintManager());
    ASSERT_TRUE(driver.MoveTo("tipped"));
    // Taken as soon as it shows: the offscreen platform has no pointer to
    // keep it up.
    QWidget* tip = ShownTip();
    ASSERT_NE(tip, nullptr) << "no tooltip shown";
    EXPECT_EQ(tip->palette().color(QPalette::ToolTipText), kText);
    const QImage image = tip->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QColor inside = image.pixelColor(image.width() - 3, image.height() / 2);
    EXPECT_EQ(inside, kPanel) << "the tip's background";
    wnd.Close(0);
}

TEST(ProgramLookTest, TheFileDialogIsQtsOwnInTheProgramsPalette) {
    uitest::EnsureApp();
    uilib::ApplyProgramLook(*qApp);
    bool seen = false;
    bool ownDialog = false;
    QColor window;
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            return;
        }
        seen = true;
        ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
        window = dialog->palette().color(QPalette::Window);
        dialog->reject();
    });
    std::string path;
    EXPECT_FALSE(CFileDialog::Open("Macro Files(*.mac)", path));
    ASSERT_TRUE(seen) << "no dialog opened";
    EXPECT_TRUE(ownDialog);
    EXPECT_EQ(window, QColor(0x15, 0x17, 0x1c));
}

}  // namespace
