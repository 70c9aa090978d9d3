#include "engine/FrontEnds.h"

#include <algorithm>
#include <string>

#include "engine/EngineSettings.h"
#include "engine/EventActions.h"
#include "foundation/MessageLogger.h"
#include "foundation/Settings.h"
#include "targets/ScreenBlanker.h"
#include "targets/TargetEhome.h"
#include "targets/TargetMediaPortal.h"

namespace {

// GetWindowText and GetClassName buffers of 200 and 100 characters.
constexpr size_t MAX_TITLE = 199;
constexpr size_t MAX_CLASS_NAME = 99;

constexpr const char* SAVED_IS_BLANKED = "SavedIsBlanked";

}  // namespace

cFrontEnds::cFrontEnds(cPlatform& platform, cEngineSettings& settings, cEventActions& actions,
                       cScreenBlanker& blanker, cMessageLogger& logger, cTargetEhome& ehome,
                       cTargetMediaPortal& mediaPortal)
    : Platform(platform), Settings(settings), Actions(actions), Blanker(blanker), Logger(logger), Ehome(ehome),
      MediaPortal(mediaPortal)
{
}

std::vector<cTargetApplication*> cFrontEnds::All()
{
    return {&Ehome, &MediaPortal};
}

void cFrontEnds::TakeOverMediaCenterLogonStart()
{
    if (Ehome.IsLogonStartRegistered()) {
        Ehome.StartAtBoot = true;
        Ehome.SetLogonStartRegistered(false);
    }
}

bool cFrontEnds::AnyToStop()
{
    for (cTargetApplication* target : All())
        if (target->IsRunning() && target->MustStopAtSuspend())
            return true;
    return false;
}

bool cFrontEnds::AnyToStartAtResume()
{
    for (cTargetApplication* target : All())
        if (target->MustStartAtResume())
            return true;
    return false;
}

void cFrontEnds::Close(bool afterReboot)
{
    // The standby after a forced reboot keeps the states the reboot saved;
    // a front-end running now was running at the reboot (the start-up
    // restored it) and must come back at the user's resume as well.
    for (cTargetApplication* target : All())
        target->SetWasRunningAtSuspend(target->IsRunning() || (afterReboot && target->GetWasRunningAtSuspend()));
    const bool saveTitles = Settings.SaveWindowTitels;
    if (saveTitles)
        Actions.BeginWindowTitles();

    std::vector<cWindowInfo> windows;
    if (!Platform.Windowing.EnumerateWindows(windows)) {
        Logger.WriteError("EnumWindows failed!", true);
        return;
    }
    const bool hibernate = Settings.SleepState == SLEEP_STATE_HIBERNATION;
    for (cWindowInfo& window : windows) {
        window.Title.resize(std::min(window.Title.size(), MAX_TITLE));
        window.ClassName.resize(std::min(window.ClassName.size(), MAX_CLASS_NAME));
        if (saveTitles)
            Actions.SaveWindowTitle(window);
        for (cTargetApplication* target : All()) {
            if (!target->OwnsWindow(window) || !target->MustStopAtSuspend())
                continue;
            target->Close(window.Handle, window.ProcessId, hibernate);
            // Once MediaPortal is gone the taskbar must not show through the blanking.
            if (target == &MediaPortal && Settings.BlankScreen != 0)
                Blanker.HideTaskBar();
        }
    }
}

bool cFrontEnds::StartAfterWake()
{
    // At most once per wake, whichever resume event comes first.
    if (StartedThisWake)
        return false;
    StartedThisWake = true;
    bool started = false;
    for (cTargetApplication* target : All()) {
        if (target->StartIfNeeded() == TARGET_STARTED)
            started = true;
        if (target->MustStartAtResume())
            Blanker.WatchForWindow(target->GetWindowClass(), Settings.UnblankDelay);
    }
    return started;
}

void cFrontEnds::WarnStillRunning()
{
    if (Ehome.IsRunning() && Ehome.MustStopAtSuspend())
        Actions.WarnFrontEndStillRunning(eFrontEnd::MediaCenter);
    if (MediaPortal.IsRunning() && MediaPortal.MustStopAtSuspend())
        Actions.WarnFrontEndStillRunning(eFrontEnd::MediaPortal);
}

void cFrontEnds::StartAtLogon()
{
    for (cTargetApplication* target : All())
        if (target->StartAtBoot)
            target->Start();
}

void cFrontEnds::SaveStatus()
{
    Logger.WriteLine("StatusSave()");
    for (cTargetApplication* target : All())
        target->SaveRunningState();
    if (Settings.BlankScreen != 0)
        cPersistentBool(Platform.Registry, SAVED_IS_BLANKED, HIVE_CURRENT_USER, false).Set(Blanker.IsBlanking());
}

void cFrontEnds::RestoreStatus()
{
    Logger.WriteLine("StatusRestore()");
    for (cTargetApplication* target : All())
        target->RestoreRunningState();
    if (cPersistentBool(Platform.Registry, SAVED_IS_BLANKED, HIVE_CURRENT_USER, false))
        Actions.Blank();
    ClearStatus();
}

void cFrontEnds::ClearStatus()
{
    Logger.WriteLine("StatusClear()");
    for (cTargetApplication* target : All())
        target->ClearRunningState();
    cPersistentBool(Platform.Registry, SAVED_IS_BLANKED, HIVE_CURRENT_USER).Delete();
}
