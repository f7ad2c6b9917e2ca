// CAuxWindows: the main window's auxiliary windows and what they change: the
// about window; the settings window and the language the program speaks; the
// skin palette and the main window's background; the colour palette dialog's
// handle while it is open. The settings and about
// windows are modal and live on the stack of the call that shows them; the
// palette is a pop-up that deletes itself.
#pragma once

#include <filesystem>
#include <string>

#include "app/SessionRegistry.h"
#include "ui/LanguageSwitch.h"
#include "ui/SkinChoice.h"
#include "uilib/WindowWnd.h"

namespace ui {
class CAboutWnd;
class CSetWnd;
class CSkinFrame;
}  // namespace ui

namespace app {

class CAuxWindows : public ui::ISkinReceiver {
public:
    // The settings window lists the connected devices of sessions.
    CAuxWindows(DuiLib::CWindowWnd& mainWnd, const SessionRegistry& sessions);
    ~CAuxWindows() override;
    CAuxWindows(const CAuxWindows&) = delete;
    CAuxWindows& operator=(const CAuxWindows&) = delete;

    // The entry of the language list to start with: the stored choice, else
    // the one of the session's interface language.
    int StartLanguage() const;
    // Applies entry index (see CLanguageSwitch::Apply; store for the user's
    // choice). True when the texts changed; the main window and its open
    // windows are then drawn again.
    bool ApplyLanguage(int index, bool store);
    const ui::CLanguageSwitch& Language() const { return m_language; }

    bool IsAboutOpen() const { return m_about != nullptr; }
    bool IsSettingsOpen() const { return m_settings != nullptr; }
    bool IsSkinFrameOpen() const { return m_skinFrame != nullptr; }
    // The colour palette dialog while it is open (its opener sets and clears
    // it), so that only one opens and the program's end closes it.
    bool IsPaletteOpen() const { return m_palette != nullptr; }
    void SetPalette(DuiLib::CWindowWnd* palette) { m_palette = palette; }
    DuiLib::CWindowWnd& MainWindow() { return m_main; }
    // Each returns once its modal window has closed; a window already open
    // is not opened again.
    void OpenAbout(const std::string& versionText);
    // Next to the main window's settings button, or centred on the screen;
    // it checks the connected devices and the program for updates.
    void OpenSettings(bool centred);
    // Below the main window's skin button.
    void OpenSkinFrame();
    void CloseAll();

    // The background kept in "main.ini", worn again at start; an image that
    // cannot be read leaves the layout's own.
    void RestoreSkin();
    // Lets the user pick an image file for the background (the palette asks
    // for it once it has closed). A file that is not a readable image keeps
    // the background and says so; a good one is worn and kept.
    void ChooseSkinImage();
    ui::CSkinObserver& SkinObserver() { return m_skinObserver; }
    void OnSkinChanged(const ui::SkinChoice& choice) override;

private:
    bool WearImage(const std::string& image);

    DuiLib::CWindowWnd& m_main;
    const SessionRegistry& m_sessions;
    ui::CLanguageSwitch m_language;
    ui::CSkinObserver m_skinObserver;
    std::filesystem::path m_skinFile;
    ui::CAboutWnd* m_about = nullptr;
    ui::CSetWnd* m_settings = nullptr;
    ui::CSkinFrame* m_skinFrame = nullptr;
    DuiLib::CWindowWnd* m_palette = nullptr;
};

}  // namespace app
