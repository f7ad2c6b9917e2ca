/*
 * Runs the recoil pattern editor of the selected mouse page. Clicks, option changes and edits that
 * lose focus are routed to handlers, and each handler looks up its target again through Current;
 * nothing happens while the selected page is not a mouse page or lacks the editor. Imports,
 * exports, resets and edits report failures through message boxes chosen by language keys, and
 * saving hands the mouse's pattern write to the outcome teller.
 */
#include "app/RecoilActions.h"

#include "app/NotifyRouter.h"
#include "app/OutcomeTeller.h"
#include "app/SelectorStrip.h"
#include "macro/ShootControlUI.h"
#include "pages/VexmoorMouseDevice.h"
#include "ui/MsgWnd.h"
#include "uilib/FileDialog.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"

namespace app {
namespace {

// Filter of the open and save dialogs for pattern files.
constexpr char kShootFilter[] = "Shoot Files(*.shoot)";
// Language keys of the message boxes that Tell shows.
constexpr char kImportInvalidText[] = "shoot_import_invalid_text";
constexpr char kWriteFailedText[] = "shoot_write_failed_text";
constexpr char kDefaultMissingText[] = "shoot_default_missing_text";
constexpr char kExportFailedText[] = "shoot_export_failed_text";

}  // namespace

CRecoilActions::CRecoilActions(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip,
                               COutcomeTeller& teller, std::function<int()> dpi)
    : m_pm(pm), m_strip(strip), m_teller(teller), m_dpi(std::move(dpi)) {}

void CRecoilActions::RegisterRoutes(CNotifyRouter& notify, CMessageRouter&) {
    using Match = CNotifyRouter::Match;
    notify.AddAll("click", Match::kName,
                  {"shootdate_save_btn", "shootdate_reset_btn", "shootdate_import_btn",
                   "shootdate_export_btn", "bullet_selected_prev", "bullet_selected_next"},
                  "OnRecoilButton", this, &CRecoilActions::OnRecoilButton);
    // Matched by prefix; OnRecoilOption reads the prefix and the index that follows it.
    notify.AddAll("selectchanged", Match::kPrefix, {"shoot_gun_op_", "bullet_op_"},
                  "OnRecoilOption", this, &CRecoilActions::OnRecoilOption);
    notify.AddAll("selectchanged", Match::kName, {"bullet_x_check", "bullet_y_check"},
                  "OnRecoilOption", this, &CRecoilActions::OnRecoilOption);
    // Each of these edits, on losing focus, stores the bullet being shown.
    notify.AddAll("killfocus", Match::kName,
                  {"bullet_x_eidt", "bullet_y_eidt", "bullet_delay_eidt"}, "OnRecoilEditDone", this,
                  &CRecoilActions::OnRecoilEditDone);
}

CRecoilActions::Target CRecoilActions::Current() const {
    // The cast and the kind check must both pass; any other case yields an empty Target, whose
    // null editor makes every handler return.
    auto* page = dynamic_cast<pages::CVexmoorMouseDevice*>(m_strip.SelectedPage());
    if (page == nullptr || page->GetDeviceKind() != pages::kDeviceMouse) {
        return {};
    }
    auto* editor =
        dynamic_cast<macro::CShootControlUI*>(m_pm.FindSubControlByName(page, "ShootControlItem"));
    return editor != nullptr ? Target{page, editor} : Target{};
}

void CRecoilActions::Tell(const std::string& key) {
    // 96 is used when no DPI function was given.
    ui::ShowMessage(m_pm.GetPaintWindow(), {}, key, m_dpi ? m_dpi() : 96, true,
                    ui::kMsgConfirmOnly);
}

void CRecoilActions::OnRecoilButton(TNotifyUI&, const ControlName& name) {
    const Target t = Current();
    if (t.editor == nullptr) {
        return;
    }
    const std::string& n = name.full;
    if (n == "bullet_selected_prev") {
        t.editor->PreviousBullet();
    } else if (n == "bullet_selected_next") {
        t.editor->NextBullet();
    } else if (n == "shootdate_reset_btn") {
        // Copy outcomes map to messages: "not a pattern" means the default is missing, "not
        // written" means a write failure, and "copied" needs no message.
        switch (t.editor->ResetGun()) {
            case macro::PatternCopy::kNotAPattern:
                Tell(kDefaultMissingText);
                break;
            case macro::PatternCopy::kNotWritten:
                Tell(kWriteFailedText);
                break;
            case macro::PatternCopy::kCopied:
                break;
        }
    } else if (n == "shootdate_import_btn") {
        Import(*t.editor);
    } else if (n == "shootdate_export_btn") {
        Export(*t.editor);
    } else if (n == "shootdate_save_btn") {
        // The write's outcome is left to the teller.
        m_teller.FollowWrite(*t.page, t.page->Mouse().WriteRecoilPatterns());
    }
}

void CRecoilActions::Import(macro::CShootControlUI& editor) {
    std::string path;
    // A cancelled dialog or an empty path does nothing.
    if (!DuiLib::CFileDialog::Open(kShootFilter, path) || path.empty()) {
        return;
    }
    switch (editor.ImportGun(path)) {
        case macro::PatternCopy::kNotAPattern:
            Tell(kImportInvalidText);
            break;
        case macro::PatternCopy::kNotWritten:
            Tell(kWriteFailedText);
            break;
        case macro::PatternCopy::kCopied:
            break;
    }
}

void CRecoilActions::Export(macro::CShootControlUI& editor) {
    std::string path;
    // The dialog suggests the current gun's file name.
    const std::string name = editor.GunFile(editor.CurrentGun()).filename().string();
    if (!DuiLib::CFileDialog::Save(kShootFilter, name, path) || path.empty()) {
        return;
    }
    // Any outcome other than copied is reported as a failed export.
    if (editor.ExportGun(path) != macro::PatternCopy::kCopied) {
        Tell(kExportFailedText);
    }
}

// An option of a group raises "selectchanged" for the one chosen and for the
// one it replaced; only the chosen one moves the editor. The direction checks
// are relabelled either way.
void CRecoilActions::OnRecoilOption(TNotifyUI& msg, const ControlName& name) {
    const Target t = Current();
    if (t.editor == nullptr) {
        return;
    }
    if (name.full == "bullet_x_check") {
        t.editor->RelabelX();
        return;
    }
    if (name.full == "bullet_y_check") {
        t.editor->RelabelY();
        return;
    }
    // A sender that is not a COptionUI is not filtered out here.
    auto* option = dynamic_cast<DuiLib::COptionUI*>(msg.pSender);
    if (option != nullptr && !option->IsSelected()) {
        return;
    }
    if (name.prefix == "shoot_gun_op_") {
        t.editor->SelectGun(name.index);
        // The bullet is shown again for the newly selected gun.
        t.editor->ShowBullet(t.editor->CurrentGun(), t.editor->CurrentBullet());
    } else if (name.prefix == "bullet_op_") {
        t.editor->SelectBullet(name.index);
    }
}

void CRecoilActions::OnRecoilEditDone(TNotifyUI&, const ControlName&) {
    const Target t = Current();
    // A false return from StoreBullet shows the write-failure message.
    if (t.editor != nullptr && !t.editor->StoreBullet()) {
        Tell(kWriteFailedText);
    }
}

}  // namespace app
