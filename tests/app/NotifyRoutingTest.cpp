// The main window's routing table: every control name the main layout and the
// device pages use reaches the operation that owns it, numbered controls by
// their prefix, and nothing else reaches anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ControlName.h"
#include "app/MainWnd.h"
#include "uilib/ControlUI.h"

namespace {

using app::CMainWnd;
using app::SplitControlName;

// Each case gives a name, the prefix and index that SplitControlName should find, and checks that
// `full` always keeps the whole input. A name is numbered only if a non-empty run of decimal
// digits follows its last underscore. Leading zeros are accepted, so "key_0012" gives index 12. A
// sign ("key_-1"), a trailing letter ("key_1a") or a bare "key_" leaves the prefix empty and the
// index -1. So does "key_12345678901", whose eleven digits exceed the range of an int.
TEST(ControlNameTest, SplitsNumberedNamesAtTheLastUnderscore) {
    struct Case {
        const char* name;
        const char* prefix;
        int index;
    };
    const Case cases[] = {
        {"DPI_slider_2", "DPI_slider_", 2},
        {"key_12", "key_", 12},
        {"key_0012", "key_", 12},
        {"tolvar_DPI_slider_0", "tolvar_DPI_slider_", 0},
        {"closebtn", "", -1},
        {"key_", "", -1},
        {"pointer_precision_check", "", -1},
        {"key_1a", "", -1},
        {"key_-1", "", -1},
        {"key_12345678901", "", -1},
        {"", "", -1},
    };
    // SCOPED_TRACE puts the failing case's name into every failure message from the three checks
    // below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app::ControlName split = SplitControlName(c.name);
        EXPECT_EQ(split.full, c.name);
        EXPECT_EQ(split.prefix, c.prefix);
        EXPECT_EQ(split.index, c.index);
    }
}

// One row of the expected routing: a notification type, the handler name the router should report,
// and the senders that must reach it under that type.
struct RouteRow {
    const char* type;
    const char* handler;
    std::vector<std::string> senders;
};

// Every name of every routing list, with numbered names standing for their
// prefixes.
const std::vector<RouteRow>& RouteRows() {
    // The table is a function-local static, built on first call, so the returned reference stays
    // valid across tests. One name can appear under several types with different handlers:
    // "deng_light_slider" reaches OnLightSliderMoving under movevaluechanged and OnLightSlider
    // under valuechanged. Entries such as "KEY_169" and "dpi_slider_12" expect prefix matches to
    // ignore case.
    static const std::vector<RouteRow> rows = {
        {"windowsize", "OnRootWindowSize", {"root"}},
        {"colorchanged", "OnLightPaletteColor", {"deng_Color_Pallet"}},
        {"colorchanged", "OnAudioPaletteColor", {"deng_audioColor_Pallet"}},
        {"movevaluechanged", "OnDpiSliderMoving", {"tolvar_DPI_slider_1", "DPI_slider_4"}},
        {"movevaluechanged", "OnLightSliderMoving", {"deng_light_slider", "deng_speed_slider"}},
        {"click_select_end",
         "OnKeySelectionEnd",
         {"device_key_light", "mouse_device_key_light", "keyboard_device_key_light"}},
        {"itemactivate", "OnMacroActionMenu", {"macro_action"}},
        {"menu", "OnMacroActionMenu", {"macro_action"}},
        {"setfocus", "OnKeyCaptureFocus", {"keyset_keyboard_text_edit"}},
        {"click", "OnCloseButton", {"closebtn"}},
        {"click", "OnNoDeviceOk", {"nodevice_ok_btn"}},
        {"click", "OnLightControlToggle", {"control_light_status"}},
        {"click", "OnMinimizeButton", {"minbtn"}},
        {"click", "OnMaximizeButton", {"maxbtn"}},
        {"click", "OnRestoreButton", {"restorebtn"}},
        {"click", "OnSkinButton", {"skinbtn"}},
        {"click", "OnSettingsButton", {"setbtn"}},
        {"click", "OnKeyButtonClick", {"key_0", "key_12", "KEY_169"}},
        {"click", "OnLightColorOption", {"color_option_3"}},
        {"click", "OnAudioColorOption", {"audiocolor_option_7"}},
        {"click", "OnDpiColorOption", {"DPI_color_option_5"}},
        {"click", "OnKeyboardSystemButton", {"default_btn", "reset_repeat_btn"}},
        {"click",
         "OnProfileButton",
         {"device_add_btn", "device_sub_btn", "device_export_btn", "device_import_btn",
          "device_copy_btn", "device_reset_btn", "device_profile_edit_save_btn",
          "profile_fun_spread_btn"}},
        {"click",
         "OnKeySetButton",
         {"key_butt_keysave", "key_butt_keydefalut", "key_butt_keycancel", "key_butt_prosave"}},
        {"click",
         "OnMacroButton",
         {"macro_btn_starredio", "macro_btn_stopredio", "macro_btn_name_add", "macro_btn_name_sub",
          "macro_btn_name_edit", "macro_btn_save", "macro_btn_cancel", "macro_btn_export",
          "macro_btn_import", "macro_btn_up", "macro_btn_down", "macro_btn_uptop",
          "macro_btn_downbottom", "macro_btn_delete", "macro_btn_deleteall",
          "macro_inset_moveleftkey_btn", "macro_inset_moverightkey_btn",
          "macro_inset_moveupkey_btn", "macro_inset_movedownkey_btn"}},
        {"click",
         "OnRecoilButton",
         {"shootdate_save_btn", "shootdate_reset_btn", "shootdate_import_btn",
          "shootdate_export_btn", "bullet_selected_prev", "bullet_selected_next"}},
        {"click", "OnLightCustomColorButton", {"custom_bright_color_btn", "custom_off_color_btn"}},
        {"click", "OnDeviceSelectorScroll", {"device_select_prev", "device_select_next"}},
        {"click", "OnDeviceNameClicked", {"device_select_name"}},
        {"click", "OnAudioBackgroundOff", {"Close_bkColor_btn"}},
        {"selectchanged",
         "OnMouseDpiOption",
         {"DPI_enable_check_1", "DPI_select_check_6", "mouse_device_seting_option_0"}},
        {"selectchanged",
         "OnPollingOrRepeatOption",
         {"polling_rate_option_3", "repeat_delay_check_1"}},
        {"selectchanged",
         "OnRecoilOption",
         {"shoot_gun_op_2", "bullet_op_9", "bullet_x_check", "bullet_y_check"}},
        {"selectchanged", "OnKeySetOption", {"key_ComBox_check_2"}},
        {"selectchanged",
         "OnMousePointerOption",
         {"pointer_precision_check", "scrolls_page_check"}},
        {"selectchanged",
         "OnKeyboardFlagOption",
         {"winlockflag_option", "wflag_option", "6flag_option"}},
        {"selectchanged", "OnDeviceSelected", {"device_select"}},
        {"selectchanged",
         "OnFunctionTab",
         {"deng_Op_tab", "key_Op_tab", "macro_Op_tab", "system_Op_tab", "cursor_Op_tab",
          "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}},
        {"selectchanged",
         "OnLightOptionCheck",
         {"deng_FXL_check", "deng_FXR_check", "deng_7color_check"}},
        {"selectchanged",
         "OnAudioLightOption",
         {"deng_7audiocolor_check", "audio_BkColor_check", "audio_FgColor_check"}},
        {"valuechanged", "OnDpiSlider", {"DPI_slider_2", "dpi_slider_12"}},
        {"valuechanged",
         "OnMousePointerSlider",
         {"pointer_speed_slider", "scroll_speed_slider", "double_click_slider"}},
        {"valuechanged", "OnKeyboardRepeatSlider", {"repeat_rate_slider"}},
        {"valuechanged", "OnLightSlider", {"deng_light_slider", "deng_speed_slider"}},
        {"valuechanged",
         "OnAudioColorSlider",
         {"R_light_slider", "G_light_slider", "B_light_slider"}},
        {"itemselect", "OnProfileComboSelect", {"device_profile_combo"}},
        {"selectchanged",
         "OnHeadsetOption",
         {"6533_eq_option_1", "6533_eq_option_13", "magic_option_4", "6533_MicIn_option",
          "6533_MicMoniter_option", "virtual_surround_option", "magic_enable_option"}},
        {"valuechanged",
         "OnHeadsetSlider",
         {"6533_eq_hz_slider_0", "6533_eq_hz_slider_9", "6533_MicIn_slider",
          "6533_MicMoniter_slider"}},
        {"click", "OnHeadsetCurveButton", {"hs_EQ_btn_save", "hs_EQ_btn_delete"}},
        {"itemselect", "OnHeadsetCurveSelect", {"custom_eq_name_combo"}},
        {"itemselect",
         "OnLightModeSelect",
         {"light_combo_modeSelect", "light_combo_custommodeSelect", "light_combo_ZZCCmodeSelect"}},
        {"itemselect", "OnAudioModeSelect", {"light_combo_audiomodeSelect"}},
        {"itemselect",
         "OnKeySetComboSelect",
         {"keyset_function_combo", "keyset_macro_over_combo", "keyset_mousekey_combo",
          "keyset_mouseswing_combo", "keyset_mousewheel_combo", "keyset_mousedpi_combo",
          "keyset_media_combo", "keyset_system_combo", "keyset_macro_combo", "keyset_gunkey_combo",
          "keyset_combokey_combo"}},
        {"itemselect", "OnMacroListSelect", {"macro_name_list"}},
        {"killfocus", "OnDpiEditDone", {"tolvar_DPI_edit_1", "tolvar_DPI_slider_2", "DPI_edit_3"}},
        {"killfocus", "OnLightColorEdit", {"deng_edit_R", "deng_edit_G", "deng_edit_B"}},
        {"killfocus",
         "OnAudioColorEdit",
         {"deng_audioedit_R", "deng_audioedit_G", "deng_audioedit_B"}},
        {"killfocus",
         "OnKeySetEditDone",
         {"keyset_keyboard_text_edit", "keyset_mouseswing_num_edit", "keyset_mouseswing_delay_edit",
          "keyset_mouseswing_speed_edit", "keyset_mousewheel_num_edit",
          "keyset_mousewheel_delay_edit", "keyset_mousewheel_speed_edit",
          "keyset_mousefire_interval_edit", "keyset_mousefire_num_edit",
          "keyset_macro_cycle_edit"}},
        {"killfocus", "OnRecoilEditDone", {"bullet_x_eidt", "bullet_y_eidt", "bullet_delay_eidt"}},
        {"killfocus", "OnMacroDelayEdit", {"macro_delay"}},
        // Types that reach one operation whatever the sender.
        {"windowinit", "OnWindowInit", {"root", ""}},
        {"itemclick", "OnNoAction", {"any_list"}},
        {"textchanged", "OnNoAction", {"any_edit"}},
        {"click_wpremove", "OnNoAction", {"wp"}},
        {"click_wpedit", "OnNoAction", {"wp"}},
        {"click_wpadd", "OnNoAction", {"wp"}},
        {"click_wpselect", "OnNoAction", {"wp"}},
    };
    // Rows near the end pair a type with the sender "" or an arbitrary name, so those types must
    // route whatever the sender.
    return rows;
}

// For every row, each listed sender is looked up under the row's type in the window's router. The
// route found must carry the row's handler name.
TEST(NotifyRoutingTest, EveryListedNameReachesItsOperation) {
    CMainWnd wnd;
    for (const RouteRow& row : RouteRows()) {
        for (const std::string& sender : row.senders) {
            SCOPED_TRACE(std::string(row.type) + " from \"" + sender + "\"");
            const app::CNotifyRouter::Route* route = wnd.Router().Find(row.type, sender);
            // ASSERT ends the whole test at the first sender that finds no route, which also keeps
            // the null route from being dereferenced on the next line. The trace names the type
            // and sender that failed.
            ASSERT_NE(route, nullptr);
            EXPECT_EQ(route->handlerName, row.handler);
        }
    }
}

// Lookups that must find no route. Together with the routed table, they pin down how exact names,
// numbered prefixes and types combine.
TEST(NotifyRoutingTest, NamesOutsideTheListsAndWrongTypesReachNothing) {
    CMainWnd wnd;
    struct Miss {
        const char* type;
        const char* sender;
    };
    // "my_key_3" splits into prefix "my_key_", which is not listed, so a listed prefix never
    // matches as the tail of a longer one. The empty sender under click misses even though
    // windowinit accepts it, because the catch-all holds only for that type.
    const Miss misses[] = {
        {"click", "key_"},               // a prefix without its index
        {"click", "key_x"},              // not a decimal index
        {"click", "closebtn_2"},         // a plain name is not a prefix
        {"click", "my_key_3"},           // prefixes match whole, not as endings
        {"valuechanged", "DPI_slider"},  // a prefix is not a name
        {"selectchanged", "closebtn"},   // a name under another type
        {"click", "DPI_slider_2"},       // a prefix under another type
        {"msenter", "mouse_key_1"},
        {"click", ""},
        {"nosuchtype", "closebtn"},
        {"timer", "root"},
    };
    // Find must return null here; no handler name is checked.
    for (const Miss& miss : misses) {
        SCOPED_TRACE(std::string(miss.type) + " from \"" + miss.sender + "\"");
        EXPECT_EQ(wnd.Router().Find(miss.type, miss.sender), nullptr);
    }
}

// A router built on its own, without a window, shows what a numbered route hands to its callback.
TEST(NotifyRoutingTest, NumberedRouteGetsPrefixAndIndex) {
    app::ControlName seen;
    app::CNotifyRouter router;
    // kPrefix matches "DPI_slider_" followed by a decimal index. The callback receives the split
    // name and records it in `seen`.
    router.Add("valuechanged", app::CNotifyRouter::Match::kPrefix, "DPI_slider_", "probe",
               [&seen](DuiLib::TNotifyUI&, const app::ControlName& name) { seen = name; });
    DuiLib::TNotifyUI msg;
    msg.sType = "valuechanged";
    // The prefix is matched regardless of case, and Dispatch returns true when a route handled the
    // message. The prefix reported keeps the sender's own spelling, "dpi_SLIDER_", not the
    // registered one, and the index is 27.
    EXPECT_TRUE(router.Dispatch(msg, "dpi_SLIDER_27"));
    EXPECT_EQ(seen.prefix, "dpi_SLIDER_");
    EXPECT_EQ(seen.index, 27);
    // The same sender under a type that has no route is not dispatched, and Dispatch returns
    // false.
    msg.sType = "click";
    EXPECT_FALSE(router.Dispatch(msg, "DPI_slider_3"));
}

// A leading text matches every name that starts with it, in any case, under
// its own type only.
TEST(NotifyRoutingTest, ALeadingTextRouteTakesTheNamesThatStartWithIt) {
    // kStartsWith differs from kPrefix because it needs no index after the text. "tolvarms_key_"
    // alone and "TOLVARMS_KEY_left" both match, while kPrefix would reject both.
    app::CNotifyRouter router;
    router.Add("msenter", app::CNotifyRouter::Match::kStartsWith, "tolvarms_key_", "probe",
               [](DuiLib::TNotifyUI&, const app::ControlName&) {});
    for (const char* sender : {"tolvarms_key_10", "TOLVARMS_KEY_left", "tolvarms_key_"}) {
        SCOPED_TRACE(sender);
        const app::CNotifyRouter::Route* route = router.Find("msenter", sender);
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->handlerName, "probe");
    }
    // The match is tied to the type and anchored at the start of the name. It also needs the whole
    // leading text, so "tolvarms_ke" misses.
    EXPECT_EQ(router.Find("click", "tolvarms_key_1"), nullptr);
    EXPECT_EQ(router.Find("msenter", "mouse_tolvarms_key_1"), nullptr);
    EXPECT_EQ(router.Find("msenter", "tolvarms_ke"), nullptr);
}

// The controls of features the program does not have yet (the mouse's Windows settings and key
// hover) are in the layouts, but what they send reaches nothing.
TEST(NotifyRoutingTest, ControlsOfFeaturesNotBuiltReachNothing) {
    // The observer records the handler name of each route the window dispatches to. Any handler
    // reached by the messages below shows up in `reached`.
    CMainWnd wnd;
    std::vector<std::string> reached;
    wnd.SetObserver([&reached](const std::string& handler) { reached.push_back(handler); });
    struct Control {
        const char* type;
        const char* sender;
    };
    const Control controls[] = {
        {"click", "windowdeviceset_2"},
        {"msenter", "tolvarms_key_10"},
        {"msleave", "tolvarms_key_left"},
        {"selectchanged", "synchro_device_select"},
    };
    // Each control is checked two ways: the router has no route for it, and a full Notify through
    // the window calls no handler.
    for (const Control& c : controls) {
        SCOPED_TRACE(std::string(c.type) + " from \"" + c.sender + "\"");
        EXPECT_EQ(wnd.Router().Find(c.type, c.sender), nullptr);
        // The control lives on the stack only for this iteration. msg.pSender points at it, so
        // Notify can read the sender's name while the control still exists.
        DuiLib::CControlUI sender;
        sender.SetName(c.sender);
        DuiLib::TNotifyUI msg;
        msg.sType = c.type;
        msg.pSender = &sender;
        wnd.Notify(msg);
    }
    // gtest evaluates the streamed message only when the check fails, which is when `reached` is
    // non-empty. So front() is read only when an element exists, and it names the first handler
    // wrongly reached.
    EXPECT_TRUE(reached.empty()) << reached.front();
}

}  // namespace
