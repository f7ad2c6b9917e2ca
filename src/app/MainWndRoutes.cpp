// The routing table of the main window: which operation every notification of
// the main layout reaches, by notification type and by the sender's name, the
// prefix of its numbered name, or a leading text.
#include "app/ColourDialogActions.h"
#include "app/MainWnd.h"
#include "app/UnbuiltFeature.h"
#include "pages/VexmoorUSBDevice.h"

namespace app {

using Match = CNotifyRouter::Match;

// Adapts a member function of the main window to the router's callback type. The lambda keeps this
// and the member pointer and calls it with the notification and the parsed sender name, so every
// ROUTE entry lands on this window.
void CMainWnd::Route(const std::string& type, Match match, const std::vector<std::string>& keys,
                     const std::string& handlerName, Handler handler) {
    // One call covers every key of the list with the same type, matching rule, handler name and
    // handler.
    m_router.AddAll(
        type, match, keys, handlerName,
        [this, handler](TNotifyUI& msg, const ControlName& name) { (this->*handler)(msg, name); });
}

// #handler turns the method's name into the route's handler name, so the recorded name always
// matches the method that runs. The remaining arguments become the key list.
#define ROUTE(handler, type, match, ...) \
    Route(type, match, {__VA_ARGS__}, #handler, &CMainWnd::handler)
// Routes to the main window's share of the device pages.
#define PAGE_ROUTE(handler, type, match, ...) \
    m_router.AddAll(                          \
        type, match, {__VA_ARGS__}, #handler, \
        [this](TNotifyUI& msg, const ControlName& name) { m_pageActions.handler(msg, name); })
// Routes to the main window's share of the mouse page.
#define MOUSE_ROUTE(handler, type, match, ...)                        \
    m_router.AddAll(type, match, {__VA_ARGS__}, #handler,             \
                    [this](TNotifyUI& msg, const ControlName& name) { \
                        m_pageActions.Mouse().handler(msg, name);     \
                    })
// Routes to the main window's share of the macro editor.
#define MACRO_ROUTE(handler, type, match, ...) \
    m_router.AddAll(                           \
        type, match, {__VA_ARGS__}, #handler,  \
        [this](TNotifyUI& msg, const ControlName& name) { m_macros.handler(msg, name); })
// Routes to the main window's share of the key assignment editor.
#define KEYSET_ROUTE(handler, type, match, ...) \
    m_router.AddAll(                            \
        type, match, {__VA_ARGS__}, #handler,   \
        [this](TNotifyUI& msg, const ControlName& name) { m_keySet.handler(msg, name); })
// Routes to the main window's share of the lighting editor.
#define LIGHT_ROUTE(handler, type, match, ...) \
    m_router.AddAll(                           \
        type, match, {__VA_ARGS__}, #handler,  \
        [this](TNotifyUI& msg, const ControlName& name) { m_light.handler(msg, name); })
// Routes to the main window's share of the lighting editor's audio panel.
#define AUDIO_ROUTE(handler, type, match, ...) \
    m_router.AddAll(                           \
        type, match, {__VA_ARGS__}, #handler,  \
        [this](TNotifyUI& msg, const ControlName& name) { m_lightAudio.handler(msg, name); })

// Routes to the main window's share of the recoil pattern editor.
#define RECOIL_ROUTE(handler, type, match, ...) \
    m_router.AddAll(                            \
        type, match, {__VA_ARGS__}, #handler,   \
        [this](TNotifyUI& msg, const ControlName& name) { m_recoil.handler(msg, name); })

// Fills the router with the notification routes of the main layout. The feature macros above send
// a route to the member object that owns that part of the page, not to the window.
void CMainWnd::BuildRoutes() {
    // Match::kAnySender with an empty key takes the notification from whatever control sent it.
    ROUTE(OnWindowInit, "windowinit", Match::kAnySender, "");
    ROUTE(OnRootWindowSize, "windowsize", Match::kName, "root");
    LIGHT_ROUTE(OnLightPaletteColor, "colorchanged", Match::kName, "deng_Color_Pallet");
    AUDIO_ROUTE(OnAudioPaletteColor, "colorchanged", Match::kName, "deng_audioColor_Pallet");
    // Hover in and hover out share one handler. The sender is matched by the leading text of its
    // name rather than by the prefix of a numbered name.
    ROUTE(OnMouseKeyHover, "msleave", Match::kStartsWith, "tolvarms_key_");
    ROUTE(OnMouseKeyHover, "msenter", Match::kStartsWith, "tolvarms_key_");
    // Both slider kinds are matched by the prefix before their number, so name.index tells the
    // handler which DPI stage is being dragged.
    MOUSE_ROUTE(OnDpiSliderMoving, "movevaluechanged", Match::kPrefix, "tolvar_DPI_slider_",
                "DPI_slider_");
    LIGHT_ROUTE(OnLightSliderMoving, "movevaluechanged", Match::kName, "deng_light_slider",
                "deng_speed_slider");
    // Item clicks and text changes from any control reach OnNoAction, as do the four click types
    // of the loop below.
    ROUTE(OnNoAction, "itemclick", Match::kAnySender, "");
    ROUTE(OnNoAction, "textchanged", Match::kAnySender, "");
    // The list holds notification types, not sender names, so each type gets its own any-sender
    // entry.
    for (const char* type : {"click_wpremove", "click_wpedit", "click_wpadd", "click_wpselect"}) {
        ROUTE(OnNoAction, type, Match::kAnySender, "");
    }
    // The end of a key selection is taken from any of the three key maps.
    LIGHT_ROUTE(OnKeySelectionEnd, "click_select_end", Match::kName, "device_key_light",
                "mouse_device_key_light", "keyboard_device_key_light");
    // The macro action list answers both its activation and its menu notification with the same
    // handler.
    MACRO_ROUTE(OnMacroActionMenu, "itemactivate", Match::kName, "macro_action");
    MACRO_ROUTE(OnMacroActionMenu, "menu", Match::kName, "macro_action");
    // This key edit is routed when it gains the focus here, and again when it loses it under the
    // edit-box routes.
    KEYSET_ROUTE(OnKeyCaptureFocus, "setfocus", Match::kName, "keyset_keyboard_text_edit");

    // Clicks: the window itself.
    ROUTE(OnCloseButton, "click", Match::kName, "closebtn");
    ROUTE(OnNoDeviceOk, "click", Match::kName, "nodevice_ok_btn");
    ROUTE(OnLightControlToggle, "click", Match::kName, "control_light_status");
    ROUTE(OnMinimizeButton, "click", Match::kName, "minbtn");
    ROUTE(OnMaximizeButton, "click", Match::kName, "maxbtn");
    ROUTE(OnRestoreButton, "click", Match::kName, "restorebtn");
    ROUTE(OnSkinButton, "click", Match::kName, "skinbtn");
    ROUTE(OnSettingsButton, "click", Match::kName, "setbtn");
    ROUTE(OnMenuButton, "click", Match::kName, "menubtn");
    // Clicks: numbered controls.
    KEYSET_ROUTE(OnKeyButtonClick, "click", Match::kPrefix, "key_");
    // Prefix keys end in an underscore, so a sender such as color_option_3 reaches the handler
    // with name.index 3.
    LIGHT_ROUTE(OnLightColorOption, "click", Match::kPrefix, "color_option_");
    AUDIO_ROUTE(OnAudioColorOption, "click", Match::kPrefix, "audiocolor_option_");
    ROUTE(OnMouseWindowSetting, "click", Match::kPrefix, "windowdeviceset_");
    // A DPI stage's colour button: the palette dialog for that stage.
    m_router.AddAll("click", Match::kPrefix, {"DPI_color_option_"}, "OnDpiColorOption",
                    [this](TNotifyUI&, const ControlName& name) {
                        // Nothing opens without a selected page. The stage whose colour is edited
                        // is the number in the button's name.
                        if (pages::CVexmoorUSBDevice* page = m_strip.SelectedPage()) {
                            OpenDpiStageColour(m_aux, *page, name.index);
                        }
                    });
    // Clicks: the features.
    PAGE_ROUTE(OnKeyboardSystemButton, "click", Match::kName, "default_btn", "reset_repeat_btn");
    // All eight profile buttons share one page handler, which tells them apart by the sender's
    // name.
    PAGE_ROUTE(OnProfileButton, "click", Match::kName, "device_add_btn", "device_sub_btn",
               "device_export_btn", "device_import_btn", "device_copy_btn", "device_reset_btn",
               "device_profile_edit_save_btn", "profile_fun_spread_btn");
    KEYSET_ROUTE(OnKeySetButton, "click", Match::kName, "key_butt_keysave", "key_butt_keydefalut",
                 "key_butt_keycancel", "key_butt_prosave");
    // All nineteen macro buttons reach one handler of the macro editor.
    MACRO_ROUTE(OnMacroButton, "click", Match::kName, "macro_btn_starredio", "macro_btn_stopredio",
                "macro_btn_name_add", "macro_btn_name_sub", "macro_btn_name_edit", "macro_btn_save",
                "macro_btn_cancel", "macro_btn_export", "macro_btn_import", "macro_btn_up",
                "macro_btn_down", "macro_btn_uptop", "macro_btn_downbottom", "macro_btn_delete",
                "macro_btn_deleteall", "macro_inset_moveleftkey_btn",
                "macro_inset_moverightkey_btn", "macro_inset_moveupkey_btn",
                "macro_inset_movedownkey_btn");
    RECOIL_ROUTE(OnRecoilButton, "click", Match::kName, "shootdate_save_btn", "shootdate_reset_btn",
                 "shootdate_import_btn", "shootdate_export_btn", "bullet_selected_prev",
                 "bullet_selected_next");
    LIGHT_ROUTE(OnLightCustomColorButton, "click", Match::kName, "custom_bright_color_btn",
                "custom_off_color_btn");
    ROUTE(OnSameModeLighting, "click", Match::kName, "deng_same_mode");
    ROUTE(OnHeadsetEqButton, "click", Match::kName, "hs_EQ_btn_save", "hs_EQ_btn_delete");
    ROUTE(OnDeviceSelectorScroll, "click", Match::kName, "device_select_prev",
          "device_select_next");
    AUDIO_ROUTE(OnAudioBackgroundOff, "click", Match::kName, "Close_bkColor_btn");
    ROUTE(OnMusicSettingsButton, "click", Match::kName, "music_setting_btn");

    // Options, check boxes and tabs.
    MOUSE_ROUTE(OnMouseDpiOption, "selectchanged", Match::kPrefix, "DPI_enable_check_",
                "DPI_select_check_", "mouse_device_seting_option_");
    // The polling rate options and the repeat delay checks share one page handler and are numbered
    // by their prefix.
    PAGE_ROUTE(OnPollingOrRepeatOption, "selectchanged", Match::kPrefix, "polling_rate_option_",
               "repeat_delay_check_");
    // OnRecoilOption is reached both by these numbered options and, further down, by the x and y
    // checks by full name. OnHeadsetOption is likewise routed by prefix here and by name below.
    RECOIL_ROUTE(OnRecoilOption, "selectchanged", Match::kPrefix, "shoot_gun_op_", "bullet_op_");
    ROUTE(OnHeadsetOption, "selectchanged", Match::kPrefix, "magic_option_", "6533_eq_option_");
    KEYSET_ROUTE(OnKeySetOption, "selectchanged", Match::kPrefix, "key_ComBox_check_");
    MOUSE_ROUTE(OnMousePointerOption, "selectchanged", Match::kName, "pointer_precision_check",
                "scrolls_page_check");
    PAGE_ROUTE(OnKeyboardFlagOption, "selectchanged", Match::kName, "winlockflag_option",
               "wflag_option", "6flag_option");
    ROUTE(OnSyncDeviceSelect, "selectchanged", Match::kName, "synchro_device_select");
    // The device selector's change of selection goes to the window itself. The sync selector has
    // its own route just above.
    ROUTE(OnDeviceSelected, "selectchanged", Match::kName, "device_select");
    // The function tabs of every device kind share one page handler.
    PAGE_ROUTE(OnFunctionTab, "selectchanged", Match::kName, "deng_Op_tab", "key_Op_tab",
               "macro_Op_tab", "system_Op_tab", "cursor_Op_tab", "6533_voice_Op_tab",
               "magic_Op_tab", "Virtual7.1_Op_tab");
    LIGHT_ROUTE(OnLightOptionCheck, "selectchanged", Match::kName, "deng_FXL_check",
                "deng_FXR_check", "deng_7color_check");
    RECOIL_ROUTE(OnRecoilOption, "selectchanged", Match::kName, "bullet_x_check", "bullet_y_check");
    ROUTE(OnHeadsetOption, "selectchanged", Match::kName, "magic_enable_option",
          "6533_MicIn_option", "6533_MicMoniter_option");
    AUDIO_ROUTE(OnAudioLightOption, "selectchanged", Match::kName, "deng_7audiocolor_check",
                "audio_BkColor_check", "audio_FgColor_check");

    // Sliders.
    MOUSE_ROUTE(OnDpiSlider, "valuechanged", Match::kPrefix, "DPI_slider_");
    ROUTE(OnHeadsetEqSlider, "valuechanged", Match::kPrefix, "6533_eq_hz_slider_");
    MOUSE_ROUTE(OnMousePointerSlider, "valuechanged", Match::kName, "pointer_speed_slider",
                "scroll_speed_slider", "double_click_slider");
    PAGE_ROUTE(OnKeyboardRepeatSlider, "valuechanged", Match::kName, "repeat_rate_slider");
    // The same two sliders are also routed while being dragged (movevaluechanged, above). This
    // route takes their value when it changes.
    LIGHT_ROUTE(OnLightSlider, "valuechanged", Match::kName, "deng_light_slider",
                "deng_speed_slider");
    ROUTE(OnHeadsetMicSlider, "valuechanged", Match::kName, "6533_MicIn_slider",
          "6533_MicMoniter_slider");
    // The three colour channel sliders share one window handler.
    ROUTE(OnAudioColorSlider, "valuechanged", Match::kName, "R_light_slider", "G_light_slider",
          "B_light_slider");

    // Combos and lists.
    ROUTE(OnProfileComboSelect, "itemselect", Match::kName, "device_profile_combo");
    // The three lighting mode combos share a handler that tells them apart by name.
    LIGHT_ROUTE(OnLightModeSelect, "itemselect", Match::kName, "light_combo_modeSelect",
                "light_combo_custommodeSelect", "light_combo_ZZCCmodeSelect");
    AUDIO_ROUTE(OnAudioModeSelect, "itemselect", Match::kName, "light_combo_audiomodeSelect");
    // All eleven combos of the key assignment editor reach one handler.
    KEYSET_ROUTE(OnKeySetComboSelect, "itemselect", Match::kName, "keyset_function_combo",
                 "keyset_macro_over_combo", "keyset_mousekey_combo", "keyset_mouseswing_combo",
                 "keyset_mousewheel_combo", "keyset_mousedpi_combo", "keyset_media_combo",
                 "keyset_system_combo", "keyset_macro_combo", "keyset_gunkey_combo",
                 "keyset_combokey_combo");
    MACRO_ROUTE(OnMacroListSelect, "itemselect", Match::kName, "macro_name_list");
    ROUTE(OnHeadsetEqComboSelect, "itemselect", Match::kName, "custom_eq_name_combo");

    // Edit boxes losing the focus.
    MOUSE_ROUTE(OnDpiEditDone, "killfocus", Match::kPrefix, "tolvar_DPI_edit_",
                "tolvar_DPI_slider_", "DPI_edit_");
    // Each of the three colour channel edits is taken only when it loses the focus.
    LIGHT_ROUTE(OnLightColorEdit, "killfocus", Match::kName, "deng_edit_R", "deng_edit_G",
                "deng_edit_B");
    AUDIO_ROUTE(OnAudioColorEdit, "killfocus", Match::kName, "deng_audioedit_R", "deng_audioedit_G",
                "deng_audioedit_B");
    // The key text edit and the nine number edits of the assignment editor are read when left. The
    // text edit's focus gain was routed above.
    KEYSET_ROUTE(OnKeySetEditDone, "killfocus", Match::kName, "keyset_keyboard_text_edit",
                 "keyset_mouseswing_num_edit", "keyset_mouseswing_delay_edit",
                 "keyset_mouseswing_speed_edit", "keyset_mousewheel_num_edit",
                 "keyset_mousewheel_delay_edit", "keyset_mousewheel_speed_edit",
                 "keyset_mousefire_interval_edit", "keyset_mousefire_num_edit",
                 "keyset_macro_cycle_edit");
    // The three recoil edits are read when they lose the focus.
    RECOIL_ROUTE(OnRecoilEditDone, "killfocus", Match::kName, "bullet_x_eidt", "bullet_y_eidt",
                 "bullet_delay_eidt");
    MACRO_ROUTE(OnMacroDelayEdit, "killfocus", Match::kName, "macro_delay");
}

#undef AUDIO_ROUTE
#undef KEYSET_ROUTE
#undef MOUSE_ROUTE
#undef LIGHT_ROUTE
#undef PAGE_ROUTE
#undef ROUTE

// Each ZENTOR_FEATURE_HANDLER entry of the included list becomes a window method that ignores its
// notification and only calls TraceUnbuilt with the entry's feature and the method's name. The
// macro is undefined straight after the include, so no later code sees it.
#define ZENTOR_FEATURE_HANDLER(name, feature)             \
    void CMainWnd::name(TNotifyUI&, const ControlName&) { \
        TraceUnbuilt(feature, #name);                     \
    }
#include "app/MainWndFeatureHandlers.inc"
#undef ZENTOR_FEATURE_HANDLER

}  // namespace app
