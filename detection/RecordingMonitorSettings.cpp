#include "detection/RecordingMonitor.h"

#include "engine/McePowerManager.h"
#include "foundation/Settings.h"

cRecordingMonitorSettings::cRecordingMonitorSettings(cRegistry& registry)
    : RecordingMonitorEnabled(registry, "RecordingMonitorEnabled", HIVE_LOCAL_MACHINE, true),
      MceIdleDetectionEnabled(registry, "MceIdleDetectionEnabled", HIVE_LOCAL_MACHINE, true),
      UserInputIdleDetection(registry, "UserInputIdleDetection", HIVE_LOCAL_MACHINE, false),
      MceIdleTimeout(registry, "MceIdleTimeout", HIVE_LOCAL_MACHINE, 1800),
      UserInputIdleTimeout(registry, "UserInputIdleTimeout", HIVE_LOCAL_MACHINE, 18000),
      PausedIsIdle(registry, "PausedIsIdle", HIVE_LOCAL_MACHINE, false),
      ForceAwayWhenExtenderInUse(registry, "ForceAwayWhenExtenderInUse", HIVE_LOCAL_MACHINE, true),
      IgnoreSuspendBlock(registry, "IgnoreSuspendBlock", HIVE_LOCAL_MACHINE, true),
      OnlyIfForegroundApplication(registry, "OnlyIfForegroundApplication", HIVE_LOCAL_MACHINE, true),
      OnlyIfFullscreen(registry, "OnlyIfFullscreen", HIVE_LOCAL_MACHINE, true),
      DebugRecordingMonitor(registry, "DebugRecordingMonitor", HIVE_LOCAL_MACHINE, false),
      LogActivity(registry, "LogActivity", HIVE_LOCAL_MACHINE, false)
{
}

bool cRecordingMonitor::IsRecordingMonitorEnabled()
{
    if (!Engine)
        return Settings.RecordingMonitorEnabled;
    return IsRecordingMonitorEnabled(Engine->Settings.SleepState == SLEEP_STATE_HIBERNATION,
                                     Engine->Settings.TreatUnattendedAsAutomatic);
}

bool cRecordingMonitor::IsRecordingMonitorEnabled(bool hibernation, bool treatUnattendedAsAutomatic)
{
    // With hibernation the system's report of an automatic wake is not
    // trusted, so only unattended wakes can end automatically.
    Settings.RecordingMonitorEnabled.SetEnabled(RECORDING_MONITOR_NEEDS_NON_USER_WAKES,
                                                !hibernation || treatUnattendedAsAutomatic);
    return Settings.RecordingMonitorEnabled;
}

bool cRecordingMonitor::CanEnableRecordingMonitor()
{
    IsRecordingMonitorEnabled();
    return Settings.RecordingMonitorEnabled.IsEnabled();
}

