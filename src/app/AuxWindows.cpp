/*
 * Keeps a pointer to each auxiliary window only while it exists, so Is*Open, ApplyLanguage and
 * CloseAll reach just the open ones. About and settings are objects local to OpenAbout and
 * OpenSettings: their pointers are set before the modal loop and cleared after it returns. The
 * skin frame's pointer is cleared by the frame's own close callback, and the palette's by its
 * opener. Background changes go through m_skinObserver, with this object registered as a receiver,
 * so every published choice comes back through OnSkinChanged and is worn on the main window's
 * "root" control.
 */
#include "app/AuxWindows.h"

#include "app/MainWndMessages.h"
#include "app/RegisteredMessages.h"
#include "app/UpdateEntries.h"
#include "platform/Paths.h"
#include "platform/SystemLocale.h"
#include "platform/Trace.h"
#include "ui/AboutWnd.h"
#include "ui/MsgWnd.h"
#include "ui/SetWnd.h"
#include "ui/SkinFrame.h"
#include "uilib/FileDialog.h"
#include "uilib/RenderEngine.h"
#include "update/UpdateListPanel.h"
#include "update/UpdateTimeFile.h"

namespace app {
namespace {

constexpr int kSettingsWidth = 630;
constexpr int kSettingsHeight = 610;
// The settings window's place below the settings button: this far from the
// main window's right edge and top (unscaled).
constexpr int kSettingsRightGap = 30;
constexpr int kSettingsTopGap = 60;
constexpr char kImageFilter[] = "Images (*.png *.jpg *.jpeg *.bmp);;All files (*)";
constexpr char kUnreadableImageKey[] = "skin_image_unreadable";

}  // namespace

CAuxWindows::CAuxWindows(DuiLib::CWindowWnd& mainWnd, const SessionRegistry& sessions)
    : m_main(mainWnd),
      m_sessions(sessions),
      m_language(ui::CLanguageSwitch::ProgramListFile()),
      m_skinFile(ui::SkinChoiceFile()) {
    // Registered here and removed in the destructor, so published skin choices reach OnSkinChanged
    // for this object's whole life.
    m_skinObserver.AddReceiver(this);
}

CAuxWindows::~CAuxWindows() {
    // The palette refers to this object's observer; it goes first.
    if (m_skinFrame != nullptr) {
        m_skinFrame->CloseNow();
    }
    m_skinObserver.RemoveReceiver(this);
}

int CAuxWindows::StartLanguage() const {
    return m_language.StartIndex(platform::SystemLanguageName());
}

bool CAuxWindows::ApplyLanguage(int index, bool store) {
    // Any other outcome of Apply returns false without redrawing anything.
    if (m_language.Apply(index, store) != ui::CLanguageSwitch::Result::kApplied) {
        return false;
    }
    m_main.GetPaintManager().Redraw();
    // The casts give the braced list one pointer type; windows that are not open are null and
    // skipped.
    for (DuiLib::CWindowWnd* open : {static_cast<DuiLib::CWindowWnd*>(m_settings),
                                     static_cast<DuiLib::CWindowWnd*>(m_about), m_palette}) {
        if (open != nullptr) {
            open->SendMessage(ui::kMsgLanguageChanged, 0, 0);
        }
    }
    return true;
}

void CAuxWindows::OpenAbout(const std::string& versionText) {
    if (m_about != nullptr) {
        return;
    }
    ui::CAboutWnd about(versionText);
    // Points at the local object only while ShowModal runs and is cleared right after, so CloseAll
    // never sees it dangling.
    m_about = &about;
    // Shown by the modal loop once centred over the main window, so that it
    // never flashes in the screen's corner first.
    about.Create(m_main.GetHWND(), "  ", DuiLib::WS_POPUP, DuiLib::WS_EX_TOOLWINDOW, 0, 0, 800,
                 572);
    about.CenterWindow();
    about.ShowModal();
    m_about = nullptr;
}

void CAuxWindows::OpenSettings(bool centred) {
    if (m_settings != nullptr) {
        return;
    }
    // The nothing-to-update callback captures the main window's handle by value and posts to it,
    // so it never touches this object.
    const DuiLib::CPaintManagerUI& mainPm = m_main.GetPaintManager();
    // The panel outlives the window, which stops its work as it goes.
    update::CUpdateListPanel updates(
        UpdateEntries(m_sessions), update::ServiceFromEnvironment(), update::UpdateTimeFile(),
        [main = m_main.GetHWND()] { DuiLib::PostMessage(main, kMsgNothingToUpdate); });
    ui::CSetWnd settings(m_main.GetHWND(), m_language.Entries(), m_language.CurrentIndex());
    settings.SetUpdateSide(&updates);
    m_settings = &settings;
    // When Create fails nothing is shown, but m_settings is still cleared below.
    if (settings.Create(m_main.GetHWND(), kAppTitle, DuiLib::WS_POPUP, DuiLib::WS_EX_TOOLWINDOW)) {
        settings.SetDpi(mainPm.GetDPI());
        settings.SetWindowPos(0, 0, kSettingsWidth, kSettingsHeight);
        // A hidden main window gives no place to anchor to, so the window is centred.
        if (centred || !m_main.IsWindowVisible()) {
            settings.CenterWindow();
        } else {
            // At a scale of one, with the main window's right edge at 1000 and top at 100, the
            // window goes to x 340, y 160: its right edge sits 30 left of the main window's.
            const DuiLib::UiRect main = m_main.GetWindowRect();
            settings.MoveTo(main.right - mainPm.ScaleValue(kSettingsWidth + kSettingsRightGap),
                            main.top + mainPm.ScaleValue(kSettingsTopGap));
        }
        settings.ShowModal();
    }
    m_settings = nullptr;
}

void CAuxWindows::OpenSkinFrame() {
    DuiLib::CPaintManagerUI& mainPm = m_main.GetPaintManager();
    DuiLib::CControlUI* anchor = mainPm.FindControl("skinbtn");
    if (m_skinFrame != nullptr || anchor == nullptr) {
        return;
    }
    const DuiLib::UiRect window = m_main.GetWindowRect();
    const DuiLib::UiRect& button = anchor->GetPos();
    // The frame's corner goes to the skin button's bottom-right, offset from the main window's
    // top-left; the callback clears the pointer when the frame goes away.
    m_skinFrame =
        ui::CSkinFrame::Open(m_main.GetHWND(), window.left + mainPm.ScaleValue(button.right),
                             window.top + mainPm.ScaleValue(button.bottom), mainPm.GetDPI(),
                             m_skinObserver, m_skinFile, [this] { m_skinFrame = nullptr; });
}

void CAuxWindows::CloseAll() {
    // Closing a modal window ends its loop; OpenAbout and OpenSettings then clear their own
    // pointers. The palette's pointer is left to its opener.
    if (m_about != nullptr) {
        m_about->Close(DuiLib::IDCANCEL);
    }
    if (m_settings != nullptr) {
        m_settings->Close(DuiLib::IDCANCEL);
    }
    if (m_skinFrame != nullptr) {
        m_skinFrame->CloseNow();
    }
    if (m_palette != nullptr) {
        m_palette->Close(DuiLib::IDCANCEL);
    }
}

void CAuxWindows::RestoreSkin() {
    std::optional<ui::SkinChoice> stored = ui::ReadStoredSkin(m_skinFile);
    // With no stored choice the layout's own background stays.
    if (!stored) {
        return;
    }
    if (!WearImage(stored->image)) {
        platform::TraceF("background %s cannot be read; the window keeps its own",
                         stored->image.c_str());
    }
}

void CAuxWindows::ChooseSkinImage() {
    std::string path;
    if (!DuiLib::CFileDialog::Open(kImageFilter, path)) {
        return;
    }
    // Checked before anything is published or stored, so an unreadable file changes neither the
    // background nor the saved choice.
    if (ui::ImageDescriptionOf(path).empty() || DuiLib::CRenderEngine::GetImage(path) == nullptr) {
        platform::TraceF("background %s is not a readable image; the background stays",
                         path.c_str());
        ui::ShowMessage(m_main.GetHWND(), {}, kUnreadableImageKey,
                        m_main.GetPaintManager().GetDPI(), true, ui::kMsgConfirmOnly);
        return;
    }
    // Published as an image choice; this object hears it through OnSkinChanged and wears it. It is
    // stored only afterwards, and a failed store is only traced.
    m_skinObserver.Publish({false, 0, path});
    if (!ui::StoreSkinImage(m_skinFile, true, path)) {
        platform::TraceF("%s: the background choice was not kept", m_skinFile.string().c_str());
    }
}

void CAuxWindows::OnSkinChanged(const ui::SkinChoice& choice) {
    if (choice.isColour) {
        if (DuiLib::CControlUI* root = m_main.GetPaintManager().FindControl("root")) {
            // The image is cleared so that the colour is not hidden behind it.
            root->SetBkImage({});
            root->SetBkColor(choice.colour);
        }
        return;
    }
    if (!WearImage(choice.image)) {
        platform::TraceF("background %s cannot be read", choice.image.c_str());
    }
}

// The image as the root's background, without a colour behind it; false (and
// the background as it was) when the image cannot be read.
bool CAuxWindows::WearImage(const std::string& image) {
    DuiLib::CControlUI* root = m_main.GetPaintManager().FindControl("root");
    const std::string description = ui::ImageDescriptionOf(image);
    if (root == nullptr || description.empty() ||
        DuiLib::CRenderEngine::GetImage(image) == nullptr) {
        return false;
    }
    root->SetBkColor(0);
    root->SetBkImage(description);
    return true;
}

}  // namespace app
