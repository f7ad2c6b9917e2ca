// CPageHost: the device pages of the main window and their sessions. It
// creates a session and a page for each device kind from the kind and page
// tables, with its power control and its selector entry, puts the session in
// the session registry, and follows the discovery worker's news: it opens and
// closes the paths (command and event interfaces, cable and receiver) through
// which each session reaches its device. Pages and sessions live until the
// program ends.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "app/DeviceDiscovery.h"
#include "app/SessionRegistry.h"
#include "uilib/WindowChannel.h"

namespace DuiLib {
class CControlUI;
class CPaintManagerUI;
}  // namespace DuiLib
namespace pages {
class CVexmoorUSBDevice;
}

namespace app {

class CSelectorStrip;

class CPageHost {
public:
    // Builds a control tree from a layout file of the skin, with the main
    // window's control classes.
    using LayoutBuilder = std::function<DuiLib::CControlUI*(const std::string& file)>;

    CPageHost(DuiLib::CPaintManagerUI& pm, CSelectorStrip& strip, DeviceDiscovery& discovery,
              SessionRegistry& sessions, LayoutBuilder buildLayout);

    // The window the pages send their messages to.
    void SetMainWindow(DuiLib::HWND wnd) { m_mainWnd = std::move(wnd); }
    // The screen size every session is given (the mouse's settings carry it).
    void SetScreenSize(int width, int height);
    // Runs on every page once it is created and shows its profile.
    void SetPageSetUp(std::function<void(pages::CVexmoorUSBDevice&)> setUp) {
        m_setUp = std::move(setUp);
    }

    // Pages of the mouse and the keyboard exist before any other (hidden in
    // the strip), so that their positions in the strip are their kind rows.
    // Made once: by the first device found, or by the window once it has
    // first painted, whichever comes first. True when this call made them.
    bool CreateFirstPages();
    // A found or lost entry of the device list (on the UI thread, while the
    // discovery worker waits).
    void OnFound(std::size_t index);
    void OnLost(std::size_t index);
    // The page that serves a device list entry, or nullptr.
    pages::CVexmoorUSBDevice* PageOfEntry(std::size_t entry);
    void ForEachPage(const std::function<void(pages::CVexmoorUSBDevice&)>& fn) const;

private:
    bool CreatePage(std::size_t kindRow, std::size_t entry);
    void AddCommandInterface(std::size_t entry);
    void AddEventInterface(std::size_t entry);
    void LoseCommandInterface(std::size_t entry);
    void LoseEventInterface(std::size_t entry);
    void SwitchPath(std::size_t entry);

    DuiLib::CPaintManagerUI& m_pm;
    CSelectorStrip& m_strip;
    DeviceDiscovery& m_discovery;
    SessionRegistry& m_sessions;
    LayoutBuilder m_buildLayout;
    std::function<void(pages::CVexmoorUSBDevice&)> m_setUp;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    DuiLib::HWND m_mainWnd;
    // The pages of each kind row (mouse, keyboard, mouse pad, headset).
    std::vector<pages::CVexmoorUSBDevice*> m_pages[4];
    bool m_firstPagesMade = false;
};

}  // namespace app
