/*
 * Replaces the HID backend with a simulator for demo runs. Install parses the kind list, creates a
 * SimBackend, plugs each requested path and publishes the object through g_active; bus control
 * commands then flow through HandleBusMessage to Apply. Each kind has one Device entry: its
 * firmware model, a port per path (cable slot 0, receiver slot 1, 0 when unplugged), a
 * reachability flag and the receiver latency. The model is created lazily and kept across unplugs,
 * so a replug reconnects the same firmware state. The destructor withdraws g_active and the
 * backend only when Install succeeded.
 */
#include "app/SimulatedDevices.h"

#include <atomic>
#include <cstdio>
#include <sstream>
#include <vector>

#include "device/DeviceTables.h"
#include "headset/ConfLibBinding.h"
#include "platform/RegisteredMessage.h"
#include "platform/Trace.h"

namespace app {
namespace {

// Lets SimulatedKindOfPath, called on the discovery worker thread, reach the instance that Install
// set on the UI thread.
std::atomic<SimulatedDevices*> g_active{nullptr};

// Index into Device::ports: kCable is 0, any other path is 1.
constexpr std::size_t Slot(sim::SimPath path) {
    return path == sim::SimPath::kCable ? 0 : 1;
}

// Pad and headset have no receiver variant, so their path is ignored; a value outside the enum
// yields 0.
uint16_t KindCode(sim::SimKind kind, sim::SimPath path) {
    const bool receiver = path == sim::SimPath::kReceiver;
    switch (kind) {
        case sim::SimKind::kKeyboard:
            return receiver ? device::kKindKeyboardReceiver : device::kKindKeyboard;
        case sim::SimKind::kMouse:
            return receiver ? device::kKindMouseReceiver : device::kKindMouse;
        case sim::SimKind::kMousePad:
            return device::kKindMousePad;
        case sim::SimKind::kHeadset:
            return device::kKindHeadset;
    }
    return 0;
}

}  // namespace

SimulatedDevices::~SimulatedDevices() {
    if (m_backend) {
        SimulatedDevices* self = this;
        // Clears g_active only while it still points at this object.
        g_active.compare_exchange_strong(self, nullptr);
        platform::InstallHidBackend(nullptr);
    }
}

bool SimulatedDevices::SimulateOption(int argc, char** argv, std::string& kinds) {
    const std::string option = "--simulate";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == option) {
            // When "--simulate" comes last, the list is empty; Install then rejects it and the
            // usage line is printed.
            kinds = i + 1 < argc ? argv[i + 1] : "";
            return true;
        }
        // rfind at position 0 is a prefix test: "--simulate=mouse" gives "mouse".
        if (arg.rfind(option + "=", 0) == 0) {
            kinds = arg.substr(option.size() + 1);
            return true;
        }
    }
    return false;
}

bool SimulatedDevices::Install(const std::string& kinds) {
    std::vector<std::pair<sim::SimKind, sim::SimPath>> plugs;
    std::stringstream list(kinds);
    std::string name;
    // "keyboard,mouse:receiver" yields (keyboard, cable) and then (mouse, receiver).
    while (std::getline(list, name, ',')) {
        sim::SimPath path = sim::SimPath::kCable;
        const std::string receiver = ":receiver";
        // The name must be strictly longer than the suffix, so a bare ":receiver" is parsed whole
        // as a kind name.
        if (name.size() > receiver.size() &&
            name.compare(name.size() - receiver.size(), receiver.size(), receiver) == 0) {
            path = sim::SimPath::kReceiver;
            name.resize(name.size() - receiver.size());
        }
        sim::SimKind kind;
        // Only keyboard and mouse may come through a receiver; one bad entry rejects the whole
        // list before any backend is created.
        if (!sim::ParseSimKind(name, kind) ||
            (path == sim::SimPath::kReceiver && kind != sim::SimKind::kKeyboard &&
             kind != sim::SimKind::kMouse)) {
            return false;
        }
        plugs.emplace_back(kind, path);
        if (kind == sim::SimKind::kHeadset) {
            // The headset's audio library answers for a simulated headset too.
            headset::ConfLibBinding::UseSimulatedHeadset();
        }
    }
    // Refused after parsing when a backend already exists, so an installed simulator is never
    // replaced.
    if (plugs.empty() || m_backend) {
        return false;
    }
    m_backend = std::make_shared<sim::SimBackend>();
    // The devices are plugged before the backend becomes the HID layer.
    for (const auto& [kind, path] : plugs) {
        PlugPath(kind, path);
    }
    platform::RegisterMessage(sim::kSimControlMessage);
    platform::InstallHidBackend(m_backend);
    // Published last, once the backend is installed.
    g_active.store(this);
    platform::TraceF("模拟设备：%s", kinds.c_str());
    return true;
}

bool SimulatedDevices::InstallFromCommandLine(int argc, char** argv) {
    std::string kinds;
    if (!SimulateOption(argc, argv, kinds)) {
        // Without the option the real HID layer stays, which is not an error.
        return true;
    }
    if (Install(kinds)) {
        return true;
    }
    std::fprintf(stderr,
                 "Zentor Keyboard: --simulate takes a list such as keyboard,mouse:receiver "
                 "(keyboard, mouse, pad, headset; \":receiver\" for keyboard and mouse), not "
                 "\"%s\"\n",
                 kinds.c_str());
    return false;
}

int SimulatedDevices::PlugPath(sim::SimKind kind, sim::SimPath path) {
    Device& device = Of(kind);
    int& port = device.ports[Slot(path)];
    // Plugging an already plugged path does nothing and returns the existing port.
    if (port != 0) {
        return port;
    }
    if (!device.model) {
        // One model serves both paths of a kind, so cable and receiver expose the same firmware.
        device.model = m_backend->AddDevice(kind);
    }
    port = m_backend->Plug(device.model, path);
    if (path == sim::SimPath::kReceiver) {
        // A new receiver port takes the stored reachability and latency, which kReachable and
        // kLatency may have set while it was unplugged.
        m_backend->SetReachable(port, device.reachable);
        m_backend->SetPathModel(port, {device.receiverLatencyMs, 0});
    }
    return port;
}

void SimulatedDevices::UnplugPath(sim::SimKind kind, sim::SimPath path) {
    int& port = Of(kind).ports[Slot(path)];
    // Unplugging an unplugged path does nothing; the model is kept for a later plug.
    if (port != 0) {
        m_backend->Unplug(port);
        port = 0;
    }
}

int SimulatedDevices::PortOf(sim::SimKind kind, sim::SimPath path) const {
    // Indexes m_devices directly because Of is not const; the kind's value must be below 4.
    return m_devices[static_cast<std::size_t>(kind)].ports[Slot(path)];
}

std::shared_ptr<sim::FirmwareModel> SimulatedDevices::DeviceOf(sim::SimKind kind) const {
    return m_devices[static_cast<std::size_t>(kind)].model;
}

bool SimulatedDevices::HandleBusMessage(const platform::BusMessage& message) {
    // Other messages return false so the bus handler offers them to the next consumer.
    if (message.name != sim::kSimControlMessage) {
        return false;
    }
    sim::SimControlCommand command;
    if (!m_backend || !sim::DecodeSimControl(message, command)) {
        platform::TraceF("模拟设备：无效的命令 wParam=%lld lParam=%lld",
                         static_cast<long long>(message.wParam),
                         static_cast<long long>(message.lParam));
        // A control message that does not decode, or one arriving with no simulator, is traced and
        // still counted as handled.
        return true;
    }
    Apply(command);
    return true;
}

// Returns false when the command found nothing to act on; the trace records both outcomes.
bool SimulatedDevices::Apply(const sim::SimControlCommand& command) {
    if (!m_backend) {
        return false;
    }
    const sim::SimKind kind = command.kind;
    Device& device = Of(kind);
    // Any control path other than kReceiver, kAll included, is treated as the cable here; kAll is
    // looked at only by unplug.
    const sim::SimPath path = command.path == sim::SimControlPath::kReceiver
                                  ? sim::SimPath::kReceiver
                                  : sim::SimPath::kCable;
    const sim::SimPath other =
        path == sim::SimPath::kCable ? sim::SimPath::kReceiver : sim::SimPath::kCable;
    bool done = true;
    switch (command.op) {
        case sim::SimControlOp::kPlug:
            PlugPath(kind, path);
            break;
        case sim::SimControlOp::kUnplug:
            // For kAll, done means at least one path was plugged; the else branch narrows it to
            // the named path.
            done = device.ports[0] != 0 || device.ports[1] != 0;
            if (command.path == sim::SimControlPath::kAll) {
                UnplugPath(kind, sim::SimPath::kCable);
                UnplugPath(kind, sim::SimPath::kReceiver);
            } else {
                done = device.ports[Slot(path)] != 0;
                UnplugPath(kind, path);
            }
            break;
        // Moves the device to one path: it plugs first and unplugs second, so between the calls it
        // is never off both paths.
        case sim::SimControlOp::kUse:
            PlugPath(kind, path);
            UnplugPath(kind, other);
            break;
        case sim::SimControlOp::kReachable:
            device.reachable = command.value != 0;
            // The flag is kept even with no receiver plugged; PlugPath applies it on the next
            // receiver plug.
            if (device.ports[1] != 0) {
                m_backend->SetReachable(device.ports[1], device.reachable);
            }
            break;
        case sim::SimControlOp::kNotify: {
            // The device speaks through its cable while that is plugged in.
            const int port = device.ports[0] != 0 ? device.ports[0] : device.ports[1];
            done = port != 0;
            if (done) {
                // The value is cut to 16 bits.
                m_backend->Notify(port, static_cast<uint16_t>(command.value));
            }
            break;
        }
        case sim::SimControlOp::kSet:
        case sim::SimControlOp::kReset:
        case sim::SimControlOp::kSlot:
        case sim::SimControlOp::kDpi:
            done = ApplyOnDevice(command);
            break;
        case sim::SimControlOp::kSensor:
        case sim::SimControlOp::kLatency:
        case sim::SimControlOp::kPower:
            done = ApplyToModel(command);
            break;
    }
    // Every command is traced together with the ports as they are after it ran.
    platform::TraceF("模拟设备：%s%s (cable port %d, receiver port %d)",
                     sim::DescribeSimControl(command).c_str(), done ? "" : " - nothing to do",
                     device.ports[0], device.ports[1]);
    return done;
}

// What the simulator sets on the device or its receiver: the sensor, the
// receiver's time per report, the status block (also before the device is
// plugged in).
bool SimulatedDevices::ApplyToModel(const sim::SimControlCommand& command) {
    Device& device = Of(command.kind);
    if (!device.model) {
        // Creating the model here lets sensor, latency and power be preset before the device is
        // ever plugged.
        device.model = m_backend->AddDevice(command.kind);
    }
    // Cable port first, receiver otherwise, 0 when neither is plugged.
    const int port = device.ports[0] != 0 ? device.ports[0] : device.ports[1];
    switch (command.op) {
        case sim::SimControlOp::kSensor:
            return m_backend->SetSensor(*device.model, static_cast<uint16_t>(command.value),
                                        static_cast<uint8_t>(command.value2),
                                        static_cast<uint16_t>(command.value3),
                                        static_cast<uint16_t>(command.value4));
        case sim::SimControlOp::kLatency:
            // Stored for later receiver plugs and applied at once when a receiver port exists.
            device.receiverLatencyMs = command.value;
            if (device.ports[1] != 0) {
                m_backend->SetPathModel(device.ports[1], {device.receiverLatencyMs, 0});
            }
            return true;
        case sim::SimControlOp::kPower:
            // With a port the backend sets the status; otherwise the first two bytes of the
            // model's status block are written directly.
            if (port != 0) {
                m_backend->SetPowerStatus(port, static_cast<uint8_t>(command.value),
                                          static_cast<uint8_t>(command.value2));
            } else {
                device.model->Status()[0] = static_cast<uint8_t>(command.value);
                device.model->Status()[1] = static_cast<uint8_t>(command.value2);
            }
            return true;
        default:
            return false;
    }
}

// What the user does on the keyboard or mouse itself. A device asleep behind its
// receiver wakes up first: a key press wakes it.
bool SimulatedDevices::ApplyOnDevice(const sim::SimControlCommand& command) {
    Device& device = Of(command.kind);
    const int port = device.ports[0] != 0 ? device.ports[0] : device.ports[1];
    // A user action needs a plugged device; it returns false otherwise.
    if (port == 0) {
        return false;
    }
    // The wake persists: the device stays reachable until a later kReachable command with value 0.
    if (!device.reachable) {
        device.reachable = true;
        if (device.ports[1] != 0) {
            m_backend->SetReachable(device.ports[1], true);
        }
    }
    switch (command.op) {
        case sim::SimControlOp::kSet:
            return m_backend->ChangeSetting(port, static_cast<sim::SimSetting>(command.value2),
                                            command.value);
        case sim::SimControlOp::kReset:
            m_backend->FactoryReset(port);
            return true;
        case sim::SimControlOp::kSlot:
            // value2 is taken as 1-based and passed 0-based: slot 1 becomes 0.
            m_backend->PressSlotKey(port, static_cast<uint8_t>(command.value), command.value2 - 1);
            return true;
        case sim::SimControlOp::kDpi:
            return m_backend->PressDpiButton(port);
        default:
            return false;
    }
}

uint16_t SimulatedDevices::KindOfPath(const std::string& path) const {
    sim::SimKind kind;
    sim::SimPath via;
    // 0 with no simulator or when the backend cannot describe the path.
    if (!m_backend || !m_backend->Describe(path, kind, via)) {
        return 0;
    }
    return KindCode(kind, via);
}

uint16_t SimulatedKindOfPath(const std::string& path) {
    // 0 when no simulator is installed or the installed one has been destroyed.
    const SimulatedDevices* active = g_active.load();
    return active != nullptr ? active->KindOfPath(path) : 0;
}

}  // namespace app
