#include "diagnostics/NightReportHtml.h"

#include <cstdio>

#include "diagnostics/NightReportStyle.h"
#include "diagnostics/NightReportTexts.h"

namespace T = NightReportTexts;

namespace {

// The lane's drawing, in SVG units: one unit is one minute of the night.
constexpr double LANE_X = 40;
constexpr double LANE_WIDTH = 1440;
constexpr double STATE_Y = 8, STATE_HEIGHT = 72;
constexpr double REASON_Y = 84, REASON_HEIGHT = 44;
constexpr double AXIS_Y = 132;
constexpr double VIEW_WIDTH = LANE_X * 2 + LANE_WIDTH, VIEW_HEIGHT = 176;
// A label fits inside a span this many units wide per character.
constexpr double LABEL_UNITS_PER_CHAR = 14;

void AppendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20)
                out += c;
        }
    }
}

// Names in the log are the system's ANSI bytes; the page is UTF-8. Each byte
// above ASCII is taken as the Latin-1 character of its code.
std::string FromLog(std::string_view text)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | byte >> 6);
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string ClockText(int64_t time)
{
    const cClockTime clock = ClockTimeOf(time);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", clock.Hour, clock.Minute);
    return text;
}

std::string DayText(int64_t time)
{
    const cClockTime clock = ClockTimeOf(time);
    return std::string(T::DAY_NAMES[clock.DayOfWeek]) + " " + std::to_string(clock.Date.Day) + " " +
           T::MONTH_NAMES[clock.Date.Month - 1] + " " + std::to_string(clock.Date.Year);
}

std::string Duration(int64_t milliseconds)
{
    const int64_t minutes = ToMinutes(milliseconds);
    if (minutes < 60)
        return std::to_string(minutes) + T::MINUTES;
    return std::to_string(minutes / 60) + T::HOURS + " " + std::to_string(minutes % 60) + T::MINUTES;
}

// "a recording, the grace time after a wake and keyboard or mouse use"
std::string ReasonPhrases(tAwakeReasons reasons, const std::string& programs, const std::string& users)
{
    std::vector<std::string> parts;
    for (int r = 0; r < AWAKE_REASON_COUNT; ++r) {
        const eAwakeReason reason = static_cast<eAwakeReason>(r);
        if (!(reasons & ReasonBit(reason)))
            continue;
        std::string part = T::Reason(reason).Phrase;
        if (reason == eAwakeReason::ListedProgram && !programs.empty())
            part += " (" + FromLog(programs) + ")";
        if (reason == eAwakeReason::NetworkFiles && !users.empty())
            part += " (" + FromLog(users) + ")";
        parts.push_back(std::move(part));
    }
    std::string joined;
    for (size_t p = 0; p < parts.size(); ++p) {
        if (p > 0)
            joined += p + 1 == parts.size() ? T::WORD_AND : ", ";
        joined += parts[p];
    }
    return joined;
}

std::string SpanTitle(const cStateSpan& span)
{
    std::string title = ClockText(span.From) + " \xE2\x80\x93 " + ClockText(span.To) + T::TOTAL_SEPARATOR +
                        T::State(span.State).Name + " (" + Duration(span.To - span.From) + ")";
    if (span.Reasons) {
        title += T::TOTAL_SEPARATOR;
        title += T::KEPT_AWAKE_BY + ReasonPhrases(span.Reasons, span.Programs, span.NetworkUsers);
        if (span.Recordings > 1)
            title += " (" + std::to_string(span.Recordings) + T::RECORDINGS + ")";
    }
    return title;
}

void AppendLabel(std::string& out, double x, double width, double y, const char* text, const char* cssClass)
{
    if (width < (static_cast<double>(std::string_view(text).size()) + 1) * LABEL_UNITS_PER_CHAR)
        return;
    out += "<text class=\"label " + std::string(cssClass) + "\" x=\"" + Number(x + width / 2) + "\" y=\"" +
           Number(y) + "\">";
    AppendEscaped(out, text);
    out += "</text>";
}

void AppendSpan(std::string& out, const cStateSpan& span, int64_t nightStart)
{
    const double x = LANE_X + static_cast<double>(span.From - nightStart) / MS_PER_MINUTE;
    const double width = static_cast<double>(span.To - span.From) / MS_PER_MINUTE;
    const char* state = T::JsonState(span.State);
    out += "<g class=\"span ";
    out += state;
    out += "\" data-state=\"";
    out += state;
    out += "\"><title>";
    AppendEscaped(out, SpanTitle(span));
    out += "</title><rect x=\"" + Number(x) + "\" y=\"" + Number(STATE_Y) + "\" width=\"" + Number(width) +
           "\" height=\"" + Number(STATE_HEIGHT) + "\" fill=\"url(#state-" + state + ")\"/>";
    AppendLabel(out, x, width, STATE_Y + STATE_HEIGHT / 2 + 8, T::State(span.State).Short,
                span.State == eMachineState::Asleep ? "light" : "dark");

    // The reasons, one stripe each, stacked in the lower band.
    int count = 0;
    for (int r = 0; r < AWAKE_REASON_COUNT; ++r)
        count += (span.Reasons & ReasonBit(static_cast<eAwakeReason>(r))) ? 1 : 0;
    double y = REASON_Y;
    for (int r = 0; r < AWAKE_REASON_COUNT && count > 0; ++r) {
        const eAwakeReason reason = static_cast<eAwakeReason>(r);
        if (!(span.Reasons & ReasonBit(reason)))
            continue;
        const double height = REASON_HEIGHT / count;
        out += "<rect class=\"reason\" data-reason=\"";
        out += T::JsonReason(reason);
        out += "\" x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" width=\"" + Number(width) + "\" height=\"" +
               Number(height) + "\" fill=\"url(#reason-" + T::JsonReason(reason) + ")\"/>";
        y += height;
    }
    if (count == 1) {
        for (int r = 0; r < AWAKE_REASON_COUNT; ++r) {
            const eAwakeReason reason = static_cast<eAwakeReason>(r);
            if (span.Reasons & ReasonBit(reason))
                AppendLabel(out, x, width, REASON_Y + REASON_HEIGHT / 2 + 8, T::Reason(reason).Short,
                            NightReportStyle::ReasonLabelClass(reason));
        }
    }
    out += "</g>";
}

void AppendAxis(std::string& out)
{
    out += "<g class=\"axis\">";
    for (int hour = 0; hour <= 24; ++hour) {
        const double x = LANE_X + hour * 60.0;
        const bool major = hour % 3 == 0;
        out += "<line x1=\"" + Number(x) + "\" x2=\"" + Number(x) + "\" y1=\"" + Number(STATE_Y) + "\" y2=\"" +
               Number(AXIS_Y + (major ? 10 : 4)) + "\" class=\"" + (major ? "major" : "minor") + "\"/>";
        if (major) {
            char text[8];
            std::snprintf(text, sizeof text, "%02d:00", (12 + hour) % 24);
            out += "<text class=\"hour\" x=\"" + Number(x) + "\" y=\"" + Number(AXIS_Y + 36) + "\">" + text +
                   "</text>";
        }
    }
    out += "</g>";
}

void AppendTotals(std::string& out, const cNight& night)
{
    struct cTotal {
        eMachineState State;
        bool Always;
    };
    constexpr cTotal TOTALS[] = {{eMachineState::Asleep, true},
                                 {eMachineState::AwakeForUser, true},
                                 {eMachineState::AwakeForTask, true},
                                 {eMachineState::AwakeForNothing, true},
                                 {eMachineState::Unknown, false}};
    out += "<p class=\"totals\">";
    bool first = true;
    for (const cTotal& total : TOTALS) {
        if (!total.Always && night.Of(total.State) == 0)
            continue;
        if (!first)
            out += T::TOTAL_SEPARATOR;
        first = false;
        out += "<span class=\"total " + std::string(T::JsonState(total.State)) + "\">";
        AppendEscaped(out, T::State(total.State).Name);
        out += ": <b>" + Duration(night.Of(total.State)) + "</b></span>";
    }
    out += "</p>";
}

std::string WakeWords(const cWake& wake)
{
    std::string words = ClockText(wake.At) + " " + T::WakeKind(wake.Kind) + T::TOTAL_SEPARATOR;
    words += wake.KeptAwakeBy ? T::KEPT_AWAKE_BY + ReasonPhrases(wake.KeptAwakeBy, wake.Programs, wake.NetworkUsers)
                              : std::string(T::NOTHING_KEPT_AWAKE);
    if (wake.ForcedReboot)
        words += T::TOTAL_SEPARATOR + std::string(T::AFTER_FORCED_REBOOT);
    words += T::TOTAL_SEPARATOR;
    if (wake.AsleepAgainAt)
        words += T::ASLEEP_AGAIN + ClockText(*wake.AsleepAgainAt) + T::TOTAL_SEPARATOR + T::SleepCause(wake.SleptBy);
    else
        words += T::STILL_AWAKE;
    return words;
}

void AppendEvents(std::string& out, const cNight& night)
{
    out += "<h3>" + std::string(T::EVENTS_TITLE) + "</h3>";
    if (night.Wakes.empty() && night.Sleeps.empty()) {
        out += "<p class=\"events none\">" + std::string(T::NO_EVENTS) + "</p>";
        return;
    }
    out += "<ul class=\"events\">";
    size_t w = 0, s = 0;
    while (w < night.Wakes.size() || s < night.Sleeps.size()) {
        const bool wakeNext =
            s == night.Sleeps.size() || (w < night.Wakes.size() && night.Wakes[w].At <= night.Sleeps[s].At);
        out += wakeNext ? "<li class=\"wake\">" : "<li class=\"sleep\">";
        if (wakeNext) {
            AppendEscaped(out, WakeWords(night.Wakes[w++]));
        } else {
            AppendEscaped(out, ClockText(night.Sleeps[s].At) + " " + T::SleepCause(night.Sleeps[s].Cause));
            ++s;
        }
        out += "</li>";
    }
    out += "</ul>";
}

void AppendNight(std::string& out, const cNight& night)
{
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", night.Date.Year, night.Date.Month, night.Date.Day);
    out += "<section class=\"night\" id=\"night-" + std::string(date) + "\" data-date=\"" + date + "\">";
    out += "<h2>" + std::string(T::NIGHT_OF) + DayText(night.Start) + "</h2>";
    out += "<svg class=\"lane\" viewBox=\"0 0 " + Number(VIEW_WIDTH) + " " + Number(VIEW_HEIGHT) +
           "\" role=\"img\" aria-label=\"" + std::string(T::NIGHT_OF) + DayText(night.Start) + "\">";
    out += "<rect class=\"outside\" x=\"" + Number(LANE_X) + "\" y=\"" + Number(STATE_Y) + "\" width=\"" +
           Number(LANE_WIDTH) + "\" height=\"" + Number(REASON_Y + REASON_HEIGHT - STATE_Y) +
           "\"><title>" + T::OUTSIDE_LOG + "</title></rect>";
    for (const cStateSpan& span : night.Spans)
        AppendSpan(out, span, night.Start);
    AppendAxis(out);
    out += "</svg>";
    AppendTotals(out, night);
    AppendEvents(out, night);
    out += "</section>";
}

}  // namespace

std::string WriteNightReportHtml(const std::vector<cNight>& nights, const cSleepHistory& history)
{
    std::string out;
    out.reserve(16384 + nights.size() * 8192);
    out += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>";
    out += T::PAGE_TITLE;
    out += "</title><style>";
    out += NightReportStyle::CSS;
    out += "</style></head><body>";
    NightReportStyle::AppendPatterns(out);
    out += "<h1>" + std::string(T::PAGE_TITLE) + "</h1><p class=\"intro\">" + T::PAGE_INTRO;
    if (!history.Empty) {
        out += " " + std::string(T::LOG_SPAN) + DayText(history.First) + " " + ClockText(history.First) +
               T::LOG_SPAN_TO + DayText(history.End) + " " + ClockText(history.End) + ".";
    }
    out += "</p>";
    NightReportStyle::AppendLegend(out);
    if (nights.empty())
        out += "<p class=\"empty\">" + std::string(T::NO_NIGHTS) + "</p>";
    for (auto night = nights.rbegin(); night != nights.rend(); ++night)
        AppendNight(out, *night);
    out += "</body></html>\n";
    return out;
}
