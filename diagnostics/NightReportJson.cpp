#include "diagnostics/NightReportJson.h"

#include <cstdio>

#include "diagnostics/NightReportTexts.h"

namespace {

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x80) {
            // The log's names are Windows-1252 bytes: each one is written as
            // the character of that code, so the JSON stays valid UTF-8.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendDate(std::string& out, const cDate& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "\"%04d-%02d-%02d\"", date.Year, date.Month, date.Day);
    out += text;
}

void AppendMoment(std::string& out, int64_t time)
{
    const cClockTime clock = ClockTimeOf(time);
    char text[32];
    std::snprintf(text, sizeof text, "\"%04d-%02d-%02dT%02d:%02d:%02d\"", clock.Date.Year, clock.Date.Month,
                  clock.Date.Day, clock.Hour, clock.Minute, clock.Second);
    out += text;
}

void AppendKey(std::string& out, const char* key)
{
    out += '"';
    out += key;
    out += "\": ";
}

void AppendNumber(std::string& out, const char* key, int64_t value)
{
    out += ", ";
    AppendKey(out, key);
    out += std::to_string(value);
}

void AppendReasons(std::string& out, tAwakeReasons reasons)
{
    out += '[';
    bool first = true;
    for (int r = 0; r < AWAKE_REASON_COUNT; ++r) {
        if (!(reasons & ReasonBit(static_cast<eAwakeReason>(r))))
            continue;
        out += first ? "" : ", ";
        first = false;
        AppendQuoted(out, NightReportTexts::JsonReason(static_cast<eAwakeReason>(r)));
    }
    out += ']';
}

void AppendWake(std::string& out, const cWake& wake)
{
    out += '{';
    AppendKey(out, "at");
    AppendMoment(out, wake.At);
    out += ", ";
    AppendKey(out, "kind");
    AppendQuoted(out, NightReportTexts::JsonWakeKind(wake.Kind));
    out += ", ";
    AppendKey(out, "asleep_again_at");
    if (wake.AsleepAgainAt)
        AppendMoment(out, *wake.AsleepAgainAt);
    else
        out += "null";
    out += ", ";
    AppendKey(out, "kept_awake_by");
    AppendReasons(out, wake.KeptAwakeBy);
    out += ", ";
    AppendKey(out, "sent_to_sleep_by");
    if (wake.AsleepAgainAt)
        AppendQuoted(out, NightReportTexts::JsonSleepCause(wake.SleptBy));
    else
        out += "null";
    out += ", ";
    AppendKey(out, "forced_reboot");
    out += wake.ForcedReboot ? "true" : "false";
    out += ", ";
    AppendKey(out, "programs");
    AppendQuoted(out, wake.Programs);
    out += ", ";
    AppendKey(out, "network_users");
    AppendQuoted(out, wake.NetworkUsers);
    out += '}';
}

void AppendNight(std::string& out, const cNight& night)
{
    out += '{';
    AppendKey(out, "date");
    AppendDate(out, night.Date);
    AppendNumber(out, "asleep_minutes", ToMinutes(night.Of(eMachineState::Asleep)));
    AppendNumber(out, "awake_minutes", ToMinutes(night.Awake()));
    AppendNumber(out, "unknown_minutes", ToMinutes(night.Of(eMachineState::Unknown)));
    out += ", ";
    AppendKey(out, "wakes");
    out += '[';
    for (size_t w = 0; w < night.Wakes.size(); ++w) {
        out += w ? ", " : "";
        AppendWake(out, night.Wakes[w]);
    }
    out += ']';
    AppendNumber(out, "awake_for_user_minutes", ToMinutes(night.Of(eMachineState::AwakeForUser)));
    AppendNumber(out, "awake_for_task_minutes", ToMinutes(night.Of(eMachineState::AwakeForTask)));
    AppendNumber(out, "awake_for_nothing_minutes", ToMinutes(night.Of(eMachineState::AwakeForNothing)));
    out += ", ";
    AppendKey(out, "sleeps");
    out += '[';
    for (size_t s = 0; s < night.Sleeps.size(); ++s) {
        out += s ? ", {" : "{";
        AppendKey(out, "at");
        AppendMoment(out, night.Sleeps[s].At);
        out += ", ";
        AppendKey(out, "sent_to_sleep_by");
        AppendQuoted(out, NightReportTexts::JsonSleepCause(night.Sleeps[s].Cause));
        out += '}';
    }
    out += "], ";
    AppendKey(out, "spans");
    out += '[';
    for (size_t s = 0; s < night.Spans.size(); ++s) {
        const cStateSpan& span = night.Spans[s];
        out += s ? ", {" : "{";
        AppendKey(out, "from");
        AppendMoment(out, span.From);
        out += ", ";
        AppendKey(out, "to");
        AppendMoment(out, span.To);
        out += ", ";
        AppendKey(out, "state");
        AppendQuoted(out, NightReportTexts::JsonState(span.State));
        out += ", ";
        AppendKey(out, "reasons");
        AppendReasons(out, span.Reasons);
        out += '}';
    }
    out += "]}";
}

}  // namespace

std::string WriteNightReportJson(const std::vector<cNight>& nights)
{
    std::string out = "{\"nights\": [";
    for (size_t n = 0; n < nights.size(); ++n) {
        out += n ? ", " : "";
        AppendNight(out, nights[n]);
    }
    out += "]}\n";
    return out;
}
