#include "detection/AwakeReasonTexts.h"

#include <cstdio>

namespace ReasonText {

namespace {

constexpr uint32_t MINUTE = 60;
constexpr uint32_t HOUR = 3600;
// Up to this many minutes a duration is told in minutes only.
constexpr uint32_t MINUTES_ONLY = 100;

std::string Number(uint32_t value)
{
    return std::to_string(value);
}

std::string Seconds(int32_t value)
{
    return value < 0 ? std::string("never") : Duration(static_cast<uint32_t>(value));
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

std::string Told(uint32_t seconds, bool roundUp)
{
    if (seconds < MINUTE)
        return Number(seconds) + " s";
    const uint32_t minutes = (seconds + (roundUp ? MINUTE - 1 : 0)) / MINUTE;
    if (minutes < MINUTES_ONLY)
        return Number(minutes) + " min";
    if (minutes % 60 == 0)
        return Number(minutes / 60) + " h";
    return Number(minutes / 60) + " h " + Number(minutes % 60) + " min";
}

}  // namespace

std::string Duration(uint32_t seconds)
{
    return Told(seconds, false);
}

std::string DurationLeft(uint32_t seconds)
{
    return Told(seconds, true);
}

std::string RecordingOn(int channels)
{
    return "Recording on " + std::to_string(channels) + (channels == 1 ? " channel" : " channels");
}

std::string RecordingEnded(uint32_t ago, uint32_t grace)
{
    return "Recording ended " + Duration(ago) + " ago (" + Duration(grace) + " grace)";
}

std::string WaitingForRecording(uint32_t waited, uint32_t grace)
{
    return "Waiting for a recording (" + Duration(waited) + " of " + Duration(grace) + ")";
}

std::string TimersRestarted(uint32_t ago, uint32_t grace)
{
    return "Idle timers restarted " + Duration(ago) + " ago (" + Duration(grace) + " grace)";
}

std::string RecordingDetail(uint32_t grace)
{
    return "Holds until " + Duration(grace) + " after the last recording";
}

std::string MediaCenterInUse(uint32_t idle, int32_t timeout)
{
    return "Media Center in use (idle " + Number(idle / MINUTE) + " of " +
           (timeout < 0 ? std::string("-") : Number(static_cast<uint32_t>(timeout) / MINUTE)) + " min)";
}

std::string MediaCenterDetail(int32_t timeout)
{
    return "Holds until Media Center has been idle for " + Seconds(timeout);
}

std::string ProgramsRunning(const std::vector<std::string>& names)
{
    return (names.size() > 1 ? "Programs running: " : "Program running: ") + Joined(names);
}

std::string NetworkFiles(const std::vector<cNetworkUser>& users)
{
    if (users.empty())
        return "Files were open over the network";
    std::vector<std::string> named;
    for (const cNetworkUser& user : users) {
        // Sessions name their client as \\CLIENT.
        const size_t client = user.Client.find_first_not_of('\\');
        named.push_back(client == std::string::npos ? user.User
                                                    : user.User + " (" + user.Client.substr(client) + ")");
    }
    return "Files open over the network: " + Joined(named);
}

std::string RemoteDetail(int32_t inUse, uint32_t endedAgo)
{
    if (inUse > 0)
        return Number(static_cast<uint32_t>(inUse)) + " connected; counts 5 min past the end";
    return "Ended " + Duration(endedAgo) + " ago; counts 5 min past the end";
}

std::string ProgramRequestDetail(uint32_t executionState)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", executionState);
    return std::string("Execution state ") + hex + "h (IgnoreSuspendBlock is off)";
}

std::string InputUsed(uint32_t ago, int32_t timeout)
{
    return "Keyboard or mouse used " + (ago < MINUTE ? std::string("just now") : Duration(ago) + " ago") +
           " (sleep allowed after " + Seconds(timeout) + ")";
}

std::string InputDetail(int32_t timeout)
{
    return "Holds until nobody has used it for " + Seconds(timeout);
}

std::string ChecksResume(bool woke, uint32_t seconds)
{
    return (woke ? "Just woke: checks resume in " : "Just started: checks begin in ") + DurationLeft(seconds);
}

std::string SleepsIn(uint32_t seconds)
{
    return "Sleeps in about " + DurationLeft(seconds) + " unless used";
}

std::string MediaCenterSleepWhen(bool idleRule, int32_t mceIdleTimeout, bool inputRule, int32_t inputTimeout)
{
    if (idleRule && inputRule)
        return "Sleeps when Media Center has been idle and unused for " + Seconds(mceIdleTimeout) +
               ", or unused for " + Seconds(inputTimeout);
    if (idleRule)
        return "Sleeps when Media Center has been idle and unused for " + Seconds(mceIdleTimeout);
    if (inputRule)
        return "Sleeps when nobody has used it for " + Seconds(inputTimeout);
    return "Does not sleep by itself while Media Center runs: both rules are switched off";
}

std::string ResumeSleepWhen(bool pending, uint32_t seconds)
{
    if (!pending)
        return "Checks resume when the machine wakes";
    return "Checks resume in " + DurationLeft(seconds);
}

}  // namespace ReasonText
