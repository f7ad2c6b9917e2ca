// Operations the main window reaches from its messages, timers and workers
// that belong to the device, lighting, macro, audio and update features.
// Each only traces, once, that its feature is not built yet, until the feature
// exists and fills it in.
#include "app/MainWnd.h"
#include "app/RegisteredMessages.h"
#include "app/UnbuiltFeature.h"
#include "platform/Trace.h"

namespace app {

void CMainWnd::RunAudioRecorderWatch(platform::Event&, const DuiLib::HWND&) {
    TraceUnbuilt("audio-reactive lighting", "RunAudioRecorderWatch");
}
void CMainWnd::RunLightSync(platform::Event&, const DuiLib::HWND&) {
    TraceUnbuilt("lighting synchronisation", "RunLightSync");
}

// Game lighting and macro recording.
void CMainWnd::ApplyGameLight(int, int) {
    TraceUnbuilt("game lighting", "ApplyGameLight");
}
void CMainWnd::OnGameLightEnd() {
    TraceUnbuilt("game lighting", "OnGameLightEnd");
}
void CMainWnd::OnHookMacroRecord(UINT msg, WPARAM wParam, LPARAM lParam) {
    m_macros.OnHookRecord(msg, wParam, lParam);
}
void CMainWnd::OnMenuItemCommand(const std::string& item) {
    if (!m_macros.OnMenuItem(item)) {
        platform::Trace("menu item without an action: " + item);
    }
}

// Audio-reactive lighting and its capture program.
void CMainWnd::StartAudioCapture() {
    TraceUnbuilt("audio-reactive lighting", "StartAudioCapture");
}
void CMainWnd::SendAudioCaptureStart() {
    TraceUnbuilt("audio-reactive lighting", "SendAudioCaptureStart");
}
void CMainWnd::StopAudioCapture() {
    TraceUnbuilt("audio-reactive lighting", "StopAudioCapture");
}
void CMainWnd::LoadAudioLightSettings() {
    TraceUnbuilt("audio-reactive lighting", "LoadAudioLightSettings");
}
void CMainWnd::OnAudioCopyData(WPARAM, LPARAM) {
    TraceUnbuilt("audio-reactive lighting", "OnAudioCopyData");
}

// The update worker of the settings window.
void CMainWnd::OnUpdateProcessMessage(WPARAM, LPARAM) {
    TraceUnbuilt("update", "OnUpdateProcessMessage");
}

}  // namespace app
