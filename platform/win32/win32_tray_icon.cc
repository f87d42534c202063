// Adding, changing and removing the notification-area icon.
#include "platform/win32/win32_tray_icon.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/win32_gdi_cache.h"
#include "platform/window.h"

namespace kestrova::platform::win32 {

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

}  // namespace kestrova::platform::win32
