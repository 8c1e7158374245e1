/*
 * Stores a control's name as a system-wide global atom held in a window property, so any process
 * that reads the property can recover the name.
 */
#include "kit/control_name.h"

namespace kit {

void SetControlName(HWND hwnd, const std::string& name) {
  ATOM atom = GlobalAddAtomA(name.c_str());
  if (atom) SetPropA(hwnd, kControlNameProp, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(atom)));
}

std::string GetControlName(HWND hwnd) {
  ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropA(hwnd, kControlNameProp)));
  if (!atom) return std::string();
  char buf[256] = {};
  // n counts the characters copied and is 0 on failure, which gives an empty name.
  UINT n = GlobalGetAtomNameA(atom, buf, sizeof buf);
  return std::string(buf, n);
}

void ClearControlName(HWND hwnd) {
  ATOM atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(RemovePropA(hwnd, kControlNameProp)));
  if (atom) GlobalDeleteAtom(atom);
}

}  // namespace kit
