// CShootControlUI: the recoil pattern editor of the mouse page
// ("ShootControlItem", layout skin/XML/CustomControlXML/ShootControl.xml).
// Four guns of thirty bullets; for the chosen bullet of the chosen gun it
// shows the horizontal and vertical move with their directions and the
// pause after the bullet, and beside them the whole gun's path as a chart.
// Every show reads the gun's pattern file and every store writes it
// (ShootPattern.h). The editor handles no clicks; the main window's
// CRecoilActions calls it. A layout without one of its controls gives an
// editor without that control, never a crash.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "macro/ShootPattern.h"
#include "pages/PageEditors.h"
#include "uilib/HorizontalLayoutUI.h"

namespace DuiLib {
class CChartViewUI;
class CEditUI;
class COptionUI;
class CTabLayoutUI;
}  // namespace DuiLib

namespace macro {

class CShootControlUI : public DuiLib::CHorizontalLayoutUI, public pages::IPageShootEditor {
public:
    std::string GetClass() const override { return "ShootControl"; }
    void* GetInterface(const std::string& name) override;

    // pages::IPageShootEditor
    void SetUserFolder(const std::filesystem::path& folder) override { m_userFolder = folder; }
    void SetDefaultFolder(const std::filesystem::path& folder) override {
        m_defaultFolder = folder;
    }
    void Bind() override;
    // Chooses the gun (held at 0..3) and its picture; shows nothing by itself.
    void SelectGun(int gun) override;
    // Chooses the bullet (held at 0..29) and shows it.
    void SelectBullet(int bullet) override;

    void PreviousBullet() { SelectBullet(m_bullet - 1); }
    void NextBullet() { SelectBullet(m_bullet + 1); }
    // The bullet as its gun's file holds it, in the controls and the chart.
    void ShowBullet(int gun, int bullet);
    // The controls' values into the current bullet of the current gun's
    // file, then shown again as stored (distances 0..255, pause 0..65535);
    // false when the file could not be written.
    bool StoreBullet();
    // A direction check box's text follows its selection; nothing is written.
    void RelabelX();
    void RelabelY();

    // The default pattern over the current gun's, then the bullet shown.
    PatternCopy ResetGun();
    // A pattern file over the current gun's; one that is no pattern changes
    // nothing.
    PatternCopy ImportGun(const std::filesystem::path& path);
    // The current gun's pattern into the file.
    PatternCopy ExportGun(const std::filesystem::path& path) const;

    int CurrentGun() const { return m_gun; }
    int CurrentBullet() const { return m_bullet; }
    std::filesystem::path GunFile(int gun) const { return PatternPath(m_userFolder, gun); }

private:
    DuiLib::CControlUI* Child(const std::string& name);
    void RestoreDefault(int gun);
    void ShowChart(const Json::Value& document, int bullet);
    Bullet TypedBullet() const;

    std::filesystem::path m_userFolder;
    std::filesystem::path m_defaultFolder;
    int m_gun = 0;
    int m_bullet = -1;
    std::array<DuiLib::COptionUI*, kGuns> m_gunOptions{};
    std::array<DuiLib::COptionUI*, kBulletsPerGun> m_bulletOptions{};
    DuiLib::CTabLayoutUI* m_pictures = nullptr;
    DuiLib::CControlUI* m_index = nullptr;
    DuiLib::COptionUI* m_xCheck = nullptr;
    DuiLib::COptionUI* m_yCheck = nullptr;
    DuiLib::CControlUI* m_xEdit = nullptr;
    DuiLib::CControlUI* m_yEdit = nullptr;
    DuiLib::CControlUI* m_delayEdit = nullptr;
    DuiLib::CChartViewUI* m_chart = nullptr;
};

}  // namespace macro
