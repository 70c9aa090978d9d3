#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "detection/NetSessionSensor.h"
#include "engine/WakeKind.h"

// What the recording monitor knew at its latest evaluation, in the form the
// reasons are made from. Taken from the monitor on request
// (cRecordingMonitor::GetAwakeFacts); the evaluation itself only keeps the
// numbers it computes anyway. Ticks are GetTickCount values.
struct cAwakeFacts {
    uint32_t Now = 0;  // the moment the facts are taken
    int AwakeState = AS_UNKNOWN;
    uint32_t Conditions = 0;  // StayAwakeConditions of the latest evaluation
    // The tick at which each bit of the conditions was last set (bit i).
    std::array<uint32_t, 32> ConditionSince{};

    // Detection is suspended: after the start, after a wake, or while asleep
    // or in away mode (no resume delay running).
    bool DetectionSuspended = false;
    bool ResumePending = false;     // a resume delay runs
    uint32_t ResumeRemainingMs = 0;  // of that delay
    uint32_t SuspendedSince = 0;
    bool WokeSinceStart = false;
    uint32_t LastWakeTick = 0;
    // How the current wake counts, as the latest evaluation saw it.
    cWakeKind Wake;

    int ActiveRecordings = 0;
    uint32_t RecordingStartTick = 0;  // the present recording was first seen
    uint32_t LastRecordingTick = 0;   // a recording, or a restart of the idle timers
    // LastRecordingTick is a recording seen, not a restart.
    bool RecordingSeen = false;
    uint32_t RecordingGrace = 0;  // seconds

    // All Media Center sessions idle at the latest reading (also with none).
    bool MediaCenterIdle = true;
    uint32_t MediaCenterIdleSince = 0;
    int32_t MceIdleTimeout = 0;        // seconds
    int32_t UserInputIdleTimeout = 0;  // seconds
    uint32_t LastInputTick = 0;

    int32_t Programs = 0;  // listed programs running (counter 0)
    int32_t NetworkSessions = 0;  // listed network users active now
    uint32_t NetworkLatestActivity = 0;
    int32_t Extenders = 0;
    uint32_t LastExtenderTick = 0;
    int32_t RdpSessions = 0;
    uint32_t LastRdpTick = 0;
    uint32_t ExecutionState = 0;

    // The names behind the counts; filled by GetAwakeFacts from the sensors.
    std::vector<std::string> ProgramNames;
    // Those seen within the time a network session keeps it awake.
    std::vector<cNetworkUser> NetworkUsers;
};
