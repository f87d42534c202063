// Adding, changing and removing the notification-area icon; its context
// menu and its balloon notifications.
#include "platform/win32/win32_tray_icon.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/win32_gdi_cache.h"
#include "platform/window.h"

namespace kestrova::platform::win32 {

namespace {

// The record's size up to and with the balloon fields (the shell's second
// form of the record, Windows 2000 and later): the first form has no balloon.
constexpr DWORD kRecordWithBalloonSize = NOTIFYICONDATAA_V2_SIZE;

// A popup menu holding the items; the caller destroys it.
HMENU MakePopupMenu(const std::vector<TrayMenuItem>& items) {
  HMENU menu = CreatePopupMenu();
  if (menu == nullptr) return nullptr;
  for (const TrayMenuItem& item : items) {
    if (item.separator) {
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    const UINT flags = MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED);
    AppendMenuA(menu, flags, static_cast<UINT_PTR>(item.command), item.text.c_str());
    if (item.isDefault) SetMenuDefaultItem(menu, static_cast<UINT>(item.command), FALSE);
  }
  return menu;
}

}  // namespace

bool Win32TrayIcon::Apply(TrayAction action, const TrayIconData& data) {
  if (data.owner == nullptr) return false;
  NOTIFYICONDATAA nid{};
  nid.cbSize = NOTIFYICONDATAA_V1_SIZE;  // the record in its first form
  nid.hWnd = reinterpret_cast<HWND>(data.owner->NativeHandle());
  nid.uID = static_cast<UINT>(data.id);
  nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  nid.uCallbackMessage = static_cast<UINT>(data.callbackMessage);
  nid.hIcon = Cache().Icon(data.iconNumber, GetSystemMetrics(SM_CXSMICON),
                           GetSystemMetrics(SM_CYSMICON));
  lstrcpynA(nid.szTip, data.tip.c_str(), 64);
  DWORD message = action == TrayAction::kAdd      ? NIM_ADD
                  : action == TrayAction::kModify ? NIM_MODIFY
                                                  : NIM_DELETE;
  return Shell_NotifyIconA(message, &nid) != 0;
}

// The tray conventions: the owner comes to the foreground before the menu
// is tracked (otherwise the menu stays open when the user clicks elsewhere),
// and a null message is posted after it, so a second click opens it again.
int Win32TrayIcon::ShowMenu(Window& owner, const std::vector<TrayMenuItem>& items) {
  HWND hwnd = reinterpret_cast<HWND>(owner.NativeHandle());
  HMENU menu = MakePopupMenu(items);
  if (menu == nullptr || hwnd == nullptr) {
    if (menu != nullptr) DestroyMenu(menu);
    return 0;
  }
  POINT at{};
  GetCursorPos(&at);
  foregroundBeforeMenu_ = reinterpret_cast<std::uintptr_t>(GetForegroundWindow());
  SetForegroundWindow(hwnd);
  const UINT flags = TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON | TPM_BOTTOMALIGN |
                     (GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN);
  const int chosen = static_cast<int>(TrackPopupMenu(menu, flags, at.x, at.y, 0, hwnd, nullptr));
  PostMessageA(hwnd, WM_NULL, 0, 0);
  DestroyMenu(menu);
  return chosen;
}

bool Win32TrayIcon::ReturnForeground() {
  HWND before = reinterpret_cast<HWND>(foregroundBeforeMenu_);
  if (before == nullptr || !IsWindow(before)) return false;
  return SetForegroundWindow(before) != FALSE;
}

// The balloon goes with a record of the second form; the icon and tip stay
// as they are (only NIF_INFO is set).
bool Win32TrayIcon::ShowBalloon(const TrayIconData& data, const std::string& title,
                                const std::string& text) {
  if (data.owner == nullptr) return false;
  NOTIFYICONDATAA nid{};
  nid.cbSize = kRecordWithBalloonSize;
  nid.hWnd = reinterpret_cast<HWND>(data.owner->NativeHandle());
  nid.uID = static_cast<UINT>(data.id);
  nid.uFlags = NIF_INFO;
  lstrcpynA(nid.szInfo, text.c_str(), sizeof nid.szInfo);
  lstrcpynA(nid.szInfoTitle, title.c_str(), sizeof nid.szInfoTitle);
  nid.dwInfoFlags = NIIF_INFO;
  nid.uTimeout = 3000;  // ignored from Windows Vista on; the system decides
  return Shell_NotifyIconA(NIM_MODIFY, &nid) != 0;
}

}  // namespace kestrova::platform::win32
