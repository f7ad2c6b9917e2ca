// Tells the discovery worker whether the system's list of HID nodes may have
// changed since it last asked, so that an unchanged list is not enumerated
// again ten times a second; a watch that can also tell when the list changes
// lets the worker sleep until then.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class HidListWatch {
public:
    virtual ~HidListWatch() = default;
    // True on the first call, and whenever the list may differ from the one
    // seen at the previous call (also when it cannot be read).
    virtual bool Changed() = 0;
    // From now on calls changed, on a thread of the watch's own, whenever the
    // list may have changed (at most until the watch goes). False when this
    // watch cannot tell: the list must then be looked at on every pass.
    virtual bool Notify(std::function<void()> changed) {
        (void)changed;
        return false;
    }
};

class UeventMonitor;

// Watches a folder of hidraw nodes (/sys/class/hidraw): its entry names and
// where each entry links to. The link names the HID device instance, whose
// number the kernel never reuses, so a device that is unplugged and plugged
// back between two looks still counts as a change.
class HidrawFolderWatch : public HidListWatch {
public:
    static constexpr char kDefaultFolder[] = "/sys/class/hidraw";

    explicit HidrawFolderWatch(std::string folder = kDefaultFolder);
    ~HidrawFolderWatch() override;
    bool Changed() override;
    // Through the kernel's device events.
    bool Notify(std::function<void()> changed) override;

private:
    // False when the folder exists but cannot be read.
    bool Snapshot(std::vector<std::string>& entries) const;

    std::string m_folder;
    std::vector<std::string> m_last;
    bool m_first = true;
    std::unique_ptr<UeventMonitor> m_events;
};

}  // namespace platform
