#pragma once
#include <string>
#include <vector>

#include "diagnostics/SleepHistory.h"

// The nights as JSON, for scripts and checks:
//   {"nights": [{"date": "2026-12-09", "asleep_minutes": 412, "awake_minutes": 308,
//     "unknown_minutes": 0, "wakes": [{"at": "2026-12-10T02:00:00", "kind": "automatic",
//     "asleep_again_at": "2026-12-10T02:31:30", "kept_awake_by": ["recording"], ...}], ...}]}
// The keys shown come first and in this order; the keys after them add the
// split of the awake time, who sent the machine to sleep, and the spans.
std::string WriteNightReportJson(const std::vector<cNight>& nights);
