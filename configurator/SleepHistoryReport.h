#pragma once
#include <string>

#include "platform/Platform.h"

class cMessageLogger;

// The "Sleep history" of the Status page: reads the log as it stands, writes
// its night report beside it and opens the report in the user's browser.
// Runs on the main thread, which does not answer while the log is read
// (about a second for a month of activity lines).
class cSleepHistoryReport {
public:
    // owner: the window the boxes belong to.
    cSleepHistoryReport(cPlatform& platform, cMessageLogger& logger, WindowHandle owner)
        : Platform(platform), Logger(logger), Owner(owner)
    {
    }

    // engineRunning: the engine that writes the log runs now, so its
    // present state lasts until now; otherwise the report ends with the log.
    // Returns the report's path, empty when none was written or opened.
    std::string Open(bool engineRunning);

private:
    cPlatform& Platform;
    cMessageLogger& Logger;
    const WindowHandle Owner;
};
