/*
 * Serves the lighting-control protocol over TCP. Bytes from each client go to its packet reader,
 * each complete packet goes through Handle, and device packets are resolved against the current
 * list of open, contacted sessions. Per-client state lives in m_clients, the devices that clients
 * drive live in m_held, and cached controller descriptions live in m_described; Stop clears all
 * three. Apply must succeed before any client can connect, and the timer it arms keeps m_listed
 * and m_held in line with the devices. Release is the only code here that hands a device its own
 * lighting back.
 */
#include "app/SdkServer.h"

#include <algorithm>

#include "app/LightSyncEffect.h"
#include "app/MainWndMessages.h"
#include "app/OutcomeTeller.h"
#include "app/SessionRegistry.h"
#include "platform/Trace.h"
#include "uilib/ResourceManager.h"

namespace app {

// The connect handler default-constructs the client's entry in m_clients, with version 0 and an
// empty reader, before the client sends anything.
CSdkServer::CSdkServer(SessionRegistry& sessions, TimerArm armTimer, Teller tell,
                       const std::string& englishFile)
    : m_sessions(sessions),
      m_armTimer(std::move(armTimer)),
      m_tell(std::move(tell)),
      m_tcp(platform::TcpServer::Handlers{
          // Every client hears of the device list's changes, asked or not.
          [this](int client) { m_clients[client]; },
          [this](int client, const uint8_t* data, std::size_t n) { OnReceived(client, data, n); },
          [this](int client) { OnDisconnected(client); }}) {
    // A missing language file is only traced; the server still builds, and later descriptions use
    // whatever m_english holds.
    if (!DuiLib::CResourceManager::ReadLanguage(englishFile, m_english)) {
        platform::TraceF("灯光程序服务：读不到 %s，名称以其键称呼", englishFile.c_str());
    }
}

CSdkServer::~CSdkServer() {
    // Stop also releases every held device, so destruction does not leave a device on a client's
    // lighting.
    Stop();
}

void CSdkServer::RegisterRoutes(CNotifyRouter&, CMessageRouter& messages) {
    messages.Add(kMsgLightingServerSetting, "OnLightingServerSetting",
                 [this](DuiLib::WPARAM, DuiLib::LPARAM) { ApplyStored(); });
    // The timer is armed again only while listening, so once Stop has run the check is not
    // renewed.
    messages.AddTimer(kTimerSdkDevices, "OnSdkDeviceCheck", [this] {
        CheckDevices();
        if (m_tcp.Listening()) {
            m_armTimer(kTimerSdkDevices, kDeviceCheckMs);
        }
    });
}

bool CSdkServer::Apply(const platform::LightingServerSetting& setting) {
    // The same setting again keeps the clients.
    if (setting.enabled && m_tcp.Listening() && setting.port == m_setting.port &&
        setting.localNetwork == m_setting.localNetwork) {
        return true;
    }
    // Any other change, including disabling, first drops every client and releases every held
    // device, so a moved server starts with no clients.
    Stop();
    m_setting = setting;
    if (!setting.enabled) {
        return true;
    }
    platform::TcpServer::Options options;
    options.port = setting.port;
    options.allAddresses = setting.localNetwork;
    options.maxClients = kMaxClients;
    // m_stallMs is read only here, which is why SetStallMs takes effect at the next start.
    options.stallMs = m_stallMs;
    if (!m_tcp.Listen(options)) {
        return false;
    }
    platform::TraceF("灯光程序服务：监听 %s:%u", setting.localNetwork ? "*" : "127.0.0.1",
                     static_cast<unsigned>(m_tcp.Port()));
    // m_listed starts as the current list, so the first timer check announces only a later change.
    m_listed = Controllers();
    m_armTimer(kTimerSdkDevices, kDeviceCheckMs);
    return true;
}

void CSdkServer::ApplyStored() {
    const platform::LightingServerSetting setting = platform::ReadLightingServerSetting();
    // A failed start is reported only when a Teller was given; the default is empty.
    if (!Apply(setting) && m_tell) {
        m_tell(COutcomeTeller::TextOf("sdk_port_taken_text", setting.port));
    }
}

void CSdkServer::Stop() {
    m_tcp.Close();
    m_clients.clear();
    m_described.clear();
    // Release erases the entry it is given, so the loop keeps taking the new first entry instead
    // of iterating.
    while (!m_held.empty()) {
        Release(m_held.begin()->first);
    }
}

std::vector<devices::DeviceSession*> CSdkServer::Controllers() const {
    std::vector<devices::DeviceSession*> sessions = m_sessions.Snapshot();
    // The registry's order is kept, so an index is a position among open, contacted sessions; if
    // session 1 of 0, 1 and 2 closes, the old index 2 becomes 1.
    std::erase_if(sessions,
                  [](devices::DeviceSession* s) { return !s->IsOpen() || !s->Contacted(); });
    return sessions;
}

void CSdkServer::CheckDevices() {
    const std::vector<devices::DeviceSession*> now = Controllers();
    // The iterator is advanced before Release erases that session's entry, which would otherwise
    // invalidate it.
    for (auto it = m_held.begin(); it != m_held.end();) {
        devices::DeviceSession* session = (it++)->first;
        if (std::find(now.begin(), now.end(), session) == now.end()) {
            Release(session);
        }
    }
    // The comparison is element by element, so a reordering counts as a change, as does an
    // addition or a removal.
    if (now == m_listed) {
        return;
    }
    m_listed = now;
    // Cached descriptions are dropped, so the next packet for each device describes it afresh.
    m_described.clear();
    for (const auto& [client, state] : m_clients) {
        // Every known client gets this with device index 0 and an empty payload, whether or not it
        // ever asked for the list.
        Reply(client, 0, sdk::kDeviceListUpdated, {});
    }
}

void CSdkServer::OnReceived(int client, const uint8_t* data, std::size_t n) {
    m_clients[client].reader.Feed(data, n);
    sdk::Packet packet;
    for (;;) {
        const sdk::PacketReader::Result result = m_clients[client].reader.Next(packet);
        if (result == sdk::PacketReader::Result::kNeedMore) {
            break;
        }
        // A malformed packet, or one that Handle rejects, drops the connection; later packets in
        // the same data are never handled.
        if (result == sdk::PacketReader::Result::kBad || !Handle(client, packet)) {
            platform::TraceF("灯光程序服务：客户端 %d 的数据包无效 (%u)，断开", client,
                             static_cast<unsigned>(packet.header.id));
            m_tcp.Drop(client);
            return;
        }
        // A client that does not read its answers is gone by now.
        if (m_clients.count(client) == 0) {
            // Returning here keeps the m_clients[client] below from re-creating the entry that the
            // disconnect erased.
            return;
        }
    }
    // The TCP server is told whether a partial packet is buffered, which is the case the stall
    // limit is about.
    m_tcp.SetMidMessage(client, m_clients[client].reader.MidPacket());
}

void CSdkServer::OnDisconnected(int client) {
    m_clients.erase(client);
    // Sessions are gathered first and released after the loop, since Release erases from m_held.
    std::vector<devices::DeviceSession*> released;
    for (auto& [session, held] : m_held) {
        held.clients.erase(client);
        // A device stays held while any other client that changed it is still connected.
        if (held.clients.empty()) {
            released.push_back(session);
        }
    }
    for (devices::DeviceSession* session : released) {
        Release(session);
    }
}

void CSdkServer::Reply(int client, uint32_t index, uint32_t id,
                       const std::vector<uint8_t>& payload) {
    m_tcp.Send(client, sdk::EncodePacket(index, id, payload));
}

bool CSdkServer::Handle(int client, const sdk::Packet& packet) {
    Client& state = m_clients[client];
    const uint32_t id = packet.header.id;
    uint32_t value = 0;
    switch (id) {
        case sdk::kProtocolVersion:
            if (!sdk::ParseProtocolVersion(packet.payload, value)) {
                return false;
            }
            // The agreed version is the lower of the two: a client offering more than
            // kServerVersion is treated as kServerVersion, and the reply always names the server's
            // own version.
            state.version = std::min(value, sdk::kServerVersion);
            Reply(client, 0, id, sdk::EncodeU32(sdk::kServerVersion));
            return true;
        case sdk::kControllerCount:
            // Refreshing m_listed here means the timer will not later announce a list this client
            // was just counted from.
            m_listed = Controllers();
            // The reply goes out before the shape check, so a malformed request is still answered
            // before the drop.
            Reply(client, 0, id, sdk::EncodeU32(static_cast<uint32_t>(m_listed.size())));
            return sdk::CheckShape(id, packet.payload);
        case sdk::kSetClientName:
            // The name runs up to the first zero byte, or over the whole payload when there is
            // none.
            state.name.assign(packet.payload.begin(),
                              std::find(packet.payload.begin(), packet.payload.end(), 0));
            platform::TraceF("灯光程序服务：客户端 %d 是 \"%s\"", client, state.name.c_str());
            return sdk::CheckShape(id, packet.payload);
        case sdk::kProfileList:
        case sdk::kPluginList:
            Reply(client, 0, id, sdk::EncodeEmptyList());
            return sdk::CheckShape(id, packet.payload);
        case sdk::kControllerData:
        case sdk::kResizeZone:
        case sdk::kClearSegments:
        case sdk::kAddSegment:
        case sdk::kUpdateLeds:
        case sdk::kUpdateZoneLeds:
        case sdk::kUpdateSingleLed:
        case sdk::kSetCustomMode:
        case sdk::kUpdateMode:
        case sdk::kSaveMode:
            return HandleDevicePacket(client, packet);
        default:
            // Profiles are not kept for clients, rescans need no asking, and
            // a packet of a later protocol is passed over as its senders expect.
            return sdk::CheckShape(id, packet.payload);
    }
}

bool CSdkServer::HandleDevicePacket(int client, const sdk::Packet& packet) {
    const uint32_t index = packet.header.deviceIndex;
    const std::vector<devices::DeviceSession*> controllers = Controllers();
    // The index from the header is checked against a fresh controller list, not m_listed; an index
    // past its end drops the client.
    if (index >= controllers.size()) {
        return false;
    }
    devices::DeviceSession& session = *controllers[index];
    // A client's request for the controller describes it afresh; frames use
    // the description of the last request.
    const uint32_t id = packet.header.id;
    auto described = m_described.find(&session);
    if (id == sdk::kControllerData || described == m_described.end()) {
        described =
            m_described.insert_or_assign(&session, DescribeDevice(session, m_english)).first;
    }
    SdkDevice& device = described->second;
    auto held = m_held.find(&session);
    // The described active mode is overwritten with the mode a client set, so controller-data
    // replies report it.
    if (held != m_held.end()) {
        device.controller.activeMode = held->second.mode;
    }
    switch (id) {
        case sdk::kControllerData: {
            uint32_t version = 0;
            if (!sdk::ParseDataRequest(packet.payload, version)) {
                return false;
            }
            // While the device runs Direct the reply carries the client's colours: the colour list
            // is sized to the LED count, then overwritten as far as both reach; for example, 10
            // held colours over 12 LEDs replace the first 10 and keep the last 2.
            if (held != m_held.end() && held->second.direct) {
                device.controller.colours.resize(device.controller.leds.size(), 0);
                std::copy_n(held->second.colours.begin(),
                            std::min(held->second.colours.size(), device.controller.colours.size()),
                            device.controller.colours.begin());
            }
            Reply(client, index, id, sdk::EncodeController(device.controller, version));
            return true;
        }
        case sdk::kUpdateLeds:
        case sdk::kUpdateZoneLeds:
        case sdk::kUpdateSingleLed:
            return UpdateColours(client, session, device, packet);
        case sdk::kSetCustomMode:
            if (!sdk::CheckShape(id, packet.payload)) {
                return false;
            }
            // Hold comes after the shape check, so a malformed request neither holds nor changes
            // the device.
            TakeDirect(session, Hold(client, session));
            return true;
        case sdk::kUpdateMode:
            return UpdateMode(client, session, device, packet);
        case sdk::kSaveMode: {
            uint32_t mode = 0;
            sdk::Mode block;
            // The payload is still parsed against the client's version and the mode count, so a
            // malformed save drops the client; nothing is written.
            platform::Trace("灯光程序服务：不写入设备存储，忽略保存模式");
            return sdk::ParseUpdateMode(packet.payload, m_clients[client].version,
                                        device.controller.modes.size(), mode, block);
        }
        default:
            return sdk::CheckShape(id, packet.payload);
    }
}

bool CSdkServer::UpdateColours(int client, devices::DeviceSession& session, const SdkDevice& device,
                               const sdk::Packet& packet) {
    const std::size_t ledCount = device.controller.leds.size();
    auto found = m_held.find(&session);
    // An update starts from the client's last colours, or from the description when there are
    // none, padded with zeros to the LED count.
    std::vector<uint32_t> colours = found != m_held.end() && !found->second.colours.empty()
                                        ? found->second.colours
                                        : device.controller.colours;
    colours.resize(ledCount, 0);
    std::vector<uint32_t> given;
    if (packet.header.id == sdk::kUpdateLeds) {
        if (!sdk::ParseUpdateLeds(packet.payload, ledCount, given)) {
            return false;
        }
        std::copy(given.begin(), given.end(), colours.begin());
    } else if (packet.header.id == sdk::kUpdateZoneLeds) {
        // One zone, holding every LED.
        uint32_t zone = 0;
        if (!sdk::ParseUpdateZoneLeds(packet.payload, {static_cast<uint32_t>(ledCount)}, zone,
                                      given)) {
            return false;
        }
        std::copy(given.begin(), given.end(), colours.begin());
    } else {
        uint32_t led = 0;
        uint32_t colour = 0;
        if (!sdk::ParseUpdateSingleLed(packet.payload, ledCount, led, colour)) {
            return false;
        }
        colours[led] = colour;
    }
    // Colours are kept for a device in another mode, and shown once it runs
    // Direct, as the LEDs of a device in an effect show nothing of them.
    Held& held = Hold(client, session);
    // The device is held only once parsing has succeeded, and its colours are kept even while they
    // are not shown.
    held.colours = std::move(colours);
    if (held.direct) {
        ShowColours(session, held);
    }
    return true;
}

bool CSdkServer::UpdateMode(int client, devices::DeviceSession& session, const SdkDevice& device,
                            const sdk::Packet& packet) {
    uint32_t k = 0;
    sdk::Mode mode;
    const uint32_t version = m_clients[client].version;
    if (!sdk::ParseUpdateMode(packet.payload, version, device.controller.modes.size(), k, mode)) {
        return false;
    }
    Held& held = Hold(client, session);
    // Direct goes through TakeDirect, which does nothing when the device already runs Direct.
    if (k == kSdkDirectMode) {
        TakeDirect(session, held);
        return true;
    }
    // Any other mode stops host frames, leaves lighting in step, and sets that mode's lighting,
    // built from the session's current lighting, as temporary before Commit.
    held.direct = false;
    held.mode = static_cast<int>(k);
    session.SetHostFrame(false);
    session.SetSync(false);
    session.SetTemporaryLighting(
        LightingOfMode(device, static_cast<int>(k), mode, version, session.Lighting()));
    session.Commit();
    platform::TraceF("灯光程序服务：设备 %d 模式 %d", session.Kind(),
                     device.ownModes[static_cast<std::size_t>(k - 1)]);
    return true;
}

CSdkServer::Held& CSdkServer::Hold(int client, devices::DeviceSession& session) {
    // operator[] creates the entry on a client's first change to a device; the set ignores a
    // client that is already listed.
    Held& held = m_held[&session];
    held.clients.insert(client);
    return held;
}

// The device runs its static mode, out of any lighting in step, and the
// frames come from the client.
void CSdkServer::TakeDirect(devices::DeviceSession& session, Held& held) {
    // Returning early keeps a repeated Direct request from resetting the held colours or
    // relighting the device.
    if (held.direct) {
        return;
    }
    held.direct = true;
    held.mode = kSdkDirectMode;
    // Without earlier colours from a client, Direct starts from the device's described colours.
    if (held.colours.empty()) {
        held.colours = DescribeDevice(session, m_english).controller.colours;
    }
    profile::LightInfo light = session.Lighting();
    const int mode = ModeOfSyncType(session.Kind(), SyncType::kStatic);
    // A negative result leaves the current selection in place.
    if (mode >= 0) {
        light.selectItem = static_cast<uint8_t>(mode);
    }
    // Sync is turned off and the static lighting is set before host frames are enabled and
    // committed, and then the held colours go out as the first frame.
    session.SetSync(false);
    session.SetTemporaryLighting(light);
    session.SetHostFrame(true);
    session.Commit();
    ShowColours(session, held);
    platform::TraceF("灯光程序服务：设备 %d 由其他程序逐灯控制", session.Kind());
}

void CSdkServer::ShowColours(devices::DeviceSession& session, const Held& held) {
    session.SetFrame(FrameOfColours(session, held.colours));
}

void CSdkServer::Release(devices::DeviceSession* session) {
    // Releasing a device that no client holds does nothing.
    auto it = m_held.find(session);
    if (it == m_held.end()) {
        return;
    }
    // The entry is erased before the session is restored; the loops over m_held that call Release
    // rely on this to make progress.
    m_held.erase(it);
    session->SetHostFrame(false);
    session->ClearTemporaryLighting();
    session->Commit();
    platform::TraceF("灯光程序服务：设备 %d 恢复自己的灯光", session->Kind());
}

}  // namespace app
