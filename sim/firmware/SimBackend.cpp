/*
 * Simulates a HID backend over in-memory devices: Plug parses each interface's report descriptor
 * into collections with stable paths, and Enumerate, Open and IsPresent serve those paths to the
 * code above. Open returns a SimHandle registered by raw pointer in the shared Core. A Write of a
 * command report is answered by Answer and queued onto the matching handles by DeliverLocked, or
 * parked while replies are held; Read then takes the queued reports once their ready time has
 * passed. One Core mutex guards the ports, the handles, the listeners and every call into a
 * FirmwareModel. Unplug marks the affected handles gone and bumps the generation that list watches
 * poll.
 */
#include "firmware/SimBackend.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

#include "device/ReportDescriptor.h"
#include "platform/hid/HidPath.h"

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

// Report ID of the command channel: only reports starting with it, sent to a collection that owns
// it, get an answer.
constexpr uint8_t kVendorReportId = 0x04;
// Byte the receiver writes at offsets 3 and 8 of its own answer when the device behind it is
// unreachable.
constexpr uint8_t kUnreachable = 0xAA;
// Waiting transfers look at their stop event at least this often; Close
// wakes them at once through Interrupt.
constexpr auto kSlice = std::chrono::milliseconds(500);
// A read without a time limit (an event reader, which its owner interrupts
// before it stops it) looks at its stop event more rarely: a still device
// wakes nobody.
constexpr auto kUnlimitedSlice = std::chrono::milliseconds(5000);

// One top-level collection parsed from an interface descriptor; its path is what Enumerate lists
// and Open matches.
struct Collection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    std::vector<uint8_t> reportIds;
    uint16_t inputLength = 0;
    std::string path;

    // An empty ID list means the collection uses no report IDs, so it takes every report, whatever
    // its first byte.
    bool Owns(uint8_t id) const {
        return reportIds.empty() ||
               std::find(reportIds.begin(), reportIds.end(), id) != reportIds.end();
    }
};

struct UsbInterface {
    SimInterface info;
    std::vector<Collection> collections;
};

using Replies = std::vector<std::vector<uint8_t>>;

// The answers to one request, waiting until a test lets them go.
struct HeldAnswers {
    std::size_t interfaceIndex = 0;
    Replies replies;
};

// Port numbers come from Core::nextPort, which only grows, so a number is never reused after an
// unplug.
struct Port {
    std::shared_ptr<FirmwareModel> device;
    SimPath path = SimPath::kCable;
    bool reachable = true;
    // Counts the writes still allowed; -1 never unplugs, 0 unplugs on the next write and fails it.
    int unplugAfterWrites = -1;
    SimPathModel model;
    bool holdReplies = false;
    // Oldest request first; ReleaseHeldReply pops from the front.
    std::deque<HeldAnswers> held;
    std::vector<UsbInterface> interfaces;
};

class SimHandle;

}  // namespace

// Shared by the backend, every handle and every list watch through shared_ptr, so the mutex
// outlives the backend while handles remain.
struct SimBackend::Core {
    std::mutex mutex;
    std::map<int, Port> ports;
    int nextPort = 1;
    // Raw pointers: Open adds each handle, and the handle's destructor removes itself under the
    // mutex, so every pointer here is live.
    std::vector<SimHandle*> handles;

    // Every plug and unplug: the list of paths changed.
    uint64_t generation = 0;
    // Keyed by id so that a watch can replace or erase only its own callback.
    std::map<int, std::function<void()>> listeners;
    int nextListener = 1;

    void UnplugLocked(int port);
    // Tells the list watches (their calls only set an event).
    void ChangedLocked();
    // Queues replies for every open collection of one USB interface of a port.
    void DeliverLocked(int port, std::size_t interfaceIndex, const Replies& replies,
                       Clock::time_point readyAt);
    // Returns a pointer into the map; it dangles once the port is erased, so callers must not keep
    // it across an unlock.
    Port* PortLocked(int port) {
        auto it = ports.find(port);
        return it == ports.end() ? nullptr : &it->second;
    }
};

namespace {

struct Pending {
    std::vector<uint8_t> data;
    Clock::time_point readyAt;
};

class SimHandle : public platform::HidHandle {
public:
    // Copies the interface info and its collection, so ReportDescriptor and Owner stay valid after
    // the port is erased.
    SimHandle(std::shared_ptr<SimBackend::Core> core, int port, std::size_t interfaceIndex,
              std::size_t collectionIndex, const UsbInterface& usb)
        : m_core(std::move(core)),
          m_port(port),
          m_interface(interfaceIndex),
          m_collection(collectionIndex),
          m_info(usb.info),
          m_owner(usb.collections[collectionIndex]) {}

    ~SimHandle() override {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        auto& list = m_core->handles;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    // Checks in a fixed order on each pass: gone, interrupted, a ready report, the stop event,
    // then the deadline. A ready report therefore wins over the stop event and the timeout, while
    // an unplug or Interrupt wins over queued data. A negative timeout waits without limit; 0
    // makes a single pass that returns either a ready report or kTimeout.
    platform::HidIoResult Read(uint8_t* buffer, std::size_t length, std::size_t& bytesRead,
                               int timeoutMs, platform::Event& stop) override {
        bytesRead = 0;
        std::unique_lock<std::mutex> lock(m_core->mutex);
        // Fixed once, so spurious or unrelated wakeups do not stretch the total wait.
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
        for (;;) {
            const auto now = Clock::now();
            if (m_gone) {
                return platform::HidIoResult::kError;
            }
            // An interrupted handle is about to be closed: it reads nothing more.
            if (m_interrupted) {
                return platform::HidIoResult::kStopped;
            }
            if (!m_queue.empty() && m_queue.front().readyAt <= now) {
                const std::vector<uint8_t>& report = m_queue.front().data;
                // A report longer than the buffer is truncated and the rest is dropped; it is not
                // kept for a later read.
                bytesRead = std::min(length, report.size());
                std::copy_n(report.begin(), bytesRead, buffer);
                m_queue.pop_front();
                return platform::HidIoResult::kOk;
            }
            if (stop.Wait(0) == platform::WaitResult::kSignaled) {
                return platform::HidIoResult::kStopped;
            }
            if (timeoutMs >= 0 && now >= deadline) {
                return platform::HidIoResult::kTimeout;
            }
            // Sleeps until the next check of the stop event, the head report's ready time or the
            // deadline, whichever comes first. wait_until releases the core mutex meanwhile.
            auto wake = now + (timeoutMs < 0 ? kUnlimitedSlice : kSlice);
            if (!m_queue.empty()) {
                wake = std::min(wake, m_queue.front().readyAt);
            }
            if (timeoutMs >= 0) {
                wake = std::min(wake, deadline);
            }
            m_wake.wait_until(lock, wake);
        }
    }

    // With unplugAfterWrites at 2, two writes succeed (2 to 1, 1 to 0) and the third unplugs the
    // port and returns kError, as UnplugAfterWrites promises.
    platform::HidIoResult Write(const uint8_t* data, std::size_t length, std::size_t& written,
                                int timeoutMs, platform::Event& stop) override {
        written = 0;
        std::unique_lock<std::mutex> lock(m_core->mutex);
        if (m_interrupted) {
            return platform::HidIoResult::kStopped;
        }
        Port* port = PortLocked();
        if (port == nullptr || length == 0) {
            return platform::HidIoResult::kError;
        }
        if (port->unplugAfterWrites == 0) {
            m_core->UnplugLocked(m_port);
            return platform::HidIoResult::kError;
        }
        if (port->unplugAfterWrites > 0) {
            --port->unplugAfterWrites;
        }
        // The device, and a receiver in between, take their time for each
        // report they are sent.
        const int latency = port->device->LatencyMs() + port->model.latencyMs;
        if (latency > 0) {
            const auto done = Clock::now() + std::chrono::milliseconds(latency);
            const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
            for (;;) {
                if (m_gone) {
                    return platform::HidIoResult::kError;
                }
                if (m_interrupted || stop.Wait(0) == platform::WaitResult::kSignaled) {
                    return platform::HidIoResult::kStopped;
                }
                const auto now = Clock::now();
                if (now >= done) {
                    break;
                }
                if (timeoutMs >= 0 && now >= deadline) {
                    return platform::HidIoResult::kTimeout;
                }
                auto wake = std::min(done, now + kSlice);
                if (timeoutMs >= 0) {
                    wake = std::min(wake, deadline);
                }
                // The mutex is released while waiting, so the port may be unplugged meanwhile;
                // that is why the port is looked up again after the loop.
                m_wake.wait_until(lock, wake);
            }
            port = PortLocked();
            if (port == nullptr) {
                return platform::HidIoResult::kError;
            }
        }
        written = length;
        // Reports on other collections, or with another first byte, are accepted silently and get
        // no answer.
        if (!m_owner.Owns(kVendorReportId) || data[0] != kVendorReportId) {
            return platform::HidIoResult::kOk;
        }
        // Answer runs under the core mutex, which is what keeps FirmwareModel calls from the test
        // API and from writers apart.
        Replies replies = Answer(*port, data, length);
        const int delay = latency + port->device->LastReplyDelayMs();
        if (port->holdReplies) {
            port->held.push_back({m_interface, std::move(replies)});
        } else {
            // Replies go to every open collection of the same USB interface, not just to this
            // handle; Push then keeps only the reports whose IDs the collection owns.
            m_core->DeliverLocked(m_port, m_interface, replies,
                                  Clock::now() + std::chrono::milliseconds(delay));
        }
        return platform::HidIoResult::kOk;
    }

    void Interrupt() override {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        m_interrupted = true;
        m_wake.notify_all();
    }

    const std::vector<uint8_t>& ReportDescriptor() const override { return m_info.descriptor; }
    int CollectionIndex() const override { return static_cast<int>(m_collection); }
    uint16_t VendorId() const override { return m_info.vendorId; }
    uint16_t ProductId() const override { return m_info.productId; }
    // Same constant that Enumerate reports as versionNumber.
    uint16_t VersionNumber() const override { return 0x0107; }

    // Called with the core locked.
    void Push(std::vector<uint8_t> report, Clock::time_point readyAt) {
        // A reader that never reads does not make the device's memory grow.
        if (m_queue.size() < 64 && m_owner.Owns(report.empty() ? 0 : report[0])) {
            // At 64 queued reports, new ones are dropped rather than old ones evicted.
            m_queue.push_back({std::move(report), readyAt});
            m_wake.notify_all();
        }
    }
    // Called with the core locked.
    void MarkGone() {
        m_gone = true;
        m_wake.notify_all();
    }
    int PortNumber() const { return m_port; }
    std::size_t InterfaceIndex() const { return m_interface; }
    const Collection& Owner() const { return m_owner; }

private:
    // Returns null once the handle is marked gone, even before the map lookup.
    Port* PortLocked() {
        if (m_gone) {
            return nullptr;
        }
        auto it = m_core->ports.find(m_port);
        return it == m_core->ports.end() ? nullptr : &it->second;
    }

    // The receiver answers for a device it cannot reach and refuses packets
    // longer than it takes; otherwise the device's firmware answers.
    Replies Answer(Port& port, const uint8_t* data, std::size_t length) {
        // On an unreachable receiver the firmware is never called, so its state stays unchanged.
        if (port.path == SimPath::kReceiver && !port.reachable) {
            std::vector<uint8_t> reply(FirmwareModel::kPacket, 0);
            reply[0] = kVendorReportId;
            reply[3] = kUnreachable;
            reply[8] = kUnreachable;
            return {reply};
        }
        // Byte 4 of the request is compared with maxChunk. The refusal echoes the first 7 bytes
        // and sets status byte 7, which the header gives as 0xFF.
        if (port.model.maxChunk > 0 && length >= 8 && data[4] > port.model.maxChunk) {
            std::vector<uint8_t> reply(FirmwareModel::kPacket, 0);
            std::copy_n(data, 7, reply.begin());
            reply[7] = FirmwareModel::kStatusRejected;
            return {reply};
        }
        return port.device->Handle(data, length);
    }

    std::shared_ptr<SimBackend::Core> m_core;
    int m_port;
    std::size_t m_interface;
    std::size_t m_collection;
    SimInterface m_info;
    Collection m_owner;
    std::deque<Pending> m_queue;
    // Each handle is woken for what concerns it only: a frame streamed to one
    // device does not wake the readers waiting on every other.
    std::condition_variable m_wake;
    bool m_interrupted = false;
    bool m_gone = false;
};

}  // namespace

// Handles are marked gone even when the port was already erased. ChangedLocked runs only when a
// port was actually removed, so an unknown number does not bump the generation.
void SimBackend::Core::UnplugLocked(int port) {
    if (ports.erase(port) != 0) {
        ChangedLocked();
    }
    for (SimHandle* handle : handles) {
        if (handle->PortNumber() == port) {
            handle->MarkGone();
        }
    }
}

void SimBackend::Core::ChangedLocked() {
    ++generation;
    // Listeners run with the core mutex held, so a listener must not call back into the backend or
    // it deadlocks on the non-recursive mutex.
    for (const auto& [id, listener] : listeners) {
        listener();
    }
}

namespace {

// The discovery worker's view of the simulated ports: a plug or an unplug is
// a change, told at once.
class SimListWatch : public platform::HidListWatch {
public:
    explicit SimListWatch(std::shared_ptr<SimBackend::Core> core) : m_core(std::move(core)) {}
    ~SimListWatch() override {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        m_core->listeners.erase(m_listener);
    }
    // The first call is always true so the first poll enumerates; after that it is true only when
    // a plug or unplug happened since the previous call, however many there were.
    bool Changed() override {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        const bool changed = m_first || m_core->generation != m_seen;
        m_first = false;
        m_seen = m_core->generation;
        return changed;
    }
    // Each call replaces this watch's earlier callback under a fresh id, so at most one callback
    // per watch is registered.
    bool Notify(std::function<void()> changed) override {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        m_core->listeners.erase(m_listener);
        m_listener = m_core->nextListener++;
        m_core->listeners.emplace(m_listener, std::move(changed));
        return true;
    }

private:
    std::shared_ptr<SimBackend::Core> m_core;
    bool m_first = true;
    uint64_t m_seen = 0;
    int m_listener = 0;
};

}  // namespace

void SimBackend::Core::DeliverLocked(int port, std::size_t interfaceIndex, const Replies& replies,
                                     Clock::time_point readyAt) {
    // Replies form the outer loop, so every handle receives one request's replies in the order the
    // firmware produced them.
    for (const auto& reply : replies) {
        for (SimHandle* handle : handles) {
            if (handle->PortNumber() == port && handle->InterfaceIndex() == interfaceIndex) {
                handle->Push(reply, readyAt);
            }
        }
    }
}

SimBackend::SimBackend() : m_core(std::make_shared<Core>()) {}

SimBackend::~SimBackend() = default;

std::shared_ptr<FirmwareModel> SimBackend::AddDevice(SimKind kind) {
    return std::make_shared<FirmwareModel>(kind);
}

int SimBackend::Plug(const std::shared_ptr<FirmwareModel>& device, SimPath path) {
    return Plug(device, path, InterfacesOf(device->Kind(), path));
}

// An interface whose descriptor fails to parse is skipped entirely and gets no paths, yet the port
// is still added and announced even if no interface remains.
int SimBackend::Plug(const std::shared_ptr<FirmwareModel>& device, SimPath path,
                     std::vector<SimInterface> interfaces) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    const int number = m_core->nextPort++;
    Port port;
    port.device = device;
    port.path = path;
    for (SimInterface& info : interfaces) {
        UsbInterface usb;
        usb.info = std::move(info);
        device::ReportDescriptorInfo parsed;
        if (!device::ParseReportDescriptor(usb.info.descriptor.data(), usb.info.descriptor.size(),
                                           &parsed, nullptr)) {
            continue;
        }
        // Example: a device plugged by cable as port 3 with interface number 1 gives the node
        // "sim/<kind name>-cable-3/if1".
        std::ostringstream node;
        node << "sim/" << SimKindName(device->Kind()) << "-"
             << (path == SimPath::kCable ? "cable" : "receiver") << "-" << number << "/if"
             << usb.info.interfaceNumber;
        const std::size_t count = parsed.collections.size();
        for (std::size_t i = 0; i < count; ++i) {
            const device::HidCollectionCaps& caps = parsed.collections[i];
            Collection collection;
            collection.usagePage = caps.UsagePage;
            collection.usage = caps.Usage;
            collection.reportIds = caps.ReportIDs;
            collection.inputLength = caps.InputReportByteLength;
            // Collection number 0 when the interface has a single collection, otherwise 1, 2, 3…
            // in parse order; Enumerate must compute the same numbers.
            collection.path = platform::FormatHidPath(
                usb.info.vendorId, usb.info.productId, usb.info.interfaceNumber,
                count > 1 ? static_cast<int>(i) + 1 : 0, node.str());
            usb.collections.push_back(std::move(collection));
        }
        port.interfaces.push_back(std::move(usb));
    }
    m_core->ports.emplace(number, std::move(port));
    m_core->ChangedLocked();
    return number;
}

void SimBackend::Unplug(int port) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    m_core->UnplugLocked(port);
}

void SimBackend::UnplugAfterWrites(int port, int writes) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    auto it = m_core->ports.find(port);
    if (it != m_core->ports.end()) {
        it->second.unplugAfterWrites = writes;
    }
}

void SimBackend::SetReachable(int port, bool reachable) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    auto it = m_core->ports.find(port);
    if (it != m_core->ports.end()) {
        it->second.reachable = reachable;
    }
}

void SimBackend::SetPathModel(int port, const SimPathModel& model) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    if (Port* found = m_core->PortLocked(port)) {
        found->model = model;
    }
}

void SimBackend::HoldReplies(int port, bool hold) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    if (Port* found = m_core->PortLocked(port)) {
        found->holdReplies = hold;
    }
}

int SimBackend::HeldReplies(int port) const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    const Port* found = m_core->PortLocked(port);
    return found == nullptr ? 0 : static_cast<int>(found->held.size());
}

bool SimBackend::ReleaseHeldReply(int port) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    Port* found = m_core->PortLocked(port);
    if (found == nullptr || found->held.empty()) {
        return false;
    }
    HeldAnswers next = std::move(found->held.front());
    found->held.pop_front();
    // Released answers are ready at once; the latency and reply delay of the original write are
    // not applied again.
    m_core->DeliverLocked(port, next.interfaceIndex, next.replies, Clock::now());
    return true;
}

void SimBackend::Notify(int port, uint16_t code) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    const auto now = Clock::now();
    for (SimHandle* handle : m_core->handles) {
        const Collection& owner = handle->Owner();
        // Only collections on usage page 0x000C, the HID consumer page, carry notifications.
        if (handle->PortNumber() != port || owner.usagePage != 0x000C) {
            continue;
        }
        // The notification travels in the collection's first report that is
        // not the command channel's.
        for (uint8_t id : owner.reportIds) {
            if (id == kVendorReportId) {
                continue;
            }
            // At least 3 bytes even if the collection declares a shorter input report. The code
            // goes in little endian: 0x0401 gives bytes id, 0x01, 0x04, then zeros.
            std::vector<uint8_t> report(std::max<std::size_t>(owner.inputLength, 3), 0);
            report[0] = id;
            report[1] = static_cast<uint8_t>(code & 0xFF);
            report[2] = static_cast<uint8_t>(code >> 8);
            handle->Push(std::move(report), now);
            // A collection without report IDs has nothing to loop over, so it receives no
            // notification.
            break;
        }
    }
}

void SimBackend::PressSlotKey(int port, uint8_t slot, int subMode) {
    // Only the low 4 bits of the slot count. A sub-mode outside 0 to 15 is treated as no sub-mode.
    slot &= 0x0F;
    const bool withMode = subMode >= 0 && subMode <= 0x0F;
    // DeviceAt releases the mutex before it returns; the shared_ptr keeps the model alive even if
    // the port is unplugged before the lock here is taken.
    if (std::shared_ptr<FirmwareModel> device = DeviceAt(port)) {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        device->ChooseSlot(slot, withMode ? subMode : -1);
    }
    // Example: slot 3 with sub-mode 2 sends 0x1123, and without a sub-mode 0x1003. Notify is
    // called after the lock is released because it takes the non-recursive core mutex itself.
    Notify(port, static_cast<uint16_t>(withMode ? 0x1100 | subMode << 4 | slot : 0x1000 | slot));
}

bool SimBackend::ChangeSetting(int port, SimSetting setting, int value) {
    std::shared_ptr<FirmwareModel> device = DeviceAt(port);
    if (device == nullptr) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        // A refused setting returns before Notify, so nothing is sent.
        if (!device->ChangeSetting(setting, value)) {
            return false;
        }
    }
    Notify(port, 0x0401);
    return true;
}

bool SimBackend::SetSensor(FirmwareModel& device, uint16_t code, uint8_t step, uint16_t sliderMax,
                           uint16_t minimum) {
    // Locked so that the change cannot interleave with a concurrent Write calling into the same
    // model.
    std::lock_guard<std::mutex> lock(m_core->mutex);
    return device.SetSensor(code, step, sliderMax, minimum);
}

bool SimBackend::PressDpiButton(int port) {
    std::shared_ptr<FirmwareModel> device = DeviceAt(port);
    if (device == nullptr) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(m_core->mutex);
        // A negative result means the device has no DPI button stage to move to, so no
        // notification is sent.
        if (device->PressDpiButton() < 0) {
            return false;
        }
    }
    Notify(port, 0x0401);
    return true;
}

void SimBackend::FactoryReset(int port) {
    if (std::shared_ptr<FirmwareModel> device = DeviceAt(port)) {
        {
            std::lock_guard<std::mutex> lock(m_core->mutex);
            device->FactoryReset();
        }
        Notify(port, 0x0402);
    }
}

void SimBackend::PushInput(int port, const std::vector<uint8_t>& report) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    const auto now = Clock::now();
    for (SimHandle* handle : m_core->handles) {
        if (handle->PortNumber() == port) {
            // The report is ready at once and still filtered per handle by its first byte through
            // Owns.
            handle->Push(report, now);
        }
    }
}

void SimBackend::SetPowerStatus(int port, uint8_t battery, uint8_t state) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    auto it = m_core->ports.find(port);
    if (it != m_core->ports.end()) {
        // Overwrites the first two bytes of the model's status block and leaves the rest
        // unchanged.
        it->second.device->Status()[0] = battery;
        it->second.device->Status()[1] = state;
    }
}

bool SimBackend::Describe(const std::string& path, SimKind& kind, SimPath& via) const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    for (const auto& [number, port] : m_core->ports) {
        for (const UsbInterface& usb : port.interfaces) {
            for (const Collection& collection : usb.collections) {
                // Returns the first match in port order.
                if (collection.path == path) {
                    kind = port.device->Kind();
                    via = port.path;
                    return true;
                }
            }
        }
    }
    return false;
}

std::vector<uint8_t> SimBackend::LastFrameOf(FirmwareModel& device) const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    return device.LastFrame();
}

std::shared_ptr<FirmwareModel> SimBackend::DeviceAt(int port) const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    auto it = m_core->ports.find(port);
    return it == m_core->ports.end() ? nullptr : it->second.device;
}

std::vector<std::string> SimBackend::PathsOf(int port) const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    std::vector<std::string> paths;
    auto it = m_core->ports.find(port);
    if (it != m_core->ports.end()) {
        for (const UsbInterface& usb : it->second.interfaces) {
            for (const Collection& collection : usb.collections) {
                paths.push_back(collection.path);
            }
        }
    }
    return paths;
}

std::string SimBackend::PathOf(int port, uint16_t usagePage, uint16_t usage) const {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    auto it = m_core->ports.find(port);
    if (it != m_core->ports.end()) {
        for (const UsbInterface& usb : it->second.interfaces) {
            for (const Collection& collection : usb.collections) {
                if (collection.usagePage == usagePage && collection.usage == usage) {
                    return collection.path;
                }
            }
        }
    }
    return {};
}

bool SimBackend::Enumerate(std::vector<platform::HidDeviceEntry>& entries) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    entries.clear();
    for (const auto& [number, port] : m_core->ports) {
        for (const UsbInterface& usb : port.interfaces) {
            const std::size_t count = usb.collections.size();
            for (std::size_t i = 0; i < count; ++i) {
                platform::HidDeviceEntry entry;
                entry.path = usb.collections[i].path;
                entry.vendorId = usb.info.vendorId;
                entry.productId = usb.info.productId;
                entry.versionNumber = 0x0107;
                entry.interfaceNumber = usb.info.interfaceNumber;
                entry.collectionNumber = count > 1 ? static_cast<int>(i) + 1 : 0;
                entry.usagePage = usb.collections[i].usagePage;
                entry.usage = usb.collections[i].usage;
                entries.push_back(std::move(entry));
            }
        }
    }
    return true;
}

std::shared_ptr<platform::HidHandle> SimBackend::Open(const std::string& path,
                                                      const platform::HidOpenMode&) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    for (const auto& [number, port] : m_core->ports) {
        for (std::size_t u = 0; u < port.interfaces.size(); ++u) {
            const UsbInterface& usb = port.interfaces[u];
            for (std::size_t c = 0; c < usb.collections.size(); ++c) {
                if (usb.collections[c].path == path) {
                    auto handle = std::make_shared<SimHandle>(m_core, number, u, c, usb);
                    // Registering while the mutex is still held lets deliveries and unplugs reach
                    // the handle from the moment it is returned.
                    m_core->handles.push_back(handle.get());
                    return handle;
                }
            }
        }
    }
    return nullptr;
}

std::unique_ptr<platform::HidListWatch> SimBackend::MakeListWatch() {
    return std::make_unique<SimListWatch>(m_core);
}

bool SimBackend::IsPresent(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_core->mutex);
    for (const auto& [number, port] : m_core->ports) {
        for (const UsbInterface& usb : port.interfaces) {
            for (const Collection& collection : usb.collections) {
                if (collection.path == path) {
                    return true;
                }
            }
        }
    }
    return false;
}

// Every name is parsed before anything is plugged, so an unknown kind leaves the backend
// untouched.
bool PlugKinds(SimBackend& backend, const std::string& kinds) {
    std::stringstream list(kinds);
    std::string name;
    std::vector<std::pair<SimKind, SimPath>> parsed;
    while (std::getline(list, name, ',')) {
        SimPath path = SimPath::kCable;
        const std::string receiver = ":receiver";
        // The strict greater-than keeps a bare ":receiver" whole, so it is then looked up as a
        // kind name itself. Example: "mouse:receiver" becomes kind "mouse" on the receiver path.
        if (name.size() > receiver.size() &&
            name.compare(name.size() - receiver.size(), receiver.size(), receiver) == 0) {
            path = SimPath::kReceiver;
            name.resize(name.size() - receiver.size());
        }
        SimKind kind;
        if (!ParseSimKind(name, kind)) {
            return false;
        }
        parsed.emplace_back(kind, path);
    }
    for (const auto& [kind, path] : parsed) {
        backend.Plug(backend.AddDevice(kind), path);
    }
    // An empty list parses nothing and returns false.
    return !parsed.empty();
}

}  // namespace sim
