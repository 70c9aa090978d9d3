#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "detection/NetSessionSensor.h"

// Every text of the awake reasons, the Status page and the tray tooltip, in
// one place. Durations are whole seconds.
namespace ReasonText {

// "40 s", "4 min", "5 h", "1 h 20 min": seconds below a minute, minutes
// below 100, else hours and minutes. Rounded down (a time passed).
std::string Duration(uint32_t seconds);
// The same, rounded up (a time still to run).
std::string DurationLeft(uint32_t seconds);

std::string RecordingOn(int channels);
std::string RecordingEnded(uint32_t ago, uint32_t grace);
std::string WaitingForRecording(uint32_t waited, uint32_t grace);
std::string TimersRestarted(uint32_t ago, uint32_t grace);
std::string RecordingDetail(uint32_t grace);
std::string MediaCenterInUse(uint32_t idle, int32_t timeout);
std::string MediaCenterDetail(int32_t timeout);
std::string ProgramsRunning(const std::vector<std::string>& names);
std::string NetworkFiles(const std::vector<cNetworkUser>& users);
std::string RemoteDetail(int32_t inUse, uint32_t endedAgo);
std::string ProgramRequestDetail(uint32_t executionState);
std::string InputUsed(uint32_t ago, int32_t timeout);
std::string InputDetail(int32_t timeout);
std::string ChecksResume(bool woke, uint32_t seconds);
std::string SleepsIn(uint32_t seconds);
std::string MediaCenterSleepWhen(bool idleRule, int32_t mceIdleTimeout, bool inputRule, int32_t inputTimeout);
std::string ResumeSleepWhen(bool pending, uint32_t seconds);

constexpr const char* PROGRAM_DETAIL = "Listed under Non Idle Applications";
constexpr const char* NETWORK_DETAIL = "Listed under Non Idle Networksessions; counts 5 min past the last use";
constexpr const char* REMOTE_DESKTOP = "Remote Desktop session";
constexpr const char* EXTENDER = "Media Center Extender in use";
constexpr const char* PROGRAM_REQUEST = "A program asks Windows to stay awake";
constexpr const char* NOT_FULL_SCREEN = "Media Center is not full screen";
constexpr const char* NOT_FULL_SCREEN_DETAIL = "Sleep when idle only while it is full screen (OnlyIfFullscreen)";
constexpr const char* NOT_FOREGROUND = "Media Center is not in front";
constexpr const char* NOT_FOREGROUND_DETAIL =
    "Sleep when idle only while it is in front (OnlyIfForegroundApplication)";
constexpr const char* CHECKS_PAUSED = "Checks paused: asleep or in away mode";
constexpr const char* CHECKS_PAUSED_DETAIL = "Nothing is checked until the machine wakes";
constexpr const char* CHECKS_DELAYED_DETAIL = "Checks begin after SuspendIdleOnResume (60 s by default)";
constexpr const char* RECORDING_MONITOR_OFF = "Sleep after a recording or task is switched off";
constexpr const char* RECORDING_MONITOR_OFF_DETAIL = "Suspend when a recording or guide update is finished";
constexpr const char* MEDIA_CENTER_IDLE_OFF = "Sleep when Media Center is idle is switched off";
constexpr const char* MEDIA_CENTER_IDLE_OFF_DETAIL = "Suspend when Media Center is running and idle";
constexpr const char* INPUT_IDLE_OFF = "Sleep when nobody uses it is switched off";
constexpr const char* INPUT_IDLE_OFF_DETAIL =
    "Suspend when Media Center is running and there is no user activity";

constexpr const char* GOING_TO_SLEEP = "Nothing keeps it awake: going to sleep";
constexpr const char* NOT_MANAGED = "Media Center not running: sleep is left to Windows";
constexpr const char* NOT_CHECKED_YET = "Not checked yet";
constexpr const char* NOT_MANAGED_SLEEP_WHEN =
    "After a wake for a task, or while Media Center runs, it sleeps when nothing keeps it awake";
constexpr const char* NON_USER_SLEEP_WHEN = "Sleeps as soon as none of these holds";
constexpr const char* NOTHING_HOLDS_SLEEP_WHEN = "Sleeps now";

// The Status page and the tray.
constexpr const char* TOOLTIP_TITLE = "Slumberhold";
constexpr const char* NO_WAKE = "None since Slumberhold started";
constexpr const char* WAKE_FOR_TASK = "for a task";
constexpr const char* WAKE_BY_USER = "by the user";
constexpr const char* WAKE_UNATTENDED = "unattended";
constexpr const char* NOT_PUBLISHED = "The engine does not publish its reasons (an older version)";

}  // namespace ReasonText
