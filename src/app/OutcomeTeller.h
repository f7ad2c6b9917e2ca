// COutcomeTeller: tells the user what a device operation could not do. The
// outcome carries a language key (and a number for a text with "%d"); it is
// shown in the program's message box on the UI thread. Nothing is shown for
// an operation that needs no word (done, or a device that is not there,
// whose entry has gone from the strip), and a message already open is not
// opened a second time while it is. A write the user asked for is also told
// for a few seconds in the notice over the page ("write_notice").
#pragma once

#include <set>
#include <string>

#include "devices/DeviceResult.h"
#include "devices/TransferQueue.h"

namespace DuiLib {
class CPaintManagerUI;
}
namespace pages {
class CVexmoorUSBDevice;
}

namespace app {

class COutcomeTeller {
public:
    explicit COutcomeTeller(DuiLib::CPaintManagerUI& pm) : m_pm(pm) {}

    // On the UI thread.
    void Tell(const devices::CommandOutcome& outcome);
    // The ticket's outcome, told on the UI thread once it is there.
    void Follow(pages::CVexmoorUSBDevice& page, const devices::Ticket& ticket);
    // After a write the user asked for: the page's notice says the device
    // kind has it ("write_saved_keyboard" and the other kinds), or shows why
    // not (the failure is also told as above).
    void TellWritten(int deviceKind, const devices::CommandOutcome& outcome);
    // The ticket's outcome, told so on the UI thread once it is there.
    void FollowWrite(pages::CVexmoorUSBDevice& page, const devices::Ticket& ticket);
    // The text a key stands for, "%d" replaced by number.
    static std::string TextOf(const std::string& key, int number);

private:
    DuiLib::CPaintManagerUI& m_pm;
    std::set<std::string> m_open;
};

}  // namespace app
