// How a control carries its description name ("标签EX17") so that another process can find it:
// the window property "TolvrikControlName" holds a global atom whose name is the control's name.
#pragma once
#include <windows.h>

#include <string>

namespace kit {

inline constexpr char kControlNameProp[] = "TolvrikControlName";

void SetControlName(HWND hwnd, const std::string& name);
// The control's name, or an empty text for a window without one. Works across processes.
std::string GetControlName(HWND hwnd);
// Releases the atom; call when the control is destroyed.
void ClearControlName(HWND hwnd);

}  // namespace kit
