#pragma once
#include <string>
#include <vector>

#include "diagnostics/SleepHistory.h"

// The nights as one self-contained HTML page: a lane per night from 12:00 to
// 12:00 (inline SVG, no script, nothing fetched), the state of the machine in
// its upper band and what kept it awake in its lower band, each span with a
// hover title, a legend, a line of totals per night and the wakes in words.
// Patterns and labels carry the meaning as well as the colours; large type
// for a television, and it prints on A4. The newest night comes first.
std::string WriteNightReportHtml(const std::vector<cNight>& nights, const cSleepHistory& history);
