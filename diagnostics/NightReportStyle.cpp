#include "diagnostics/NightReportStyle.h"

#include "diagnostics/NightReportTexts.h"

namespace T = NightReportTexts;

namespace NightReportStyle {

namespace {

enum class eMark : uint8_t { Solid, Stripes, Dots, Cross, Lines, Backslash };

struct cFill {
    const char* Background;
    const char* Mark;  // the colour of the pattern's marks
    eMark Kind;
    bool LightLabel;
};

// Colours from a palette that colour-blind eyes tell apart, each with its
// own pattern as well. In the order of eMachineState.
constexpr cFill STATE_FILLS[MACHINE_STATE_COUNT] = {
    {"#d9d9d9", "#6e6e6e", eMark::Lines, false},     // unknown
    {"#14286e", "#14286e", eMark::Solid, true},      // asleep
    {"#ffb000", "#8a5a00", eMark::Stripes, false},   // awake for the user
    {"#2bb39a", "#0b4f43", eMark::Dots, false},      // awake for a task
    {"#e8503a", "#5c0f05", eMark::Cross, false},     // awake for nothing
};
// In the order of eAwakeReason.
constexpr cFill REASON_FILLS[AWAKE_REASON_COUNT] = {
    {"#c0001a", "#c0001a", eMark::Solid, true},      // recording
    {"#f5e663", "#7a6d00", eMark::Dots, false},      // wake grace
    {"#0a6fb8", "#0a6fb8", eMark::Solid, true},      // Media Center
    {"#e69f00", "#6b4a00", eMark::Stripes, false},   // listed program
    {"#7fc8f0", "#1d5a7a", eMark::Backslash, false}, // extender
    {"#d988b8", "#6b1f4b", eMark::Cross, false},     // program request
    {"#34a853", "#0f4a1f", eMark::Lines, false},     // user input
    {"#7b4fa8", "#7b4fa8", eMark::Solid, true},      // remote desktop
    {"#a0522d", "#f2d7c9", eMark::Dots, true},       // network files
    {"#bdbdbd", "#333333", eMark::Backslash, false}, // not full screen
    {"#8c8c8c", "#111111", eMark::Stripes, false},   // not in front
    {"#000000", "#000000", eMark::Solid, true},      // detection off
};

void AppendPattern(std::string& out, const std::string& id, const cFill& fill)
{
    out += "<pattern id=\"" + id + "\" width=\"12\" height=\"12\" patternUnits=\"userSpaceOnUse\">";
    out += "<rect width=\"12\" height=\"12\" fill=\"" + std::string(fill.Background) + "\"/>";
    const std::string stroke = std::string(" stroke=\"") + fill.Mark + "\" stroke-width=\"2.5\"";
    switch (fill.Kind) {
    case eMark::Solid: break;
    case eMark::Stripes: out += "<path d=\"M-3,3 l6,-6 M0,12 l12,-12 M9,15 l6,-6\"" + stroke + "/>"; break;
    case eMark::Backslash: out += "<path d=\"M-3,9 l6,6 M0,0 l12,12 M9,-3 l6,6\"" + stroke + "/>"; break;
    case eMark::Dots: out += "<circle cx=\"6\" cy=\"6\" r=\"2.6\" fill=\"" + std::string(fill.Mark) + "\"/>"; break;
    case eMark::Cross: out += "<path d=\"M0,0 l12,12 M12,0 l-12,12\"" + stroke + "/>"; break;
    case eMark::Lines: out += "<path d=\"M0,6 h12\"" + stroke + "/>"; break;
    }
    out += "</pattern>";
}

void AppendSwatch(std::string& out, const std::string& patternId, const char* name)
{
    out += "<li><svg class=\"swatch\" viewBox=\"0 0 48 28\" aria-hidden=\"true\"><rect x=\"1\" y=\"1\" width=\"46\" "
           "height=\"26\" fill=\"url(#" + patternId + ")\" stroke=\"#000\" stroke-width=\"1.5\"/></svg>";
    out += name;
    out += "</li>";
}

// A legend entry: the name, and the label a span shows when it differs.
std::string Named(const char* name, const char* label)
{
    if (std::string_view(name) == label)
        return name;
    return std::string(name) + " (\xE2\x80\x9C" + label + "\xE2\x80\x9D)";
}

}  // namespace

const char* const CSS = R"css(
:root { color-scheme: light; }
* { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
body { font-family: "Segoe UI", system-ui, Arial, sans-serif; font-size: 24px; line-height: 1.45;
       color: #000; background: #fff; margin: 1.2em auto; padding: 0 1em; max-width: 1900px; }
h1 { font-size: 2em; margin: 0 0 .2em; }
h2 { font-size: 1.45em; margin: 0 0 .3em; }
h3 { font-size: 1.1em; margin: .6em 0 .2em; }
.intro { margin-top: 0; }
.legend { border: 2px solid #000; padding: .4em .8em; margin: 1em 0 1.5em; }
.legend h2 { font-size: 1.2em; }
.legend p { margin: .3em 0; }
.legend ul { list-style: none; padding: 0; margin: .2em 0 .6em; display: flex; flex-wrap: wrap; gap: .3em 1.6em; }
.legend li { display: flex; align-items: center; gap: .4em; }
svg.swatch { width: 2.2em; height: 1.3em; flex: none; }
.night { border-top: 4px solid #000; padding-top: .6em; margin-top: 1.4em; break-inside: avoid; page-break-inside: avoid; }
svg.lane { width: 100%; height: auto; display: block; }
.lane text { font-family: inherit; font-size: 24px; }
.lane .label { font-weight: 700; text-anchor: middle; pointer-events: none; }
.lane .label.light { fill: #fff; }
.lane .label.dark { fill: #000; paint-order: stroke; stroke: #fff; stroke-width: 4px; }
.lane .hour { text-anchor: middle; fill: #000; }
.lane .axis line { stroke: #000; }
.lane .axis .major { stroke-width: 2; }
.lane .axis .minor { stroke-width: 1; stroke-dasharray: 2 4; }
.lane .outside { fill: #fff; stroke: #000; stroke-width: 2; }
.lane .span rect { stroke: #fff; stroke-width: .5; }
.totals { font-weight: 600; margin: .4em 0; }
.totals b { white-space: nowrap; }
ul.events { margin: .2em 0; padding-left: 1.2em; }
ul.events li { margin: .15em 0; }
@page { size: A4 landscape; margin: 12mm; }
@media print {
  body { font-size: 11pt; margin: 0; padding: 0; max-width: none; }
  .legend { margin: .5em 0; }
  .night { margin-top: .6em; }
}
)css";

void AppendPatterns(std::string& out)
{
    out += "<svg width=\"0\" height=\"0\" style=\"position:absolute\" aria-hidden=\"true\"><defs>";
    for (int s = 0; s < MACHINE_STATE_COUNT; ++s)
        AppendPattern(out, std::string("state-") + T::JsonState(static_cast<eMachineState>(s)), STATE_FILLS[s]);
    for (int r = 0; r < AWAKE_REASON_COUNT; ++r)
        AppendPattern(out, std::string("reason-") + T::JsonReason(static_cast<eAwakeReason>(r)), REASON_FILLS[r]);
    out += "</defs></svg>";
}

void AppendLegend(std::string& out)
{
    out += "<section class=\"legend\"><h2>" + std::string(T::LEGEND_TITLE) + "</h2><p>" + T::LEGEND_STATES +
           "</p><ul>";
    constexpr eMachineState ORDER[] = {eMachineState::Asleep, eMachineState::AwakeForUser, eMachineState::AwakeForTask,
                                       eMachineState::AwakeForNothing, eMachineState::Unknown};
    for (const eMachineState state : ORDER) {
        const std::string name = Named(T::State(state).Name, T::State(state).Short);
        AppendSwatch(out, std::string("state-") + T::JsonState(state), name.c_str());
    }
    out += "<li><svg class=\"swatch\" viewBox=\"0 0 48 28\" aria-hidden=\"true\"><rect x=\"1\" y=\"1\" width=\"46\" "
           "height=\"26\" fill=\"#fff\" stroke=\"#000\" stroke-width=\"1.5\"/></svg>";
    out += std::string(T::OUTSIDE_LOG) + "</li></ul><p>" + T::LEGEND_REASONS + "</p><ul>";
    for (int r = 0; r < AWAKE_REASON_COUNT; ++r) {
        const eAwakeReason reason = static_cast<eAwakeReason>(r);
        const std::string name = Named(T::Reason(reason).Name, T::Reason(reason).Short);
        AppendSwatch(out, std::string("reason-") + T::JsonReason(reason), name.c_str());
    }
    out += "</ul><p>" + std::string(T::LEGEND_HINT) + "</p></section>";
}

const char* ReasonLabelClass(eAwakeReason reason)
{
    return REASON_FILLS[static_cast<int>(reason)].LightLabel ? "light" : "dark";
}

}  // namespace NightReportStyle
