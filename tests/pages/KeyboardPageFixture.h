// The keyboard page on its shipped layout, a view over a keyboard session
// set up as the page host sets them up, against a simulated keyboard plugged
// in by cable or through its receiver; the profile goes to a folder of the
// test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "PageTestSupport.h"
#include "devices/KeyboardSession.h"
#include "firmware/SimBackend.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"

namespace pagetest {

inline constexpr char kLayout[] = "XML/DeviceXml/keyboarddevice.xml";
inline constexpr int kLeftShift = 84;
inline constexpr int kNonUsBackslash = 102;
inline constexpr int kKana = 83;
inline constexpr int kEsc = 0;
inline constexpr int kF1 = 1;

// The HID usages of the keys only Japanese, Korean and Brazilian keyboards
// have; without them the simulated keyboard is an ISO keyboard.
inline const std::set<uint8_t> kNonIsoUsages = {0x87, 0x88, 0x89, 0x8A, 0x8B, 0x90, 0x91, 0x85};

class KeyboardPageTest : public ::testing::Test {
public:
    void SetUp() override {
        pagetest::EnsureApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        m_backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(m_backend);
        m_keyboard = m_backend->AddDevice(sim::SimKind::kKeyboard);
        NewSession();
    }
    // The page goes before its session, the session before the simulator.
    void TearDown() override {
        if (m_pm.GetRoot() != nullptr) {
            m_pm.DetachAndDeleteRoot();
        }
        m_session.reset();
        platform::InstallHidBackend(nullptr);
    }

    // A new keyboard session as the page host makes one.
    void NewSession() {
        m_session = std::make_unique<devices::KeyboardSession>();
        m_session->SetDeviceFolderName("keyboard");
        m_session->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData",
                                m_user.Path());
        m_session->SetModelIndex(0);
    }

    pages::CVexmoorKeyboardDevice* MakePage() {
        auto* page = pagetest::BuildPage<pages::CVexmoorKeyboardDevice>(m_pm, kLayout);
        if (page != nullptr) {
            page->SetPageXml(kLayout);
            page->SetKeyButtonCount(170);
            page->SetLedCount(170);
            page->AttachSession(*m_session);
            page->InitPage();
        }
        m_page = page;
        return page;
    }

    int Connect(sim::SimPath path = sim::SimPath::kCable) {
        m_port = m_backend->Plug(m_keyboard, path);
        EXPECT_TRUE(testing_support::OpenSimLink(m_session->Link(), *m_backend, m_port, path));
        return m_port;
    }

    // First contact with the keyboard, its lighting worker stopped again
    // (the tests show frames themselves), and what the session told the page
    // shown.
    bool Contact() {
        const devices::CommandOutcome outcome = m_session->FirstContact().Wait();
        EXPECT_TRUE(outcome.Done()) << devices::ResultName(outcome.result);
        m_session->StopLightWorker();
        DuiLib::CUiTestDriver::ProcessEvents(20);
        return outcome.Done();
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

    devices::KeyboardSession& Keyboard() { return *m_session; }
    uint8_t* Slot(int slot) { return m_keyboard->Params().data() + slot * 25; }
    DuiLib::COptionUI* Option(const std::string& name) {
        return m_pm.FindControl<DuiLib::COptionUI>(name);
    }
    // The file of the profile the session has selected.
    std::filesystem::path ProfileFile() const { return m_session->ProfilePath(); }

    std::shared_ptr<sim::SimBackend> m_backend;
    std::shared_ptr<sim::FirmwareModel> m_keyboard;
    int m_port = 0;
    pages::CVexmoorKeyboardDevice* m_page = nullptr;
    testing_support::TempFolder m_user;
    std::unique_ptr<devices::KeyboardSession> m_session;
    DuiLib::CPaintManagerUI m_pm;
};

}  // namespace pagetest
