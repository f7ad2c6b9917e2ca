/*
 * A panel that edits each gun's recoil pattern, a user file of bullets reached through GunFile.
 * Bind must run first: it finds the child controls by name and copies the default pattern for any
 * gun whose file is missing or set aside. Selecting a gun or bullet fills the controls from the
 * file. StoreBullet writes the typed values back and shows the bullet again, and ShowChart plots
 * the running sum of every bullet's move. Controls that are not found stay null, and each use
 * checks for that.
 */
#include "macro/ShootControlUI.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "devices/MouseRecoil.h"
#include "profile/JsonFile.h"
#include "profile/UserFile.h"
#include "ui/ChartViewUI.h"
#include "uilib/OptionUI.h"
#include "uilib/PaintManagerUI.h"
#include "uilib/TabLayoutUI.h"

namespace macro {
namespace {

// Label texts for the direction checks; RelabelX and RelabelY choose one by the check state.
constexpr char kLeftText[] = "mouse_move_to_left_text";
constexpr char kRightText[] = "mouse_move_to_right_text";
constexpr char kUpText[] = "mouse_move_to_up_text";
constexpr char kDownText[] = "mouse_move_to_down_text";

// The leading decimal digits after an optional sign, held within int; a text
// without digits is 0.
int TypedNumber(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
        // The value is held at INT32_MAX while scanning, so "99999999999" gives 2147483647 and
        // "-12ab" gives -12; a negative value stays within int.
        value = std::min<long long>(value * 10 + (text[at] - '0'), INT32_MAX);
    }
    return static_cast<int>(negative ? -value : value);
}

void Select(DuiLib::COptionUI* option, bool selected) {
    if (option != nullptr) {
        option->Selected(selected, false);
    }
}

void SetTextOf(DuiLib::CControlUI* control, const std::string& text) {
    if (control != nullptr) {
        control->SetText(text);
    }
}

}  // namespace

void* CShootControlUI::GetInterface(const std::string& name) {
    if (name == "ShootControl") {
        return this;
    }
    return CHorizontalLayoutUI::GetInterface(name);
}

DuiLib::CControlUI* CShootControlUI::Child(const std::string& name) {
    // Without a paint manager this is null, so a Bind before the panel is attached leaves every
    // control null.
    return m_pManager != nullptr ? m_pManager->FindSubControlByName(this, name) : nullptr;
}

void CShootControlUI::Bind() {
    for (int g = 0; g < kGuns; ++g) {
        // Options are found by index suffix, shoot_gun_op_0 up to one less than kGuns.
        m_gunOptions[g] =
            dynamic_cast<DuiLib::COptionUI*>(Child("shoot_gun_op_" + std::to_string(g)));
    }
    for (int b = 0; b < kBulletsPerGun; ++b) {
        m_bulletOptions[b] =
            dynamic_cast<DuiLib::COptionUI*>(Child("bullet_op_" + std::to_string(b)));
    }
    m_pictures = dynamic_cast<DuiLib::CTabLayoutUI*>(Child("shoot_image_display_switch"));
    m_index = Child("bullet_select_index");
    m_xCheck = dynamic_cast<DuiLib::COptionUI*>(Child("bullet_x_check"));
    m_yCheck = dynamic_cast<DuiLib::COptionUI*>(Child("bullet_y_check"));
    m_xEdit = Child("bullet_x_eidt");
    m_yEdit = Child("bullet_y_eidt");
    m_delayEdit = Child("bullet_delay_eidt");
    m_chart = dynamic_cast<DuiLib::CChartViewUI*>(Child("shoot_pattern_chart"));
    for (int g = 0; g < kGuns; ++g) {
        // A missing file gets the default, and so does one that is no
        // pattern once it is set aside (kept and told); one that reads keeps
        // what the user gave it, one that cannot be read now is left alone.
        const profile::UserFileState state =
            profile::ReadUserFile(GunFile(g), devices::kRecoilPatternKind).state;
        // kRead files keep the user's pattern, and kUnreadable files are left alone rather than
        // overwritten.
        if (state == profile::UserFileState::kMissing ||
            state == profile::UserFileState::kSetAside) {
            RestoreDefault(g);
        }
    }
}

void CShootControlUI::SelectGun(int gun) {
    for (DuiLib::COptionUI* option : m_gunOptions) {
        Select(option, false);
    }
    // An out-of-range gun is clamped, so -1 gives 0. The options are cleared first, so only one
    // stays selected, and the picture page follows the same index.
    m_gun = std::clamp(gun, 0, kGuns - 1);
    Select(m_gunOptions[static_cast<size_t>(m_gun)], true);
    if (m_pictures != nullptr) {
        m_pictures->SelectItem(m_gun, false);
    }
}

void CShootControlUI::SelectBullet(int bullet) {
    for (DuiLib::COptionUI* option : m_bulletOptions) {
        Select(option, false);
    }
    m_bullet = std::clamp(bullet, 0, kBulletsPerGun - 1);
    Select(m_bulletOptions[static_cast<size_t>(m_bullet)], true);
    // The index shown to the user is one-based, so bullet 0 reads "1".
    SetTextOf(m_index, std::to_string(m_bullet + 1));
    ShowBullet(m_gun, m_bullet);
}

void CShootControlUI::ShowBullet(int gun, int bullet) {
    gun = std::clamp(gun, 0, kGuns - 1);
    bullet = std::clamp(bullet, 0, kBulletsPerGun - 1);
    // The file is read on every call, so the controls show what is on disk, not what was typed
    // before.
    const Json::Value document =
        profile::ReadUserFile(GunFile(gun), devices::kRecoilPatternKind).value;
    const Bullet b = ReadBullet(document, bullet);
    Select(m_xCheck, b.left);
    Select(m_yCheck, b.up);
    // Labels are set after the checks change, so they follow the new states.
    RelabelX();
    RelabelY();
    SetTextOf(m_xEdit, std::to_string(b.x));
    SetTextOf(m_yEdit, std::to_string(b.y));
    SetTextOf(m_delayEdit, std::to_string(b.pause));
    ShowChart(document, bullet);
}

Bullet CShootControlUI::TypedBullet() const {
    Bullet b;
    b.x = m_xEdit != nullptr ? TypedNumber(m_xEdit->GetText()) : 0;
    b.y = m_yEdit != nullptr ? TypedNumber(m_yEdit->GetText()) : 0;
    b.pause = m_delayEdit != nullptr ? TypedNumber(m_delayEdit->GetText()) : 0;
    b.left = m_xCheck != nullptr && m_xCheck->IsSelected();
    b.up = m_yCheck != nullptr && m_yCheck->IsSelected();
    return b;
}

bool CShootControlUI::StoreBullet() {
    const int bullet = std::clamp(m_bullet, 0, kBulletsPerGun - 1);
    profile::UserFileRead read = profile::ReadUserFile(GunFile(m_gun), devices::kRecoilPatternKind);
    // When the file may not be written, the typed values are discarded by showing the stored
    // bullet again, and false is returned.
    if (!profile::MayWrite(read.state)) {
        ShowBullet(m_gun, bullet);
        return false;
    }
    Json::Value& document = read.value;
    // Only this bullet changes in the document just read, so the other bullets keep what the file
    // holds.
    macro::StoreBullet(document, bullet, TypedBullet());
    const bool written = profile::TryWriteJsonFile(document, GunFile(m_gun));
    // The bullet is shown again even after a failed write, so the controls match the file.
    ShowBullet(m_gun, bullet);
    return written;
}

void CShootControlUI::RelabelX() {
    if (m_xCheck != nullptr) {
        m_xCheck->SetText(m_xCheck->IsSelected() ? kLeftText : kRightText);
    }
}

void CShootControlUI::RelabelY() {
    if (m_yCheck != nullptr) {
        m_yCheck->SetText(m_yCheck->IsSelected() ? kUpText : kDownText);
    }
}

void CShootControlUI::RestoreDefault(int gun) {
    CopyPattern(PatternPath(m_defaultFolder, gun), GunFile(gun));
}

PatternCopy CShootControlUI::ResetGun() {
    const PatternCopy result = CopyPattern(PatternPath(m_defaultFolder, m_gun), GunFile(m_gun));
    // Reselecting the current bullet reloads the controls from the file just copied.
    SelectBullet(m_bullet);
    return result;
}

PatternCopy CShootControlUI::ImportGun(const std::filesystem::path& path) {
    const PatternCopy result = CopyPattern(path, GunFile(m_gun));
    SelectBullet(m_bullet);
    return result;
}

PatternCopy CShootControlUI::ExportGun(const std::filesystem::path& path) const {
    // No redisplay, because exporting leaves the gun's file unchanged.
    return CopyPattern(GunFile(m_gun), path);
}

// The path the moves of the gun's thirty bullets add up to, one point after
// each bullet; left and up are negative, as on the screen.
void CShootControlUI::ShowChart(const Json::Value& document, int bullet) {
    if (m_chart == nullptr) {
        return;
    }
    std::vector<DuiLib::UiPoint> points;
    DuiLib::UiPoint at;
    for (int b = 0; b < kBulletsPerGun; ++b) {
        // Each bullet passes through Clamp before it is summed. A bullet of x 3 with left set,
        // then one of x 2 without it, gives x -3, then -1.
        const Bullet moves = Clamp(ReadBullet(document, b));
        at.x += moves.left ? -moves.x : moves.x;
        at.y += moves.up ? -moves.y : moves.y;
        points.push_back(at);
    }
    m_chart->SetLinePoints(std::move(points), bullet);
}

}  // namespace macro
