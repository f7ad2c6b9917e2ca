// CSdkServer: other lighting programs drive the devices. It speaks the
// network protocol of OpenRGB's SDK (SdkProtocol.h) to a few clients at
// once, on the loopback address unless the user opens it to the local
// network, and shows every connected device as a controller
// (SdkControllers.h); a device's index is its place among the connected
// devices in the order the program met them, so it changes only when the
// devices do, and clients are told then (device list updated).
//
// A client that picks "Direct" gives the device a temporary lighting, as
// the game's lighting does: the device's static mode, over which the frames
// the client sends are streamed by the session's own worker at the device's
// pace, the newest frame winning. A client that picks one of the device's
// modes gives it that mode as a temporary lighting. Neither reaches the
// user's profile; when the last client that changed a device goes, or the
// server stops, the device gets exactly its own lighting back. Saving a mode
// to the device's memory is not offered to clients.
//
// Everything runs on the UI thread: the sockets are read as bytes come (a
// packet is handled without waiting on any device), and a client that sends
// a malformed packet is disconnected while the program goes on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/MessageRouter.h"
#include "app/SdkControllers.h"
#include "app/SdkProtocol.h"
#include "platform/SettingsStore.h"
#include "platform/TcpServer.h"

namespace app {

class SessionRegistry;

class CSdkServer : public IWindowFeature {
public:
    static constexpr int kMaxClients = 4;
    static constexpr int kStallMs = 5000;
    // How often the device list is looked at while clients are connected.
    static constexpr int kDeviceCheckMs = 500;
    // Arms a window timer of the main window: its identifier and period.
    using TimerArm = std::function<void(DuiLib::UINT id, int ms)>;
    // Shows the user a text (a message box of the main window).
    using Teller = std::function<void(const std::string& text)>;

    // englishFile: the language file the names are given in ("lan_en.xml").
    CSdkServer(SessionRegistry& sessions, TimerArm armTimer, Teller tell = {},
               const std::string& englishFile = "lan_en.xml");
    ~CSdkServer() override;
    CSdkServer(const CSdkServer&) = delete;
    CSdkServer& operator=(const CSdkServer&) = delete;

    void RegisterRoutes(CNotifyRouter& notify, CMessageRouter& messages) override;

    // Starts, moves or stops the server as the setting says (port 0: one the
    // system picks). False when it should listen and cannot.
    bool Apply(const platform::LightingServerSetting& setting);
    // The stored setting, changed by the user: a port that cannot be had
    // (another program's, often OpenRGB's own server) is told.
    void ApplyStored();
    // Every client dropped, every device its own lighting back.
    void Stop();
    // How long a client may stay in the middle of a packet (shorter in
    // tests); taken at the next start.
    void SetStallMs(int ms) { m_stallMs = ms; }
    bool Listening() const { return m_tcp.Listening(); }
    uint16_t Port() const { return m_tcp.Port(); }
    int ClientCount() const { return m_tcp.ClientCount(); }
    // Looks at the device list: clients hear of a change, a device that went
    // away is let go (the timer's work, callable from tests).
    void CheckDevices();

private:
    struct Client {
        sdk::PacketReader reader;
        uint32_t version = 0;
        std::string name;
    };
    // A device a client changed: who changed it, whether it runs Direct,
    // and the client's colours of its LEDs.
    struct Held {
        std::set<int> clients;
        bool direct = false;
        int mode = kSdkDirectMode;
        std::vector<uint32_t> colours;
    };

    void OnReceived(int client, const uint8_t* data, std::size_t n);
    void OnDisconnected(int client);
    // False: the packet is malformed and the client goes.
    bool Handle(int client, const sdk::Packet& packet);
    bool HandleDevicePacket(int client, const sdk::Packet& packet);
    bool UpdateColours(int client, devices::DeviceSession& session, const SdkDevice& device,
                       const sdk::Packet& packet);
    bool UpdateMode(int client, devices::DeviceSession& session, const SdkDevice& device,
                    const sdk::Packet& packet);
    void Reply(int client, uint32_t index, uint32_t id, const std::vector<uint8_t>& payload);

    // The devices as controllers now: connected and contacted.
    std::vector<devices::DeviceSession*> Controllers() const;
    Held& Hold(int client, devices::DeviceSession& session);
    void TakeDirect(devices::DeviceSession& session, Held& held);
    void ShowColours(devices::DeviceSession& session, const Held& held);
    void Release(devices::DeviceSession* session);

    SessionRegistry& m_sessions;
    TimerArm m_armTimer;
    Teller m_tell;
    EnglishTexts m_english;
    platform::TcpServer m_tcp;
    platform::LightingServerSetting m_setting;
    int m_stallMs = kStallMs;
    std::map<int, Client> m_clients;
    std::map<devices::DeviceSession*, Held> m_held;
    // How each device was last described to a client.
    std::map<devices::DeviceSession*, SdkDevice> m_described;
    // The controller list clients were last told of.
    std::vector<devices::DeviceSession*> m_listed;
};

}  // namespace app
