// The mouse page on its shipped layout, a view over a mouse session set up
// as the page host sets them up, against a simulated mouse plugged in by
// cable or through its receiver; the profile goes to a folder of the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "PageTestSupport.h"
#include "devices/MouseSession.h"
#include "firmware/SimBackend.h"
#include "pages/VexmoorMouseDevice.h"
#include "support/SimLink.h"
#include "support/TempFolder.h"
#include "uilib/EditUI.h"
#include "uilib/OptionUI.h"
#include "uilib/ResourceManager.h"

namespace pagetest {

inline constexpr char kMouseLayout[] = "XML/DeviceXml/mousedevice.xml";

class MousePageTest : public ::testing::Test {
public:
    void SetUp() override {
        pagetest::EnsureApp();
        DuiLib::CPaintManagerUI::SetResourcePath(ZENTOR_SOURCE_DIR "/skin/");
        DuiLib::CResourceManager::GetInstance().LoadLanguage("lan_en.xml");
        m_backend = std::make_shared<sim::SimBackend>();
        platform::InstallHidBackend(m_backend);
        m_mouse = m_backend->AddDevice(sim::SimKind::kMouse);
        NewSession();
    }
    // The page goes before its session, the session before the simulator.
    void TearDown() override {
        DropPage();
        m_session.reset();
        platform::InstallHidBackend(nullptr);
    }

    // A new mouse session as the page host makes one.
    void NewSession() {
        m_session = std::make_unique<devices::MouseSession>();
        m_session->SetDeviceFolderName("mouse");
        m_session->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData",
                                m_user.Path());
        m_session->SetModelIndex(1);
        m_session->SetScreenSize(1920, 1080);
    }
    void DropPage() {
        if (m_pm.GetRoot() != nullptr) {
            m_pm.DetachAndDeleteRoot();
        }
        m_page = nullptr;
    }

    pages::CVexmoorMouseDevice* MakePage() {
        auto* page = pagetest::BuildPage<pages::CVexmoorMouseDevice>(m_pm, kMouseLayout);
        if (page != nullptr) {
            page->SetPageXml(kMouseLayout);
            page->SetKeyButtonCount(11);
            page->SetLedCount(15);
            page->AttachSession(*m_session);
            page->InitPage();
        }
        m_page = page;
        return page;
    }

    void Connect(sim::SimPath path = sim::SimPath::kCable) {
        m_port = m_backend->Plug(m_mouse, path);
        EXPECT_TRUE(testing_support::OpenSimLink(m_session->Link(), *m_backend, m_port, path));
    }

    // First contact with the mouse, its lighting worker stopped again, and
    // what the session told the page shown; the outcome.
    devices::CommandOutcome Contact() {
        const devices::CommandOutcome outcome = m_session->FirstContact().Wait();
        m_session->StopLightWorker();
        DuiLib::CUiTestDriver::ProcessEvents(20);
        return outcome;
    }

    devices::MouseSession& Mouse() { return *m_session; }
    // Slot 0's settings block in the mouse.
    uint8_t* Block() { return m_mouse->Params().data(); }
    // Stage i's X value in slot 0's block.
    int StageX(int i) { return Block()[14 + 9 * i + 2] | Block()[14 + 9 * i + 3] << 8; }
    DuiLib::COptionUI* Option(const std::string& name) {
        return m_pm.FindControl<DuiLib::COptionUI>(name);
    }
    DuiLib::CEditUI* Edit(int stage) {
        return m_pm.FindControl<DuiLib::CEditUI>("DPI_edit_" + std::to_string(stage));
    }
    // Sets a check as the user would leave it (the page is then told).
    void Check(const std::string& name, bool selected) { Option(name)->Selected(selected, false); }

    std::shared_ptr<sim::SimBackend> m_backend;
    std::shared_ptr<sim::FirmwareModel> m_mouse;
    int m_port = 0;
    pages::CVexmoorMouseDevice* m_page = nullptr;
    testing_support::TempFolder m_user;
    std::unique_ptr<devices::MouseSession> m_session;
    DuiLib::CPaintManagerUI m_pm;
};

}  // namespace pagetest
