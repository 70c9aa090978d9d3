#include "NightReportTestLogs.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/runner/Scenario.h"

namespace NightReportTestLogs {

std::string ScenarioLog(const std::string& scenarioFile)
{
    std::ifstream in(std::string(SLH_SCENARIO_DIR) + "/" + scenarioFile);
    std::ostringstream text;
    text << in.rdbuf();
    cScenarioPlayer player;
    player.Play(text.str());
    player.Finish();
    return player.LogText();
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string log;
    for (const std::string& line : lines)
        log += line + "\r\n";
    return log;
}

cSleepHistory HistoryOf(const std::string& log)
{
    cNightReportReader reader;
    reader.Feed(log);
    return reader.Finish();
}

std::string Moment(int64_t time)
{
    const cClockTime clock = ClockTimeOf(time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", clock.Date.Year, clock.Date.Month,
                  clock.Date.Day, clock.Hour, clock.Minute, clock.Second);
    return text;
}

}  // namespace NightReportTestLogs
