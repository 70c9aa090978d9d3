#pragma once
// Windows numbers the logic speaks in, under their Windows names. The logic
// never includes <windows.h>; code in platform/win32/ never includes this.
#include <cstdint>

// Messages.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_QUERYENDSESSION = 0x0011;
constexpr uint32_t WM_ENDSESSION = 0x0016;
constexpr uint32_t WM_TIMER = 0x0113;
constexpr uint32_t WM_POWERBROADCAST = 0x0218;
constexpr uint32_t WM_WTSSESSION_CHANGE = 0x02B1;
constexpr uint32_t WM_USER = 0x0400;

// SetWindowPos flags.
constexpr uint32_t SWP_NOSIZE = 0x0001;
constexpr uint32_t SWP_NOMOVE = 0x0002;
constexpr uint32_t SWP_FRAMECHANGED = 0x0020;
// For a window of another thread: posted to it instead of waited for.
constexpr uint32_t SWP_ASYNCWINDOWPOS = 0x4000;

// SendMessageTimeout flags.
constexpr uint32_t SMTO_BLOCK = 0x0001;
constexpr uint32_t SMTO_ABORTIFHUNG = 0x0002;
constexpr uint32_t SMTO_NOTIMEOUTIFNOTHUNG = 0x0008;

// Message boxes.
constexpr uint32_t MB_OK = 0x0000;
constexpr uint32_t MB_YESNO = 0x0004;
constexpr uint32_t MB_ICONERROR = 0x0010;
constexpr uint32_t MB_ICONQUESTION = 0x0020;
constexpr uint32_t MB_ICONWARNING = 0x0030;
constexpr uint32_t MB_ICONINFORMATION = 0x0040;
constexpr uint32_t MB_SYSTEMMODAL = 0x1000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Menus and mouse events of the notification-area icon.
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONUP = 0x0205;

// The notification area (Shell_NotifyIcon).
constexpr uint32_t NIM_ADD = 0;
constexpr uint32_t NIM_MODIFY = 1;
constexpr uint32_t NIM_DELETE = 2;
constexpr uint32_t NIM_SETVERSION = 4;
constexpr uint32_t NIF_MESSAGE = 0x01;
constexpr uint32_t NIF_ICON = 0x02;
constexpr uint32_t NIF_TIP = 0x04;
constexpr uint32_t NIF_INFO = 0x10;
constexpr uint32_t NOTIFYICON_VERSION = 3;
constexpr uint32_t NIIF_WARNING = 2;
constexpr uint32_t NIIF_ERROR = 3;

// Execution-state flags (SetThreadExecutionState, SystemExecutionState).
constexpr uint32_t ES_SYSTEM_REQUIRED = 0x00000001;
constexpr uint32_t ES_DISPLAY_REQUIRED = 0x00000002;

// Window placement (SetWindowPos flags, WM_ACTIVATE states) and the
// full-screen cover window's class and styles.
constexpr uint32_t SWP_NOREDRAW = 0x0008;
constexpr uint32_t SWP_SHOWWINDOW = 0x0040;
constexpr uint32_t SWP_HIDEWINDOW = 0x0080;
constexpr uint32_t WA_INACTIVE = 0;
constexpr uint32_t CS_VREDRAW = 0x0001;
constexpr uint32_t CS_HREDRAW = 0x0002;
constexpr uint32_t CS_DBLCLKS = 0x0008;
constexpr uint32_t WS_POPUP = 0x80000000;
constexpr uint32_t WS_MAXIMIZE = 0x01000000;
constexpr uint32_t WS_EX_LAYERED = 0x00080000;
constexpr uint32_t IDC_APPSTARTING = 32650;

// Power broadcast events (wParam of WM_POWERBROADCAST).
constexpr uintptr_t PBT_APMQUERYSUSPEND = 0x0000;
constexpr uintptr_t PBT_APMQUERYSTANDBY = 0x0001;
constexpr uintptr_t PBT_APMQUERYSUSPENDFAILED = 0x0002;
constexpr uintptr_t PBT_APMQUERYSTANDBYFAILED = 0x0003;
constexpr uintptr_t PBT_APMSUSPEND = 0x0004;
constexpr uintptr_t PBT_APMSTANDBY = 0x0005;
constexpr uintptr_t PBT_APMRESUMECRITICAL = 0x0006;
constexpr uintptr_t PBT_APMRESUMESUSPEND = 0x0007;
constexpr uintptr_t PBT_APMRESUMESTANDBY = 0x0008;
constexpr uintptr_t PBT_APMBATTERYLOW = 0x0009;
constexpr uintptr_t PBT_APMPOWERSTATUSCHANGE = 0x000A;
constexpr uintptr_t PBT_APMOEMEVENT = 0x000B;
constexpr uintptr_t PBT_APMRESUMEAUTOMATIC = 0x0012;
constexpr uintptr_t PBT_APMAWAY = 0x0015;
constexpr uintptr_t PBT_APMAWAYRESUME = 0x0016;
constexpr uintptr_t PBT_POWERSETTINGCHANGE = 0x8013;
