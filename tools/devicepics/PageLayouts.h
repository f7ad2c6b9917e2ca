// The device page layouts around their pictures: the profile selector with
// the row of function tabs, the function panels the tabs switch between
// ("device_function_switch" with the key function panels of
// "device_key_function_switch" in its first page), and the keyboard's system
// panel with its options.
#pragma once

#include <QString>

namespace devicepics {

enum class PageKind { kMouse, kKeyboard, kMousePad, kHeadset };

// The whole page: pageClass named pageName, with the picture's select panel
// (the text of a <SelectPanel> element, indented by four spaces), the
// profile selector and the kind's panels. The keyboard stacks them under its
// wide picture; the other kinds put the panels beside theirs and the
// selector above both, the select panel staying a direct child of the page.
QString PageLayout(PageKind kind, const char* pageClass, const char* pageName,
                   const QString& picture);

}  // namespace devicepics
