#include "detection/AwakeReport.h"

#include <cstdio>

#include "detection/AwakeReasonTexts.h"
#include "detection/AwakeReasons.h"
#include "foundation/Calendar.h"
#include "foundation/Ticks.h"

namespace {

// The wake as it counts now: Windows' report of a task is not trusted after
// hibernation, where only the unattended rule can make a wake non-user.
const char* WakeKindText(const cWakeKind& wake)
{
    if (!wake.Hibernation && wake.SystemAutomatic != 0)
        return ReasonText::WAKE_FOR_TASK;
    if (wake.TreatUnattendedAsAutomatic && wake.Unattended)
        return ReasonText::WAKE_UNATTENDED;
    return ReasonText::WAKE_BY_USER;
}

}  // namespace

std::string ClockTimeBefore(const cLocalTime& now, uint32_t secondsAgo)
{
    const cLocalTime then = SecondsToLocalTime(LocalTimeToSeconds(now) - secondsAgo);
    char text[32];
    if (then.Year == now.Year && then.Month == now.Month && then.Day == now.Day)
        std::snprintf(text, sizeof text, "%02u:%02u", unsigned{then.Hour}, unsigned{then.Minute});
    else
        std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", unsigned{then.Year}, unsigned{then.Month},
                      unsigned{then.Day}, unsigned{then.Hour}, unsigned{then.Minute});
    return text;
}

cAwakeReport MakeAwakeReport(const cAwakeReasons& reasons, const cAwakeFacts& facts, const cLocalTime& now)
{
    cAwakeReport report;
    for (const cAwakeReason& reason : reasons.Reasons)
        report.Rows.push_back({reason.What, reason.Detail, ClockTimeBefore(now, SecondsSince(facts.Now, reason.SinceTick))});
    report.Main = reasons.Main;
    report.SleepWhen = reasons.SleepWhen;
    report.LastWake = facts.WokeSinceStart ? ClockTimeBefore(now, SecondsSince(facts.Now, facts.LastWakeTick)) +
                                                 ", " + WakeKindText(facts.Wake)
                                           : ReasonText::NO_WAKE;
    return report;
}
