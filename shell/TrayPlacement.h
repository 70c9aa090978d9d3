#pragma once
#include <cstdint>

#include "platform/Platform.h"

class cMessageLogger;
class cNotifyIcon;

// Puts the engine's icon into the tray. The shell may not be up yet when
// the engine starts with Windows: a failed try starts the window's Timer1,
// whose ticks try again every second for two minutes.
class cTrayPlacement {
public:
    // The window owns the timer; all references must outlive this object.
    cTrayPlacement(cPlatform& platform, WindowHandle window, uintptr_t timerId, cMessageLogger& logger);

    // The first try; a failure is logged and starts the retries.
    void Place(cNotifyIcon& icon);
    // A tick of the timer; null when the icon is gone (the timer stops).
    void Retry(cNotifyIcon* icon);

private:
    cPlatform& Platform;
    WindowHandle Window;
    uintptr_t TimerId;
    cMessageLogger& Logger;
    int32_t RetryCount = 0;
};
