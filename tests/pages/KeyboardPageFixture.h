// The keyboard page on its shipped layout, set up as discovery sets it up,
// against a simulated keyboard plugged in by cable or through its receiver;
// the profile goes to a folder of the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>

#include "PageTestSupport.h"
#include "firmware/SimBackend.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/TempFolder.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"
#include "uilib/UiTestDriver.h"

namespace pagetest {

inline constexpr char kLayout[] = "XML/DeviceXml/keyboarddevice.xml";
inline constexpr int kLeftShift = 84;
inline constexpr int kNonUsBackslash = 102;
inline constexpr int kKana = 83;
inline constexpr int kEsc = 0;

// The HID usages of the keys only Japanese, Korean and Brazilian keyboards
// have; without them the simulated keyboard is an ISO keyboard.
inline const std::set<uint8_t> kNonIsoUsages = {0x87, 0x88, 0x89, 0x8A, 0x8B, 0x90, 0x91, 0x85};

// Its helpers and members are public: cases of a table reach them from
// lambdas.
class KeyboardPageTest : public ::testing::Test {
public:
    void SetUp() override {
        pagetest::EnsureApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        m_backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(m_backend);
        m_keyboard = m_backend->AddDevice(sim::SimKind::kKeyboard);
    }
    void TearDown() override {
        if (m_pm.GetRoot() != nullptr) {
            m_pm.DetachAndDeleteRoot();
        }
        platform::InstallHidBackend(nullptr);
    }

    pages::CVexmoorKeyboardDevice* MakePage() {
        auto* page = pagetest::BuildPage<pages::CVexmoorKeyboardDevice>(m_pm, kLayout);
        if (page != nullptr) {
            page->SetPageXml(kLayout);
            page->SetKeyButtonCount(170);
            page->SetLedCount(170);
            page->SetDeviceFolderName("keyboard");
            page->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData",
                               m_user.Path());
            page->SetModelIndex(0);
            page->InitPage();
        }
        m_page = page;
        return page;
    }

    int Connect(pages::CVexmoorKeyboardDevice& page, sim::SimPath path = sim::SimPath::kCable) {
        m_port = m_backend->Plug(m_keyboard, path);
        const bool receiver = path == sim::SimPath::kReceiver;
        device::DeviceLink& link = page.Link();
        device::HidInterface& slot = receiver ? link.WirelessInterface() : link.WiredInterface();
        std::lock_guard<std::recursive_mutex> lock(link.IoLock());
        EXPECT_TRUE(slot.Open(m_backend->PathOf(m_port, 0xFF1C, 0x92), true, true, true, false));
        link.SetOpen(true);
        link.SetMode(receiver ? device::LINK_MODE_24G : device::LINK_MODE_WIRED);
        return m_port;
    }

    // Leaves the keyboard only the keys of an ISO layout.
    void MakeIsoKeyboard() {
        std::vector<uint8_t>& keys = m_keyboard->DefaultKeyTable();
        std::vector<uint8_t> kept;
        for (std::size_t k = 0; k + 2 < keys.size(); k += 3) {
            if (!(keys[k] == 0x20 && keys[k + 1] == 0 && kNonIsoUsages.count(keys[k + 2]) == 1)) {
                kept.insert(kept.end(), keys.begin() + k, keys.begin() + k + 3);
            }
        }
        keys = kept;
        const int n = static_cast<int>(kept.size() / 3);
        m_keyboard->Info()[5] = static_cast<uint8_t>(n);
        m_keyboard->LedTable().resize(static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            m_keyboard->LedTable()[static_cast<std::size_t>(k)] = static_cast<uint8_t>(n - 1 - k);
        }
    }

    std::vector<uint8_t> Commands() const {
        std::vector<uint8_t> commands;
        for (const auto& request : m_keyboard->Requests()) {
            commands.push_back(request[3]);
        }
        return commands;
    }
    int Count(uint8_t command) const {
        const std::vector<uint8_t> commands = Commands();
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }
    uint8_t* Slot(int slot) { return m_keyboard->Params().data() + slot * 25; }
    DuiLib::COptionUI* Option(const std::string& name) {
        return m_pm.FindControl<DuiLib::COptionUI>(name);
    }
    // The file of the profile the last page made has selected.
    std::filesystem::path ProfileFile() const {
        return m_page != nullptr ? m_page->ProfilePath() : std::filesystem::path();
    }
    bool WaitFor(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            DuiLib::CUiTestDriver::ProcessEvents(5);
        }
        return done();
    }

    std::shared_ptr<sim::SimBackend> m_backend;
    std::shared_ptr<sim::FirmwareModel> m_keyboard;
    int m_port = 0;
    pages::CVexmoorKeyboardDevice* m_page = nullptr;
    testing_support::TempFolder m_user;
    DuiLib::CPaintManagerUI m_pm;
};

}  // namespace pagetest
