#include "app/FileNoticeTeller.h"

#include <set>
#include <vector>

#include "app/MainWndMessages.h"
#include "ui/MsgWnd.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiApplication.h"

namespace app {
namespace {

constexpr char kSetAsideText[] = "file_set_aside_text";
constexpr char kNotSavedText[] = "file_not_saved_text";

// The text of key with each "%s" replaced by the next of the values.
std::string Filled(const std::string& key, std::initializer_list<std::string> values) {
    std::string text = DuiLib::CResourceManager::GetInstance().Translate(key);
    std::size_t from = 0;
    for (const std::string& value : values) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos) {
            break;
        }
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

}  // namespace

CFileNoticeTeller::~CFileNoticeTeller() {
    Stop();
}

void CFileNoticeTeller::Start(const DuiLib::HWND& window) {
    DuiLib::HWND target = window;
    m_started = true;
    platform::SetFileNoticeListener(
        [target] { DuiLib::PostMessage(target, kMsgFileNotice, 0, 0); });
}

void CFileNoticeTeller::Stop() {
    if (m_started) {
        m_started = false;
        platform::SetFileNoticeListener({});
    }
}

std::string CFileNoticeTeller::TextOf(const platform::FileNotice& notice) {
    if (notice.kind == platform::FileNotice::Kind::kSetAside) {
        return Filled(kSetAsideText,
                      {notice.file.string(), notice.reason, notice.keptAs.filename().string()});
    }
    return Filled(kNotSavedText, {notice.file.string(), notice.reason});
}

// One box at a time: notices that come while a box is open are taken when it
// closes, and a file already told in this round is not told again. Once the
// program is asked to end, no further box is opened.
void CFileNoticeTeller::ShowPending() {
    if (m_showing) {
        return;
    }
    m_showing = true;
    const unsigned quits = uilib::CUiApplication::QuitRequests();
    std::set<std::string> told;
    for (std::vector<platform::FileNotice> notices = platform::TakeFileNotices();
         !notices.empty() && m_started; notices = platform::TakeFileNotices()) {
        for (const platform::FileNotice& notice : notices) {
            const std::string key =
                std::to_string(static_cast<int>(notice.kind)) + notice.file.string();
            if (!m_started || uilib::CUiApplication::QuitRequests() != quits ||
                !told.insert(key).second) {
                continue;
            }
            ui::ShowMessage(m_pm.GetPaintWindow(), {}, TextOf(notice), m_pm.GetDPI(), false,
                            ui::kMsgConfirmOnly);
        }
    }
    m_showing = false;
}

}  // namespace app
