// The lighting editor in the real main window with simulated devices: the
// keyboard's page, its editor, its profile file and the simulated keyboard's
// memory, and the user's ways with the editor's controls.
#pragma once

#include <gtest/gtest.h>
#include <algorithm>

#include <functional>
#include <memory>
#include <string>

#include "MainWndTestSupport.h"
#include "app/SimulatedDevices.h"
#include "lighting/LightControlUI.h"
#include "pages/VexmoorKeyboardDevice.h"
#include "profile/JsonFile.h"
#include "support/Watchdog.h"
#include "ui/DeviceOptionUI.h"
#include "uilib/ColorPaletteUI.h"
#include "uilib/OptionUI.h"
#include "uilib/SliderUI.h"
#include "uilib/TabLayoutUI.h"

namespace lighttest {

using apptest::MainWndHarness;
using apptest::WaitUntil;

// Bytes of the keyboard's settings block of slot 0.
constexpr std::size_t kMode = 1;
constexpr std::size_t kBrightness = 2;
constexpr std::size_t kSpeedInverse = 3;
constexpr std::size_t kFx = 4;
constexpr std::size_t kMultiColour = 5;
constexpr std::size_t kRed = 6;
constexpr std::size_t kGreen = 7;
constexpr std::size_t kBlue = 8;

class LightEditorWindowTest : public ::testing::Test {
protected:
    // The simulated devices plugged in ("keyboard,mouse", ...).
    virtual const char* Devices() const { return "keyboard"; }
    void SetUp() override {
        devices = std::make_unique<app::SimulatedDevices>();
        ASSERT_TRUE(devices->Install(Devices()));
        h = std::make_unique<MainWndHarness>();
        ASSERT_TRUE(h->WaitShown());
        ASSERT_TRUE(WaitUntil(
            [&] { return Keyboard() != nullptr && Keyboard()->Keyboard().Tables().read; }, 5000));
        // Each page makes its first contact from a timer of its own: a device
        // not yet contacted would read its settings after the window settled.
        ASSERT_TRUE(WaitUntil([&] { return ContactedDevices() == DeviceCount(); }, 5000));
        // What first contact read is shown once it has all been read.
        ASSERT_TRUE(h->Settle());
        ASSERT_NE(Editor(), nullptr);
    }
    void TearDown() override {
        h.reset();
        devices.reset();
    }
    pages::CVexmoorKeyboardDevice* Keyboard() {
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            if (auto* page = dynamic_cast<pages::CVexmoorKeyboardDevice*>(
                    h->wnd->Strip().Option(i)->GetPage())) {
                return page;
            }
        }
        return nullptr;
    }
    int DeviceCount() const {
        const std::string devices = Devices();
        return 1 + static_cast<int>(std::count(devices.begin(), devices.end(), ','));
    }
    int ContactedDevices() {
        int contacted = 0;
        for (int i = 0; h->wnd->Strip().Option(i) != nullptr; ++i) {
            pages::CVexmoorUSBDevice* page = h->wnd->Strip().Option(i)->GetPage();
            if (page != nullptr && page->HasSession() && page->Session().Contacted()) {
                ++contacted;
            }
        }
        return contacted;
    }
    lighting::CLightControlUI* Editor() {
        return h->Driver().Find<lighting::CLightControlUI>("LightControlItem");
    }
    // The byte of the keyboard's memory once what the window sent has reached it.
    uint8_t Block(std::size_t offset) {
        EXPECT_TRUE(h->Settle());
        return devices->DeviceOf(sim::SimKind::kKeyboard)->Params()[offset];
    }
    Json::Value LightInfo() {
        return profile::ReadJsonFile(Keyboard()->Session().ProfilePath())["Device"][0]["LightInfo"];
    }
    // The lighting the keyboard's session holds now.
    profile::LightInfo Page() { return Keyboard()->Session().Lighting(); }
    sim::FirmwareModel& Firmware() { return *devices->DeviceOf(sim::SimKind::kKeyboard); }
    // The keyboard's entry of its profile file, as saved.
    Json::Value ProfileEntry() {
        return profile::ReadJsonFile(Keyboard()->Session().ProfilePath())["Device"][0];
    }
    // A slider let go at value, as the slider reports it.
    void Slide(const std::string& name, int value) {
        auto* slider = h->Driver().Find<DuiLib::CSliderUI>(name);
        ASSERT_NE(slider, nullptr) << name;
        slider->SetValue(value);
        h->wnd->GetPaintManager().SendNotify(slider, "valuechanged");
    }
    // A colour typed into an edit, then the edit left.
    void Type(const std::string& name, const std::string& text) {
        DuiLib::CControlUI* edit = h->Driver().Find(name);
        ASSERT_NE(edit, nullptr) << name;
        edit->SetPlainText("");
        ASSERT_TRUE(h->Driver().TypeText(name, text));
        ASSERT_TRUE(h->Driver().Focus("light_combo_modeSelect"));
    }

    std::unique_ptr<app::SimulatedDevices> devices;
    std::unique_ptr<MainWndHarness> h;
};

}  // namespace lighttest
