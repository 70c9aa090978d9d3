#include "detection/RecordingMonitor.h"

#include <algorithm>

#include "detection/RecordingMonitorLimits.h"

cAwakeFacts cRecordingMonitor::GetAwakeFacts()
{
    cAwakeFacts facts;
    facts.Now = Now();
    facts.AwakeState = AwakeState;
    facts.Conditions = StayAwakeConditions;
    facts.ConditionSince = ConditionSince;

    facts.DetectionSuspended = DetectionSuspended;
    facts.ResumePending = DetectionSuspended && ResumeDelay != 0;
    if (facts.ResumePending) {
        const uint32_t passed = facts.Now - ResumeTick;
        facts.ResumeRemainingMs = passed < ResumeDelay ? ResumeDelay - passed : 0;
    }
    facts.SuspendedSince = SuspendedSince;
    facts.WokeSinceStart = WokeSinceStart;
    facts.LastWakeTick = LastWakeTick;
    facts.Wake = LastWake;

    facts.ActiveRecordings = Reading.ActiveRecordings;
    facts.RecordingStartTick = RecordingStartTick;
    facts.LastRecordingTick = LastRecordingTick;
    facts.RecordingSeen = LastRecordingSeenTick == LastRecordingTick;
    facts.RecordingGrace = RecordingGrace;

    facts.MediaCenterIdle = Reading.MediaCenterIdle;
    facts.MediaCenterIdleSince = MediaCenterIdleSince;
    facts.MceIdleTimeout = MceIdleTimeoutRead;
    facts.UserInputIdleTimeout = UserInputIdleTimeoutRead;
    facts.LastInputTick = LastInputTick;

    facts.Programs = Applications[0];
    facts.NetworkSessions = NetworkSessions;
    facts.NetworkLatestActivity = SessionSensor.GetLatestActivity();
    facts.Extenders = ExtendersInUse;
    facts.LastExtenderTick = LastExtenderTick;
    facts.RdpSessions = RdpSessionsInUse;
    facts.LastRdpTick = LastRdpTick;
    facts.ExecutionState = ExecutionState;

    for (int i = 0; i < ProcessSensor.GetTriggerCount(); ++i) {
        const cTrigger* trigger = ProcessSensor.GetTrigger(i);
        // Two instances of a program are one reason.
        if (trigger->IsActive() && std::find(facts.ProgramNames.begin(), facts.ProgramNames.end(),
                                             trigger->GetName()) == facts.ProgramNames.end())
            facts.ProgramNames.push_back(trigger->GetName());
    }
    facts.NetworkUsers = SessionSensor.GetUsersSeenWithin(REMOTE_SESSION_SECONDS * 1000);
    return facts;
}
