#include "detection/AwakeReasons.h"

#include <algorithm>
#include <optional>

#include "detection/AwakeReasonTexts.h"
#include "detection/RecordingMonitor.h"
#include "detection/RecordingMonitorLimits.h"
#include "foundation/Ticks.h"

namespace {

// One kind of reason: the conditions it stands for, in the order a person
// wants to read them (the first that holds is the main reason).
struct cReasonKind {
    eAwakeReason Kind;
    uint32_t Bits;
};
constexpr cReasonKind KINDS[] = {
    {eAwakeReason::Recording, SA_REC_GRACE | SA_REC_RECENT},
    {eAwakeReason::MediaCenterBusy, SA_MC_BUSY},
    {eAwakeReason::Program, SA_APPS | SA_APPS_NON_USER},
    {eAwakeReason::NetworkFiles, SA_NET_SESSION},
    {eAwakeReason::RemoteDesktop, SA_RDP},
    {eAwakeReason::Extender, SA_EXTENDER},
    {eAwakeReason::ProgramRequest, SA_EXEC_STATE},
    {eAwakeReason::UserInput, SA_INPUT_MC | SA_INPUT},
    {eAwakeReason::NotFullScreen, SA_NOT_FULLSCREEN},
    {eAwakeReason::NotForeground, SA_NOT_FOREGROUND},
    {eAwakeReason::RecordingMonitorOff, SA_REC_DISABLED},
    {eAwakeReason::MediaCenterIdleOff, SA_MC_IDLE_DISABLED},
    {eAwakeReason::InputIdleOff, SA_INPUT_IDLE_DISABLED},
};

// The idle periods of the state: it sleeps when the conditions of any one
// of them are all clear.
std::vector<uint32_t> IdlePeriods(int awakeState)
{
    if (awakeState == AS_NON_USER)
        return {IDLE_MASK_NON_USER};
    if (awakeState == AS_MEDIACENTER)
        return {IDLE_MASK_MEDIA_CENTER_IDLE, IDLE_MASK_NO_INPUT};
    return {};
}

uint32_t Age(const cAwakeFacts& facts, uint32_t tick)
{
    return SecondsSince(facts.Now, tick);
}

// Seconds until a condition that is set clears by itself, if nothing
// changes; none for one that holds as long as its cause does.
std::optional<uint32_t> RunsOutIn(uint32_t bit, const cAwakeFacts& facts)
{
    // Set while the age is at most the limit: clear one second later.
    auto after = [&](uint32_t tick, int64_t limit) -> uint32_t {
        const int64_t left = limit + 1 - static_cast<int64_t>(Age(facts, tick));
        return static_cast<uint32_t>(std::max<int64_t>(left, 0));
    };
    switch (bit) {
    case SA_REC_GRACE:
    case SA_REC_RECENT:
        if (facts.ActiveRecordings > 0)
            return std::nullopt;
        return after(facts.LastRecordingTick, bit == SA_REC_GRACE ? facts.RecordingGrace : RECENT_RECORDING_SECONDS);
    case SA_MC_BUSY:
        if (!facts.MediaCenterIdle)
            return std::nullopt;
        return after(facts.MediaCenterIdleSince, facts.MceIdleTimeout);
    case SA_INPUT_MC:
        return after(facts.LastInputTick, facts.MceIdleTimeout);
    case SA_INPUT:
        return after(facts.LastInputTick, facts.UserInputIdleTimeout);
    case SA_EXTENDER:
        if (facts.Extenders > 0)
            return std::nullopt;
        return after(facts.LastExtenderTick, REMOTE_SESSION_SECONDS);
    case SA_RDP:
        if (facts.RdpSessions > 0)
            return std::nullopt;
        return after(facts.LastRdpTick, REMOTE_SESSION_SECONDS);
    case SA_NET_SESSION:
        if (facts.NetworkSessions > 0)
            return std::nullopt;
        // Set while the age is below the limit.
        return after(facts.NetworkLatestActivity, REMOTE_SESSION_SECONDS - 1);
    default:
        return std::nullopt;
    }
}

// The longest time the conditions of a period still hold, when every one of
// them runs out by itself.
std::optional<uint32_t> PeriodRunsOutIn(uint32_t held, const cAwakeFacts& facts)
{
    uint32_t longest = 0;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (!(held & bit))
            continue;
        const std::optional<uint32_t> left = RunsOutIn(bit, facts);
        if (!left)
            return std::nullopt;
        longest = std::max(longest, *left);
    }
    return longest;
}

// The tick at which the longest-standing of the bits was set.
uint32_t EarliestSince(uint32_t bits, const cAwakeFacts& facts)
{
    uint32_t since = facts.Now;
    for (int i = 0; i < 32; ++i) {
        const uint32_t tick = facts.ConditionSince[static_cast<size_t>(i)];
        if ((bits & (1u << i)) && facts.Now - tick > facts.Now - since)
            since = tick;
    }
    return since;
}

cAwakeReason RecordingReason(uint32_t bits, const cAwakeFacts& facts)
{
    // The state counts one of the two: the grace of a wake, or the recent recording.
    const uint32_t grace = (bits & SA_REC_GRACE) ? facts.RecordingGrace : RECENT_RECORDING_SECONDS;
    const uint32_t ago = Age(facts, facts.LastRecordingTick);
    cAwakeReason reason;
    reason.Detail = ReasonText::RecordingDetail(RECENT_RECORDING_SECONDS);
    if (facts.ActiveRecordings > 0) {
        reason.What = ReasonText::RecordingOn(facts.ActiveRecordings);
        reason.SinceTick = facts.RecordingStartTick;
    } else if (facts.RecordingSeen) {
        reason.What = ReasonText::RecordingEnded(ago, grace);
    } else if (bits & SA_REC_GRACE) {
        // After a wake a recording has the whole grace to begin.
        reason.What = ReasonText::WaitingForRecording(ago, grace);
        reason.Detail = ReasonText::RecordingDetail(grace);
    } else {
        reason.What = ReasonText::TimersRestarted(ago, grace);
    }
    return reason;
}

cAwakeReason Phrase(eAwakeReason kind, uint32_t bits, const cAwakeFacts& facts)
{
    namespace T = ReasonText;
    cAwakeReason reason;
    switch (kind) {
    case eAwakeReason::Recording:
        reason = RecordingReason(bits, facts);
        break;
    case eAwakeReason::MediaCenterBusy:
        reason.What = T::MediaCenterInUse(Age(facts, facts.MediaCenterIdleSince), facts.MceIdleTimeout);
        reason.Detail = T::MediaCenterDetail(facts.MceIdleTimeout);
        break;
    case eAwakeReason::Program:
        reason.What = T::ProgramsRunning(facts.ProgramNames);
        reason.Detail = T::PROGRAM_DETAIL;
        break;
    case eAwakeReason::NetworkFiles:
        reason.What = T::NetworkFiles(facts.NetworkUsers);
        reason.Detail = T::NETWORK_DETAIL;
        break;
    case eAwakeReason::RemoteDesktop:
        reason.What = T::REMOTE_DESKTOP;
        reason.Detail = T::RemoteDetail(facts.RdpSessions, Age(facts, facts.LastRdpTick));
        break;
    case eAwakeReason::Extender:
        reason.What = T::EXTENDER;
        reason.Detail = T::RemoteDetail(facts.Extenders, Age(facts, facts.LastExtenderTick));
        break;
    case eAwakeReason::ProgramRequest:
        reason.What = T::PROGRAM_REQUEST;
        reason.Detail = T::ProgramRequestDetail(facts.ExecutionState);
        break;
    case eAwakeReason::UserInput: {
        // The shorter limit while it holds: it runs out first.
        const int32_t timeout = (bits & SA_INPUT_MC) ? facts.MceIdleTimeout : facts.UserInputIdleTimeout;
        reason.What = T::InputUsed(Age(facts, facts.LastInputTick), timeout);
        reason.Detail = T::InputDetail(timeout);
        break;
    }
    case eAwakeReason::NotFullScreen:
        reason.What = T::NOT_FULL_SCREEN;
        reason.Detail = T::NOT_FULL_SCREEN_DETAIL;
        break;
    case eAwakeReason::NotForeground:
        reason.What = T::NOT_FOREGROUND;
        reason.Detail = T::NOT_FOREGROUND_DETAIL;
        break;
    case eAwakeReason::RecordingMonitorOff:
        reason.What = T::RECORDING_MONITOR_OFF;
        reason.Detail = T::RECORDING_MONITOR_OFF_DETAIL;
        break;
    case eAwakeReason::MediaCenterIdleOff:
        reason.What = T::MEDIA_CENTER_IDLE_OFF;
        reason.Detail = T::MEDIA_CENTER_IDLE_OFF_DETAIL;
        break;
    case eAwakeReason::InputIdleOff:
        reason.What = T::INPUT_IDLE_OFF;
        reason.Detail = T::INPUT_IDLE_OFF_DETAIL;
        break;
    case eAwakeReason::ChecksPaused:
        break;
    }
    reason.Kind = kind;
    reason.Bits = bits;
    if (reason.SinceTick == 0)
        reason.SinceTick = EarliestSince(bits, facts);
    return reason;
}

// While detection is suspended the conditions are not rebuilt: the pause
// is the one reason.
cAwakeReasons PausedReasons(const cAwakeFacts& facts)
{
    cAwakeReasons result;
    result.Outlook = eAwakeOutlook::Paused;
    const uint32_t left = (facts.ResumeRemainingMs + 999) / 1000;
    cAwakeReason reason;
    reason.Kind = eAwakeReason::ChecksPaused;
    reason.What = facts.ResumePending ? ReasonText::ChecksResume(facts.WokeSinceStart, left)
                                      : ReasonText::CHECKS_PAUSED;
    reason.Detail = facts.ResumePending ? ReasonText::CHECKS_DELAYED_DETAIL : ReasonText::CHECKS_PAUSED_DETAIL;
    reason.SinceTick = facts.SuspendedSince;
    result.Main = reason.What;
    result.SleepWhen = ReasonText::ResumeSleepWhen(facts.ResumePending, left);
    result.Reasons.push_back(std::move(reason));
    return result;
}

}  // namespace

uint32_t RelevantConditions(int awakeState)
{
    uint32_t relevant = 0;
    for (uint32_t mask : IdlePeriods(awakeState))
        relevant |= mask;
    return relevant;
}

cAwakeReasons BuildAwakeReasons(const cAwakeFacts& facts)
{
    if (facts.DetectionSuspended)
        return PausedReasons(facts);

    cAwakeReasons result;
    const std::vector<uint32_t> periods = IdlePeriods(facts.AwakeState);
    const uint32_t held = facts.Conditions & RelevantConditions(facts.AwakeState);
    for (const cReasonKind& kind : KINDS)
        if (held & kind.Bits)
            result.Reasons.push_back(Phrase(kind.Kind, held & kind.Bits, facts));

    if (periods.empty()) {
        result.Outlook = eAwakeOutlook::NotManaged;
        const bool evaluated = facts.AwakeState == AS_DESKTOP;
        result.Main = evaluated ? ReasonText::NOT_MANAGED : ReasonText::NOT_CHECKED_YET;
        result.SleepWhen = ReasonText::NOT_MANAGED_SLEEP_WHEN;
        return result;
    }

    std::optional<uint32_t> soonest;
    bool reached = false;
    for (uint32_t mask : periods) {
        const uint32_t periodHeld = facts.Conditions & mask;
        reached = reached || periodHeld == 0;
        const std::optional<uint32_t> left = PeriodRunsOutIn(periodHeld, facts);
        if (left && (!soonest || *left < *soonest))
            soonest = left;
    }
    if (reached) {
        result.Outlook = eAwakeOutlook::GoingToSleep;
        result.Main = ReasonText::GOING_TO_SLEEP;
    } else if (soonest) {
        result.Outlook = eAwakeOutlook::Timers;
        result.SleepsInSeconds = *soonest;
        result.Main = ReasonText::SleepsIn(*soonest);
    } else {
        // The first reason that does not run out by itself is what holds it.
        result.Outlook = eAwakeOutlook::Held;
        const auto holding = std::find_if(result.Reasons.begin(), result.Reasons.end(), [&](const cAwakeReason& r) {
            return !PeriodRunsOutIn(r.Bits, facts);
        });
        result.Main = (holding != result.Reasons.end() ? *holding : result.Reasons.front()).What;
    }

    if (facts.AwakeState == AS_MEDIACENTER)
        result.SleepWhen = ReasonText::MediaCenterSleepWhen(
            !(facts.Conditions & SA_MC_IDLE_DISABLED), facts.MceIdleTimeout,
            !(facts.Conditions & SA_INPUT_IDLE_DISABLED), facts.UserInputIdleTimeout);
    else
        result.SleepWhen = reached ? ReasonText::NOTHING_HOLDS_SLEEP_WHEN : ReasonText::NON_USER_SLEEP_WHEN;
    return result;
}
