#pragma once
#include <string>
#include <vector>

#include "diagnostics/NightReport.h"

// Logs for the night report's tests: the simulator's log of a scenario file,
// and hand-written lines with CR LF line ends.
namespace NightReportTestLogs {

// The log the program writes while the scenario file plays.
std::string ScenarioLog(const std::string& scenarioFile);
// Lines joined with CR LF, the last one ended too.
std::string Lines(const std::vector<std::string>& lines);
cSleepHistory HistoryOf(const std::string& log);
// "2026-12-10T02:00:00" of a moment.
std::string Moment(int64_t time);

}  // namespace NightReportTestLogs
