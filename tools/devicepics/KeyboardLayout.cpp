/*
 * Builds the table of key places for the keyboard picture and hands every caller the same copy.
 * Build appends keys row by row, top to bottom, through two lambdas: one for ordinary keys and one
 * for the international keys that lie over part of a wider neighbour. KeyboardPlaces fills a
 * function-local static on its first call. Position numbers follow no order of placement and leave
 * gaps, so code that looks keys up must go by position and not by index.
 */
#include "KeyboardLayout.h"

namespace devicepics {
namespace {

// The main block starts right of the macro key column.
constexpr double X0 = 1.5;
// Rows: the function row, a half-unit gap, then five rows.
constexpr double kRow[6] = {0.0, 1.5, 2.5, 3.5, 4.5, 5.5};

std::vector<KeyPlace> Build() {
    std::vector<KeyPlace> k;
    // Height defaults to one unit. The international flag keeps its default of false, so only the
    // second lambda marks keys as international.
    auto add = [&k](int position, double x, double y, double w, const char* legend,
                    double h = 1.0) {
        k.push_back({position, x, y, w, h, legend});
    };
    // Function row.
    add(0, X0, kRow[0], 1, "Esc");
    const char* fKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                           "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) {
        // The twelve keys fall in groups of four, with half a unit between groups. F5 (i=4) sits
        // at X0+2+4+0.5 = X0+6.5. F12 (i=11) sits at X0+14 and ends at X0+15, a quarter unit short
        // of PrtSc at X0+15.25.
        add(1 + i, X0 + 2 + i + (i / 4) * 0.5, kRow[0], 1, fKeys[i]);
    }
    add(13, X0 + 15.25, kRow[0], 1, "PrtSc");
    add(14, X0 + 16.25, kRow[0], 1, "ScrLk");
    add(15, X0 + 17.25, kRow[0], 1, "Pause");
    add(16, X0 + 20.5, kRow[0], 1, "LED");
    add(17, X0 + 21.5, kRow[0], 1, "Lock");
    // Number row.
    add(21, X0, kRow[1], 1, "`");
    const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    for (int i = 0; i < 9; ++i) {
        add(22 + i, X0 + 1 + i, kRow[1], 1, digits[i]);
    }
    // The digit loop stops at 9 (X0+9). The zero follows it at X0+10 with position 31.
    add(31, X0 + 10, kRow[1], 1, "0");
    add(32, X0 + 11, kRow[1], 1, "-");
    add(33, X0 + 12, kRow[1], 1, "=");
    add(34, X0 + 13, kRow[1], 2, "Backspace");
    add(35, X0 + 15.25, kRow[1], 1, "Ins");
    add(36, X0 + 16.25, kRow[1], 1, "Home");
    add(37, X0 + 17.25, kRow[1], 1, "PgUp");
    add(38, X0 + 18.5, kRow[1], 1, "Num");
    add(39, X0 + 19.5, kRow[1], 1, "/");
    add(40, X0 + 20.5, kRow[1], 1, "*");
    add(41, X0 + 21.5, kRow[1], 1, "-");
    // Top letter row.
    add(42, X0, kRow[2], 1.5, "Tab");
    const char* top[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
    for (int i = 0; i < 10; ++i) {
        add(43 + i, X0 + 1.5 + i, kRow[2], 1, top[i]);
    }
    add(53, X0 + 11.5, kRow[2], 1, "[");
    add(54, X0 + 12.5, kRow[2], 1, "]");
    add(55, X0 + 13.5, kRow[2], 1.5, "\\");
    add(56, X0 + 15.25, kRow[2], 1, "Del");
    add(57, X0 + 16.25, kRow[2], 1, "End");
    add(58, X0 + 17.25, kRow[2], 1, "PgDn");
    add(59, X0 + 18.5, kRow[2], 1, "7");
    add(60, X0 + 19.5, kRow[2], 1, "8");
    add(61, X0 + 20.5, kRow[2], 1, "9");
    // With h = 2 this key spans the top letter row and the home row, from y 2.5 to 4.5. For that
    // reason the home row's keypad lists only 4, 5 and 6.
    add(119, X0 + 21.5, kRow[2], 1, "+", 2);
    // Home row.
    add(63, X0, kRow[3], 1.75, "Caps");
    const char* home[] = {"A", "S", "D", "F", "G", "H", "J", "K", "L"};
    for (int i = 0; i < 9; ++i) {
        add(64 + i, X0 + 1.75 + i, kRow[3], 1, home[i]);
    }
    add(73, X0 + 10.75, kRow[3], 1, ";");
    add(74, X0 + 11.75, kRow[3], 1, "'");
    add(75, X0 + 12.75, kRow[3], 2.25, "Enter");
    add(76, X0 + 18.5, kRow[3], 1, "4");
    add(77, X0 + 19.5, kRow[3], 1, "5");
    add(78, X0 + 20.5, kRow[3], 1, "6");
    // Bottom letter row.
    add(84, X0, kRow[4], 2.25, "Shift");
    const char* bottom[] = {"Z", "X", "C", "V", "B", "N", "M"};
    for (int i = 0; i < 7; ++i) {
        add(85 + i, X0 + 2.25 + i, kRow[4], 1, bottom[i]);
    }
    add(92, X0 + 9.25, kRow[4], 1, ",");
    add(93, X0 + 10.25, kRow[4], 1, ".");
    add(94, X0 + 11.25, kRow[4], 1, "/");
    add(95, X0 + 12.25, kRow[4], 2.75, "Shift");
    add(96, X0 + 16.25, kRow[4], 1, "\u2191");
    add(97, X0 + 18.5, kRow[4], 1, "1");
    add(98, X0 + 19.5, kRow[4], 1, "2");
    add(99, X0 + 20.5, kRow[4], 1, "3");
    // This key is also two rows tall, covering the bottom and space rows. The space row's keypad
    // therefore stops at "." (X0+20.5), and its 0 is two units wide.
    add(118, X0 + 21.5, kRow[4], 1, "Ent", 2);
    // Space row.
    add(105, X0, kRow[5], 1.25, "Ctrl");
    add(106, X0 + 1.25, kRow[5], 1.25, "Win");
    add(107, X0 + 2.5, kRow[5], 1.25, "Alt");
    add(108, X0 + 3.75, kRow[5], 6.25, "");
    add(109, X0 + 10, kRow[5], 1.25, "Alt");
    add(110, X0 + 11.25, kRow[5], 1.25, "Fn");
    add(111, X0 + 12.5, kRow[5], 1.25, "Menu");
    add(112, X0 + 13.75, kRow[5], 1.25, "Ctrl");
    add(113, X0 + 15.25, kRow[5], 1, "\u2190");
    add(114, X0 + 16.25, kRow[5], 1, "\u2193");
    add(115, X0 + 17.25, kRow[5], 1, "\u2192");
    add(116, X0 + 18.5, kRow[5], 2, "0");
    add(117, X0 + 20.5, kRow[5], 1, ".");
    // Keys of other national layouts, each over the part of a wider key that
    // is shorter on keyboards of that layout.
    auto international = [&k](int position, double x, double y, const char* legend,
                              double h = 1.0) {
        // Every international key is one unit wide. Only its height can vary.
        k.push_back({position, x, y, 1.0, h, legend, true});
    };
    // Backspace runs from X0+13 to X0+15, and this key covers its first unit.
    international(101, X0 + 13, kRow[1], "\u00a5");               // JIS Yen, Backspace shorter
    international(62, X0 + 12.75, kRow[3], "#");                  // ISO, Enter shorter
    international(102, X0 + 1.25, kRow[4], "\\");                 // ISO, left Shift shorter
    international(100, X0 + 12.25, kRow[4], "Ro");                // JIS, right Shift shorter
    // Two keys share x = X0+3.75, the left end of the space bar, which spans X0+3.75 to X0+10.
    // Pairs at X0+8 likewise share one place.
    international(80, X0 + 3.75, kRow[5], "\u7121\u5909\u63db");  // JIS Muhenkan
    international(82, X0 + 3.75, kRow[5], "\ud55c\uc790");        // Korean Hanja
    international(79, X0 + 8, kRow[5], "\u5909\u63db");           // JIS Henkan
    international(81, X0 + 8, kRow[5], "\ud55c/\uc601");          // Korean Han/Yeong
    international(83, X0 + 9, kRow[5], "\u304b\u306a");           // JIS Kana
    // This key lies over the lower half of the two-row "+" key at the same x.
    international(103, X0 + 21.5, kRow[3], ",");                  // Brazilian keypad comma
    // Macro keys beside the main block.
    const char* macro[] = {"G1", "G2", "G3", "G4", "G5"};
    for (int i = 0; i < 5; ++i) {
        // The macro keys sit at x 0 on rows 1 to 5 (y 1.5 to 5.5). Each ends at 1.0, leaving half
        // a unit before X0.
        add(120 + i, 0, kRow[1 + i], 1, macro[i]);
    }
    // The rightmost keys end at X0+22.5 = 24, and the space row ends at 5.5+1 = 6.5. These match
    // kKeyboardUnitsWide and kKeyboardUnitsHigh.
    return k;
}

}  // namespace

const std::vector<KeyPlace>& KeyboardPlaces() {
    // The table is built once, on the first call, and later calls return a reference to the same
    // vector. The legends are string literals, so their pointers remain valid for the whole run.
    static const std::vector<KeyPlace> places = Build();
    return places;
}

}  // namespace devicepics
