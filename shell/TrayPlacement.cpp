#include "shell/TrayPlacement.h"

#include <string>

#include "foundation/MessageLogger.h"
#include "foundation/NotifyIcon.h"

namespace {

// The retries give up after this many ticks.
constexpr int32_t MAX_TRAY_RETRIES = 120;
constexpr uint32_t RETRY_INTERVAL_MS = 1000;

}  // namespace

cTrayPlacement::cTrayPlacement(cPlatform& platform, WindowHandle window, uintptr_t timerId, cMessageLogger& logger)
    : Platform(platform), Window(window), TimerId(timerId), Logger(logger)
{
}

void cTrayPlacement::Place(cNotifyIcon& icon)
{
    if (icon.MoveToTray() > 0)
        return;
    Logger.WriteLine("NotifyIcon->MoveToTray() failed!");
    RetryCount = 0;
    Platform.Windowing.SetTimer(Window, TimerId, RETRY_INTERVAL_MS);
}

void cTrayPlacement::Retry(cNotifyIcon* icon)
{
    if (icon == nullptr) {
        Platform.Windowing.KillTimer(Window, TimerId);
        return;
    }
    if (icon->MoveToTray() < 0 && RetryCount <= MAX_TRAY_RETRIES) {
        ++RetryCount;
        return;
    }
    Platform.Windowing.KillTimer(Window, TimerId);
    if (RetryCount <= MAX_TRAY_RETRIES)
        Logger.WriteLine("MoveToTray() retry succesfull after " + std::to_string(RetryCount) + " retries");
    else
        Logger.WriteLine("MoveToTray() cancelled after " + std::to_string(RetryCount) + " retries");
}
