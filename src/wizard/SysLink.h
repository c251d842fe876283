#pragma once

#include <windows.h>

#include <string>

// Makes the marked words of a link control's template text ("<l>" ... "</l>") a link to `url`,
// then, when the text is narrower than the control, shrinks the control to the text and centres
// it in the dialog. A text without both markers, a missing control or an empty address change
// nothing and are logged. The control may be replaced by a new one with the same id.
void MakeLink4SysLinkCtrl(HWND link, const std::string& url);
