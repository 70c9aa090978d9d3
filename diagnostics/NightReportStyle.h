#pragma once
#include <string>

#include "diagnostics/SleepHistory.h"

// The look of the HTML night report: its style sheet, the fill patterns of
// the states and reasons (each a colour and a pattern, so that no colour
// carries the meaning alone) and the legend that shows them.
namespace NightReportStyle {

extern const char* const CSS;
// An invisible SVG holding the patterns the lanes refer to by id.
void AppendPatterns(std::string& out);
void AppendLegend(std::string& out);
// "light" or "dark": the label colour that reads on the reason's fill.
const char* ReasonLabelClass(eAwakeReason reason);

}  // namespace NightReportStyle
