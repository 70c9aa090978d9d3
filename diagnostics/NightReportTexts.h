#pragma once
#include "diagnostics/SleepHistory.h"

// Every text of the night reports, in one place: the words a person reads in
// the HTML report and the fixed names the JSON form uses.
namespace NightReportTexts {

// The JSON names (a fixed interface for scripts).
const char* JsonReason(eAwakeReason reason);
const char* JsonWakeKind(eWakeKind kind);
const char* JsonSleepCause(eSleepCause cause);
const char* JsonState(eMachineState state);

// The report's words.
struct cStateText {
    const char* Name;   // in the legend and the totals
    const char* Short;  // inside a span wide enough
};
cStateText State(eMachineState state);
struct cReasonText {
    const char* Name;    // in the legend and a span's title
    const char* Phrase;  // after "kept awake by"
    const char* Short;   // inside a span wide enough
};
cReasonText Reason(eAwakeReason reason);
// "woke for a task", "woken by the user" ...
const char* WakeKind(eWakeKind kind);
// "sent to sleep by Slumberhold" ...
const char* SleepCause(eSleepCause cause);

constexpr const char* PAGE_TITLE = "Sleep history";
constexpr const char* PAGE_INTRO = "What kept this machine awake, night by night, as its Slumberhold log tells it.";
constexpr const char* NO_NIGHTS = "The log holds no lines this report can read.";
constexpr const char* LEGEND_TITLE = "How to read it";
constexpr const char* LEGEND_STATES = "The upper band shows the state of the machine:";
constexpr const char* LEGEND_REASONS = "The lower band shows what kept it awake:";
constexpr const char* LEGEND_HINT = "Point at a span to see its times and details.";
constexpr const char* NIGHT_OF = "Night of ";
constexpr const char* TOTAL_SEPARATOR = " \xC2\xB7 ";  // a middle dot
constexpr const char* KEPT_AWAKE_BY = "kept awake by ";
constexpr const char* NOTHING_KEPT_AWAKE = "nothing of Slumberhold's kept it awake";
constexpr const char* ASLEEP_AGAIN = "asleep again ";
constexpr const char* STILL_AWAKE = "not asleep again within the log";
constexpr const char* AFTER_FORCED_REBOOT = "a forced reboot on the way";
constexpr const char* NO_EVENTS = "No wakes and no sleeps this night.";
constexpr const char* RECORDINGS = " recordings";
constexpr const char* OUTSIDE_LOG = "Outside the log";
constexpr const char* EVENTS_TITLE = "Wakes and sleeps";
constexpr const char* WORD_AND = " and ";
constexpr const char* HOURS = " h";
constexpr const char* MINUTES = " min";
constexpr const char* LOG_SPAN = "The log covers ";
constexpr const char* LOG_SPAN_TO = " to ";

extern const char* const DAY_NAMES[7];     // Sunday first
extern const char* const MONTH_NAMES[12];  // January first

}  // namespace NightReportTexts
