#include "diagnostics/SleepHistory.h"

#include <algorithm>

#include "detection/RecordingMonitor.h"
#include "engine/PowerManager.h"
#include "foundation/Calendar.h"

namespace {

struct cReasonBits {
    uint32_t Bits;
    eAwakeReason Reason;
};
// Recording and the grace after a wake share SA_REC_GRACE and SA_REC_RECENT
// and are told apart by the recordings (ReasonsOfConditions).
constexpr cReasonBits REASON_BITS[] = {
    {SA_MC_BUSY, eAwakeReason::MediaCenter},
    {SA_APPS | SA_APPS_NON_USER, eAwakeReason::ListedProgram},
    {SA_EXTENDER, eAwakeReason::Extender},
    {SA_EXEC_STATE, eAwakeReason::ProgramRequest},
    {SA_INPUT_MC | SA_INPUT, eAwakeReason::UserInput},
    {SA_RDP, eAwakeReason::RemoteDesktop},
    {SA_NET_SESSION, eAwakeReason::NetworkFiles},
    {SA_NOT_FULLSCREEN, eAwakeReason::NotFullscreen},
    {SA_NOT_FOREGROUND, eAwakeReason::NotForeground},
    {SA_REC_DISABLED | SA_MC_IDLE_DISABLED | SA_INPUT_IDLE_DISABLED, eAwakeReason::DetectionOff},
};

uint32_t RelevantBits(int awakeState)
{
    if (awakeState == AS_NON_USER)
        return IDLE_MASK_NON_USER;
    if (awakeState == AS_MEDIACENTER)
        return IDLE_MASK_MEDIA_CENTER_IDLE | IDLE_MASK_NO_INPUT;
    return 0;
}

int64_t FloorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

tAwakeReasons ReasonsOfConditions(int awakeState, uint32_t conditions, const cRecordingFacts& recordings)
{
    const uint32_t bits = conditions & RelevantBits(awakeState);
    tAwakeReasons reasons = 0;
    if ((bits & SA_REC_GRACE && recordings.Active) || (bits & SA_REC_RECENT && recordings.Lately))
        reasons |= ReasonBit(eAwakeReason::Recording);
    else if (bits & (SA_REC_GRACE | SA_REC_RECENT))
        reasons |= ReasonBit(eAwakeReason::WakeGrace);
    for (const cReasonBits& entry : REASON_BITS) {
        if (bits & entry.Bits)
            reasons |= ReasonBit(entry.Reason);
    }
    return reasons;
}

bool NothingKeepsAwake(int awakeState, uint32_t conditions)
{
    if (awakeState == AS_NON_USER)
        return (conditions & IDLE_MASK_NON_USER) == 0;
    if (awakeState == AS_MEDIACENTER)
        return (conditions & IDLE_MASK_MEDIA_CENTER_IDLE) == 0 || (conditions & IDLE_MASK_NO_INPUT) == 0;
    return false;
}

int64_t ToMinutes(int64_t milliseconds)
{
    return FloorDiv(milliseconds + MS_PER_MINUTE / 2, MS_PER_MINUTE);
}

cClockTime ClockTimeOf(int64_t time)
{
    const cLocalTime local = SecondsToLocalTime(FloorDiv(time, 1000));
    cClockTime clock;
    clock.Date = {local.Year, local.Month, local.Day};
    clock.Hour = local.Hour;
    clock.Minute = local.Minute;
    clock.Second = local.Second;
    clock.DayOfWeek = local.DayOfWeek;
    return clock;
}

std::vector<cNight> CutIntoNights(const cSleepHistory& history)
{
    std::vector<cNight> nights;
    if (history.Empty)
        return nights;
    // Spans may reach before the first line's night after a clock change.
    int64_t first = history.First, last = history.End;
    for (const cStateSpan& span : history.Spans) {
        first = std::min(first, span.From);
        last = std::max(last, span.To);
    }
    int64_t firstNight = FloorDiv(first - NIGHT_START_MS, MS_PER_DAY);
    int64_t lastNight = FloorDiv(last - NIGHT_START_MS, MS_PER_DAY);
    // A log that ends on the stroke of noon has nothing in the night after it.
    if (last > first && (last - NIGHT_START_MS) % MS_PER_DAY == 0)
        --lastNight;
    // A clock that was wrong for a while (a flat CMOS battery starts in a
    // year long past) must not make thousands of lanes: the newest are kept.
    constexpr int64_t MAX_NIGHTS = 400;
    firstNight = std::max(firstNight, lastNight - MAX_NIGHTS + 1);
    const int64_t count = lastNight - firstNight + 1;

    nights.resize(static_cast<size_t>(std::max<int64_t>(count, 0)));
    for (int64_t n = 0; n < count; ++n) {
        cNight& night = nights[static_cast<size_t>(n)];
        night.Start = (firstNight + n) * MS_PER_DAY + NIGHT_START_MS;
        night.Date = ClockTimeOf(night.Start).Date;
    }
    auto nightOf = [&](int64_t time) -> cNight* {
        const int64_t index = FloorDiv(time - NIGHT_START_MS, MS_PER_DAY) - firstNight;
        return index >= 0 && index < count ? &nights[static_cast<size_t>(index)] : nullptr;
    };
    for (const cStateSpan& span : history.Spans) {
        if (span.To <= span.From)
            continue;
        for (int64_t from = span.From; from < span.To;) {
            cNight* night = nightOf(from);
            const int64_t nightEnd = FloorDiv(from - NIGHT_START_MS, MS_PER_DAY) * MS_PER_DAY + NIGHT_START_MS + MS_PER_DAY;
            const int64_t to = std::min(span.To, nightEnd);
            if (!night)
                break;
            cStateSpan clipped = span;
            clipped.From = from;
            clipped.To = to;
            night->Milliseconds[static_cast<int>(span.State)] += to - from;
            night->Spans.push_back(std::move(clipped));
            from = to;
        }
    }
    for (const cWake& wake : history.Wakes) {
        if (cNight* night = nightOf(wake.At))
            night->Wakes.push_back(wake);
    }
    for (const cSleep& sleep : history.Sleeps) {
        if (cNight* night = nightOf(sleep.At))
            night->Sleeps.push_back(sleep);
    }
    return nights;
}
