#pragma once
#include <vector>

#include "platform/Platform.h"

class cEventActions;
class cMessageLogger;
class cScreenBlanker;
class cTargetApplication;
class cTargetEhome;
class cTargetMediaPortal;
struct cEngineSettings;

// The engine's handling of the two front-ends (Media Center and MediaPortal)
// around the sleep: closing their windows at a suspend, starting them once
// per wake behind the blanked screen, warning about one that survived a
// suspend, starting them at logon, and keeping their running states across
// a forced reboot. The targets themselves are the engine's; everything
// runs on the main thread.
class cFrontEnds {
public:
    // All references must outlive this object.
    cFrontEnds(cPlatform& platform, cEngineSettings& settings, cEventActions& actions, cScreenBlanker& blanker,
               cMessageLogger& logger, cTargetEhome& ehome, cTargetMediaPortal& mediaPortal);
    cFrontEnds(const cFrontEnds&) = delete;
    cFrontEnds& operator=(const cFrontEnds&) = delete;

    // Media Center first.
    std::vector<cTargetApplication*> All();

    // From now on the engine starts Media Center after logon, not Windows.
    void TakeOverMediaCenterLogonStart();

    // Whether one that must stop at suspend is running now, and whether one
    // will be started at the resume (both call for the blanking).
    bool AnyToStop();
    bool AnyToStartAtResume();
    // Closes the front-end windows at a suspend and remembers which ran;
    // afterReboot keeps the states the forced reboot saved. Lists the window
    // titles when SaveWindowTitels asks.
    void Close(bool afterReboot);
    // Starts what the start modes ask for, at most once per wake, and has
    // the blanker wait for their windows; true when one was started.
    bool StartAfterWake();
    // A suspend begins the next wake.
    void ForgetStartOfThisWake() { StartedThisWake = false; }
    // A front-end that should have closed at the suspend is still there.
    void WarnStillRunning();
    void StartAtLogon();

    // The running states and the blanking across a forced reboot.
    void SaveStatus();
    void RestoreStatus();
    void ClearStatus();

private:
    cPlatform& Platform;
    cEngineSettings& Settings;
    cEventActions& Actions;
    cScreenBlanker& Blanker;
    cMessageLogger& Logger;
    cTargetEhome& Ehome;
    cTargetMediaPortal& MediaPortal;
    bool StartedThisWake = false;
};
