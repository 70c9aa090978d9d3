#include "detection/RecordingMonitor.h"

#include "detection/NetSessionSensor.h"
#include "detection/RecordingMonitorLimits.h"
#include "engine/McePowerManager.h"
#include "foundation/MessageLogger.h"
#include "foundation/Ticks.h"
#include "platform/Platform.h"

// The conditions of one evaluation and the decision they lead to.

namespace {

// GetTitleBarInfo: a window without a visible caption is full screen.
constexpr uint32_t STATE_SYSTEM_INVISIBLE = 0x00008000;

// Whether seconds is at most the limit; a negative limit is never reached.
bool AtMost(uint32_t seconds, int32_t limit)
{
    return static_cast<int64_t>(seconds) <= static_cast<int64_t>(limit);
}

}  // namespace

uint32_t cRecordingMonitor::BuildConditions(const cReadings& readings)
{
    const uint32_t now = readings.Now;
    const uint32_t secsRec = SecondsSince(now, LastRecordingTick);
    const uint32_t secsMc = SecondsSince(now, MediaCenterIdleSince);
    const uint32_t secsInp = SecondsSince(now, readings.LastInput);
    const int32_t mceIdleTimeout = readings.MceIdleTimeout;

    uint32_t conditions = SA_ALWAYS;
    if (!IsRecordingMonitorEnabled(readings.Wake.Hibernation, readings.Wake.TreatUnattendedAsAutomatic))
        conditions |= SA_REC_DISABLED;
    if (!Settings.MceIdleDetectionEnabled)
        conditions |= SA_MC_IDLE_DISABLED;
    if (!Settings.UserInputIdleDetection)
        conditions |= SA_INPUT_IDLE_DISABLED;
    if (secsRec <= RecordingGrace)
        conditions |= SA_REC_GRACE;
    if (secsRec <= RECENT_RECORDING_SECONDS)
        conditions |= SA_REC_RECENT;
    if (AtMost(secsMc, mceIdleTimeout))
        conditions |= SA_MC_BUSY;
    if (Applications[2] > 0)
        conditions |= SA_APPS_NON_USER;
    if (Applications[0] > 0)
        conditions |= SA_APPS;
    // With away mode forced, an extender keeps the machine awake only in
    // away mode: otherwise away mode itself does.
    if ((!readings.ForceAway || readings.Wake.AwayMode) &&
        SecondsSince(now, LastExtenderTick) <= REMOTE_SESSION_SECONDS)
        conditions |= SA_EXTENDER;
    if (!Settings.IgnoreSuspendBlock && readings.ExecutionState != 0)
        conditions |= SA_EXEC_STATE;
    if (AtMost(secsInp, mceIdleTimeout))
        conditions |= SA_INPUT_MC;
    UserInputIdleTimeoutRead = Settings.UserInputIdleTimeout;
    if (AtMost(secsInp, UserInputIdleTimeoutRead))
        conditions |= SA_INPUT;
    if (SecondsSince(now, LastRdpTick) <= REMOTE_SESSION_SECONDS)
        conditions |= SA_RDP;
    if (SecondsSince(now, SessionSensor.GetLatestActivity()) < REMOTE_SESSION_SECONDS)
        conditions |= SA_NET_SESSION;
    return conditions | WindowConditions(readings.MediaCenterWindow);
}

uint32_t cRecordingMonitor::WindowConditions(WindowHandle window)
{
    if (window == 0)
        return 0;
    uint32_t conditions = 0;
    if (Settings.OnlyIfFullscreen) {
        // A window whose caption cannot be queried counts as full screen.
        cTitleBarStates states{};
        if (Platform.Windowing.GetTitleBarInfo(window, states) && !(states[0] & STATE_SYSTEM_INVISIBLE))
            conditions |= SA_NOT_FULLSCREEN;
    }
    if (Settings.OnlyIfForegroundApplication && Platform.Windowing.GetForegroundWindow() != window)
        conditions |= SA_NOT_FOREGROUND;
    return conditions;
}

void cRecordingMonitor::SetConditions(uint32_t conditions, uint32_t now)
{
    // Only on a change: the reasons tell since when each one holds.
    const uint32_t risen = conditions & ~StayAwakeConditions;
    for (size_t bit = 0; bit < ConditionSince.size(); ++bit)
        if (risen & (1u << bit))
            ConditionSince[bit] = now;
    StayAwakeConditions = conditions;
}

void cRecordingMonitor::Decide(int state, uint32_t conditions)
{
    if (state == AS_NON_USER) {
        if ((conditions & IDLE_MASK_NON_USER) == 0)
            RequestSleep(Engine->IsAutomaticResume() ? "Automatic-resume idle period detected"
                                                    : "Unattended-resume idle period detected",
                         true);
    } else if (state == AS_MEDIACENTER) {
        // Both periods may be reached at once: two requests, in this order.
        if ((conditions & IDLE_MASK_MEDIA_CENTER_IDLE) == 0)
            RequestSleep("'Media Center is running and idle' idle period detected", false);
        if ((conditions & IDLE_MASK_NO_INPUT) == 0)
            RequestSleep("'Media Center is running and no user input' idle period detected", false);
    }
}

void cRecordingMonitor::RequestSleep(const char* period, bool fromAutomatic)
{
    Log(period);
    // Restarted on both sides: if the machine does not sleep, the same
    // period comes again only after its full time.
    RestartIdleTimers();
    Engine->RequestSuspend(fromAutomatic);
    RestartIdleTimers();
}

