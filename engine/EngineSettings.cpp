#include "engine/EngineSettings.h"

#include <algorithm>
#include <string>

#include "foundation/Settings.h"

namespace {
constexpr int LM = HIVE_LOCAL_MACHINE;
constexpr int CU = HIVE_CURRENT_USER;
constexpr int32_t LATE_FLAGS = 7;   // the launcher flags of most programs
constexpr int32_t EARLY_FLAGS = 3;  // those that must not wait
// A registry string of the settings key, or nothing when the value is missing
// or not a string.
bool ReadLegacyString(cRegistry& registry, const char* name, std::string& text, bool& exists)
{
    cRegistryValue value;
    exists = registry.ReadValue(eHive::LocalMachine, SETTINGS_KEY, name, value) == REGRESULT_SUCCESS;
    if (!exists || value.Type != REGTYPE_SZ)
        return false;
    text.assign(value.Data.begin(), std::find(value.Data.begin(), value.Data.end(), 0));
    return true;
}

}  // namespace

cEngineSettings::cEngineSettings(cRegistry& registry)
    : TreatUnattendedAsAutomatic(registry, "TreatUnattendedAsAutomatic", LM, false),
      BlankScreen(registry, "BlankScreen", LM, 1),
      WakeMonitor(registry, "WakeMonitor", LM, false),
      RunOnUserInterfaceResume(registry, "RunOnUserInterfaceResume", LM, ""),
      RunOnUserResume(registry, "RunOnUserResume", LM, ""),
      RunOnAutoResume(registry, "RunOnAutoResume", LM, ""),
      RunOnUserSuspend(registry, "RunOnUserSuspend", LM, ""),
      RunOnUserSuspendEarly(registry, "RunOnUserSuspendEarly", LM, ""),
      RunOnAutoSuspend(registry, "RunOnAutoSuspend", LM, ""),
      RunOnAutoSuspendEarly(registry, "RunOnAutoSuspendEarly", LM, ""),
      RunOnAway(registry, "RunOnAway", LM, ""),
      RunOnAwayResume(registry, "RunOnAwayResume", LM, ""),
      RunOnReboot(registry, "RunOnReboot", LM, ""),
      RunOnDisplayOn(registry, "RunOnDisplayOn", LM, ""),
      RunOnDisplayOff(registry, "RunOnDisplayOff", LM, ""),
      RunOnUserInterfaceResumeFlags(registry, "RunOnUserInterfaceResumeFlags", LM, LATE_FLAGS),
      RunOnUserResumeFlags(registry, "RunOnUserResumeFlags", LM, LATE_FLAGS),
      RunOnAutoResumeFlags(registry, "RunOnAutoResumeFlags", LM, LATE_FLAGS),
      RunOnUserSuspendFlags(registry, "RunOnUserSuspendFlags", LM, LATE_FLAGS),
      RunOnUserSuspendEarlyFlags(registry, "RunOnUserSuspendEarlyFlags", LM, EARLY_FLAGS),
      RunOnAutoSuspendFlags(registry, "RunOnAutoSuspendFlags", LM, LATE_FLAGS),
      RunOnAutoSuspendEarlyFlags(registry, "RunOnAutoSuspendEarlyFlags", LM, EARLY_FLAGS),
      RunOnAwayFlags(registry, "RunOnAwayFlags", LM, LATE_FLAGS),
      RunOnAwayResumeFlags(registry, "RunOnAwayResumeFlags", LM, LATE_FLAGS),
      RunOnRebootFlags(registry, "RunOnRebootFlags", LM, LATE_FLAGS),
      RunOnDisplayOnFlags(registry, "RunOnDisplayOnFlags", LM, EARLY_FLAGS),
      RunOnDisplayOffFlags(registry, "RunOnDisplayOffFlags", LM, EARLY_FLAGS),
      SuspendMethod(registry, "SuspendMethod", LM, 0),
      RebootMode(registry, "RebootMode", LM, 1),
      eHomeCloseDelay(registry, "eHomeCloseDelay", LM, -1),
      MaxSuspendDelay(registry, "MaxSuspendDelay", LM, -1),
      ReversedResumeDelay(registry, "ReversedResumeDelay", LM, 1000),
      AutoRebootDelay(registry, "AutoRebootDelay", LM, 0),
      SleepState(registry, "SleepState", LM, 0),
      AutoTasksEnabled(registry, "AutoTasksEnabled", CU, false),
      SuccesiveNonAutoTasks(registry, "SuccesiveNonAutoTasks", CU, 0),
      DebugEngine(registry, "DebugEngine", LM, 0),
      SaveWindowTitels(registry, "SaveWindowTitels", LM, false),
      KillEhrecvrAtSuspend(registry, "KillEhrecvrAtSuspend", LM, false),
      RestartEhrecvrAtSuspend(registry, "RestartEhrecvrAtSuspend", LM, false),
      RestartEhschedAtSuspend(registry, "RestartEhschedAtSuspend", LM, false),
      RunAtHighPriority(registry, "RunAtHighPriority", LM, false),
      UnblankDelay(registry, "UnblankDelay", LM, 3000)
{
}

void cEngineSettings::MigrateLegacyPrograms(cRegistry& registry)
{
    // Older versions had one program for each direction.
    struct cMove {
        const char* Legacy;
        cPersistentAnsiString& User;
        cPersistentAnsiString& Auto;
    };
    const cMove moves[] = {
        {"RunAtSuspend", RunOnUserSuspend, RunOnAutoSuspend},
        {"RunAtResume", RunOnUserResume, RunOnAutoResume},
    };
    for (const cMove& move : moves) {
        std::string command;
        bool exists = false;
        if (ReadLegacyString(registry, move.Legacy, command, exists)) {
            move.User.Set(command);
            move.Auto.Set(command);
        }
        if (exists)
            registry.DeleteValue(eHive::LocalMachine, SETTINGS_KEY, move.Legacy);
    }
}

void cEngineSettings::ReplaceDelayDefaults(bool vistaOrLater)
{
    if (vistaOrLater) {
        if (MaxSuspendDelay < 0)
            MaxSuspendDelay = 3000;
        // 5000 is the XP default, left over from an upgrade: too long on Vista.
        const int32_t closeDelay = eHomeCloseDelay;
        if (closeDelay < 0 || closeDelay == 5000)
            eHomeCloseDelay = 1000;
    } else {
        if (MaxSuspendDelay < 0)
            MaxSuspendDelay = 20000;
        if (eHomeCloseDelay < 0)
            eHomeCloseDelay = 5000;
    }
}
