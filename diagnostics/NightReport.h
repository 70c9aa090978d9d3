#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/LogReader.h"
#include "diagnostics/SleepHistory.h"
#include "diagnostics/SleepHistoryBuilder.h"
#include "platform/Clock.h"

// The night report of a log: feed the log's bytes in chunks of any size,
// then take the history and its nights, or the report whole.
class cNightReportReader {
public:
    cNightReportReader() = default;
    cNightReportReader(const cNightReportReader&) = delete;
    cNightReportReader& operator=(const cNightReportReader&) = delete;

    void Feed(std::string_view bytes) { Reader.Feed(bytes); }
    // Month names of the user's locale, for a log written in a language the
    // reader does not know (cLogReader::AddMonthName).
    void AddMonthName(std::string_view name, int month) { Reader.AddMonthName(name, month); }
    // The history up to the log's last line; with now, while the program
    // that writes the log still runs, up to now. Call once.
    cSleepHistory Finish(std::optional<cLocalTime> now = std::nullopt);

    const cLogReader& Lines() const { return Reader; }

private:
    cSleepHistoryBuilder Builder;
    cLogReader Reader{Builder};
};

// The whole log in memory: the HTML page or the JSON of its nights. now is
// the present local time, given where the program that writes the log runs.
std::string BuildNightReportHtml(std::string_view logBytes, std::optional<cLocalTime> now = std::nullopt);
std::string BuildNightReportJson(std::string_view logBytes, std::optional<cLocalTime> now = std::nullopt);

// The file the report is written to, beside the log.
constexpr const char* NIGHT_REPORT_FILE_NAME = "SLH Sleep history.html";
