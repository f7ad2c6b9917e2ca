// CFileNoticeTeller: tells the user what happened to the program's own files
// (platform/FileNotices.h): a file that could not be read and was set aside,
// naming it and the name it is kept under, and a save that did not reach the
// disk, naming the file and the error. Notices are posted from any thread; the
// window is woken with kMsgFileNotice and shows them in the program's message
// box on the UI thread, one box at a time, each file once while boxes follow
// one another.
#pragma once

#include <string>

#include "platform/FileNotices.h"
#include "uilib/WindowChannel.h"

namespace DuiLib {
class CPaintManagerUI;
}

namespace app {

class CFileNoticeTeller {
public:
    explicit CFileNoticeTeller(DuiLib::CPaintManagerUI& pm) : m_pm(pm) {}
    ~CFileNoticeTeller();
    CFileNoticeTeller(const CFileNoticeTeller&) = delete;
    CFileNoticeTeller& operator=(const CFileNoticeTeller&) = delete;

    // From now on every notice wakes window (the notices waiting already too).
    void Start(const DuiLib::HWND& window);
    void Stop();
    // On the UI thread: shows the notices waiting, one box each.
    void ShowPending();
    // The text the user reads for a notice, in the current language.
    static std::string TextOf(const platform::FileNotice& notice);

private:
    DuiLib::CPaintManagerUI& m_pm;
    bool m_showing = false;
    bool m_started = false;
};

}  // namespace app
