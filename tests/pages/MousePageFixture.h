// The mouse page on its shipped layout, set up as discovery sets it up,
// against a simulated mouse plugged in by cable or through its receiver; the
// profile goes to a folder of the test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "PageTestSupport.h"
#include "firmware/SimBackend.h"
#include "pages/VexmoorMouseDevice.h"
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
    }
    void TearDown() override {
        if (m_pm.GetRoot() != nullptr) {
            m_pm.DetachAndDeleteRoot();
        }
        platform::InstallHidBackend(nullptr);
    }

    pages::CVexmoorMouseDevice* MakePage() {
        auto* page = pagetest::BuildPage<pages::CVexmoorMouseDevice>(m_pm, kMouseLayout);
        if (page != nullptr) {
            page->SetPageXml(kMouseLayout);
            page->SetKeyButtonCount(11);
            page->SetLedCount(15);
            page->SetDeviceFolderName("mouse");
            page->SetDataRoots(std::filesystem::path(ZENTOR_SOURCE_DIR) / "DefaultData",
                               m_user.Path());
            page->SetModelIndex(1);
            page->SetScreenSize(1920, 1080);
            page->InitPage();
        }
        m_page = page;
        return page;
    }

    void Connect(pages::CVexmoorMouseDevice& page, sim::SimPath path = sim::SimPath::kCable) {
        m_port = m_backend->Plug(m_mouse, path);
        const bool receiver = path == sim::SimPath::kReceiver;
        device::DeviceLink& link = page.Link();
        device::HidInterface& slot = receiver ? link.WirelessInterface() : link.WiredInterface();
        std::lock_guard<std::recursive_mutex> lock(link.IoLock());
        EXPECT_TRUE(slot.Open(m_backend->PathOf(m_port, 0xFF1C, 0x92), true, true, true, false));
        link.SetOpen(true);
        link.SetMode(receiver ? device::LINK_MODE_24G : device::LINK_MODE_WIRED);
    }

    std::vector<uint8_t> Commands() const {
        std::vector<uint8_t> commands;
        for (const auto& request : m_mouse->Requests()) {
            commands.push_back(request[3]);
        }
        return commands;
    }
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
    DuiLib::CPaintManagerUI m_pm;
};

}  // namespace pagetest
