// The requests for the mouse's DPI stages and the report rates of the mouse
// and the keyboard (ControlDesk). Stages are counted from 1 as the page
// shows them; a rate is given in Hz.
#include <array>

#include "app/ControlDesk.h"
#include "devices/DeviceTypes.h"
#include "devices/KeyboardSession.h"
#include "devices/MouseDpi.h"
#include "devices/MouseSession.h"

namespace app {
namespace {

// The rates of the options, in their order.
constexpr std::array<int, devices::kReportRateOptions> kMouseRates = {125, 250, 500, 1000, 2000};
// The index of a rate in its array is the option number the device's system settings store, so
// 1000 Hz is option 3 for either device.
constexpr std::array<int, devices::kPollingRateOptions> kKeyboardRates = {125, 250, 500, 1000};

// Finds the option whose rate equals hz exactly. For example, 2000 gives 4 with the mouse's rates.
// Strings, null and rates missing from the array give -1.
template <std::size_t N>
int OptionOfRate(const std::array<int, N>& rates, const Json::Value& hz) {
    for (std::size_t i = 0; i < N; ++i) {
        if (hz.isIntegral() && hz.asLargestInt() == rates[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Joins the rates with ", " for the error text: "125, 250, 500, 1000" for the keyboard.
template <std::size_t N>
std::string RateList(const std::array<int, N>& rates) {
    std::string text;
    for (int rate : rates) {
        text += (text.empty() ? "" : ", ") + std::to_string(rate);
    }
    return text;
}

// The stage a request names (1-based), as an index of stages; -1 when none.
int StageOf(const Json::Value& stage, std::size_t stages) {
    // Rejects non-integers and anything outside 1..stages. With 5 stages, 5 gives index 4, while 0
    // or 6 give -1.
    if (!stage.isIntegral() || stage.asLargestInt() < 1 ||
        stage.asLargestInt() > static_cast<long long>(stages)) {
        return -1;
    }
    return static_cast<int>(stage.asLargestInt()) - 1;
}

}  // namespace

// The current stage is given 1-based like the stages. A stage whose X units the scale cannot turn
// into DPI is answered with a null dpi. SetDpi and SelectDpiStage answer with this too.
ControlDesk::Answer ControlDesk::DpiOf(devices::DeviceSession& session) const {
    auto* mouse = dynamic_cast<devices::MouseSession*>(&session);
    if (mouse == nullptr) {
        return Fail("only the mouse has DPI stages", true);
    }
    const devices::DpiScale scale = mouse->Tables().Scale();
    Answer answer;
    answer.result["current"] = mouse->CurrentStage() + 1;
    answer.result["stages"] = Json::Value(Json::arrayValue);
    for (const profile::DpiStage& stage : mouse->Stages()) {
        Json::Value entry;
        const std::optional<int> dpi = devices::DpiOfUnits(scale, stage.stageDPIX);
        entry["dpi"] = dpi ? Json::Value(*dpi) : Json::Value();
        entry["enabled"] = stage.stageActive != 0;
        answer.result["stages"].append(entry);
    }
    return answer;
}

void ControlDesk::SetDpi(devices::DeviceSession& session, const Json::Value& request,
                         const Done& done) {
    auto* mouse = dynamic_cast<devices::MouseSession*>(&session);
    if (mouse == nullptr) {
        done(Fail("only the mouse has DPI stages", true));
        return;
    }
    const int stage = StageOf(request["stage"], mouse->Stages().size());
    if (stage < 0) {
        done(Fail("the mouse has stages 1 to " + std::to_string(mouse->Stages().size()), true));
        return;
    }
    const devices::DpiScale scale = mouse->Tables().Scale();
    // The DPI range comes from converting the slider's two ends, 0 and sliderMax units. If either
    // conversion fails, the range is unknown. Unlike the request errors, that failure is passed
    // with the flag false.
    const std::optional<int> lowest = devices::DpiOfUnits(scale, 0);
    const std::optional<int> highest = devices::DpiOfUnits(scale, scale.sliderMax);
    if (!lowest || !highest) {
        done(Fail("the mouse has not told its DPI range", false));
        return;
    }
    const Json::Value& dpi = request["dpi"];
    if (!dpi.isIntegral() || dpi.asLargestInt() < *lowest || dpi.asLargestInt() > *highest) {
        done(Fail("the DPI must be " + std::to_string(*lowest) + " to " + std::to_string(*highest),
                  true));
        return;
    }
    const std::optional<int> units =
        devices::UnitsOfDpi(scale, static_cast<int>(dpi.asLargestInt()));
    mouse->SetStageUnits(stage, *units);
    // The answer is built by the lambda when Finish calls it, so it shows the stages as they are
    // then. The lambda holds session by reference.
    Finish(session, done, [this, &session] { return DpiOf(session); });
}

void ControlDesk::SelectDpiStage(devices::DeviceSession& session, const Json::Value& request,
                                 const Done& done) {
    auto* mouse = dynamic_cast<devices::MouseSession*>(&session);
    if (mouse == nullptr) {
        done(Fail("only the mouse has DPI stages", true));
        return;
    }
    const int stage = StageOf(request["stage"], mouse->Stages().size());
    // SelectStage refusing the stage gets the same answer as a stage out of range.
    if (stage < 0 || !mouse->SelectStage(stage)) {
        done(Fail("the mouse has no enabled stage " + std::to_string(stage + 1), true));
        return;
    }
    Finish(session, done, [this, &session] { return DpiOf(session); });
}

void ControlDesk::SetRate(devices::DeviceSession& session, const Json::Value& request,
                          const Done& done) {
    const Json::Value& hz = request["hz"];
    // The answer echoes the requested hz. The lambda holds its own copy, so it does not depend on
    // request once SetRate returns.
    auto result = [hz] {
        Answer answer;
        answer.result["hz"] = hz;
        return answer;
    };
    // The session's type decides which rate table and which setting apply. A session that is
    // neither a mouse nor a keyboard fails before anything is changed.
    if (auto* mouse = dynamic_cast<devices::MouseSession*>(&session)) {
        const int option = OptionOfRate(kMouseRates, hz);
        if (option < 0) {
            done(Fail("the mouse's rates are " + RateList(kMouseRates) + " Hz", true));
            return;
        }
        devices::MouseSystem system = mouse->System();
        // The setting keeps the option index, not Hz: 500 Hz is stored as 2.
        system.reportRate = static_cast<uint16_t>(option);
        mouse->SetSystem(system);
    } else if (auto* keyboard = dynamic_cast<devices::KeyboardSession*>(&session)) {
        const int option = OptionOfRate(kKeyboardRates, hz);
        if (option < 0) {
            done(Fail("the keyboard's rates are " + RateList(kKeyboardRates) + " Hz", true));
            return;
        }
        devices::SystemSettings system = keyboard->System();
        system.pollingRate = static_cast<uint16_t>(option);
        keyboard->SetSystem(system);
    } else {
        done(Fail("only the mouse and the keyboard have a report rate", true));
        return;
    }
    Finish(session, done, result);
}

}  // namespace app
