#include "configurator/SleepHistoryReport.h"

#include <optional>

#include "diagnostics/NightReport.h"
#include "diagnostics/NightReportHtml.h"
#include "foundation/MessageBoxes.h"
#include "foundation/MessageLogger.h"
#include "platform/WinConst.h"

namespace {

namespace Text {
constexpr const char* CAPTION = "Sleep history";
constexpr const char* NO_LOG = "There is no log to read yet. Switch on \"Create log file\" on the Debug page; "
                               "the history grows from then on.\n\nLog file: ";
constexpr const char* NOT_READ = "The log could not be read: ";
constexpr const char* NOT_WRITTEN = "The sleep history could not be written to ";
constexpr const char* NOT_OPENED = "The sleep history was written, but no program opened it:\n";
}  // namespace Text

constexpr int MONTHS = 12;

}  // namespace

std::string cSleepHistoryReport::Open(bool engineRunning)
{
    const std::string logFile = Logger.GetLogFilePath();
    if (!Platform.Files.FileExists(logFile)) {
        ShowMessageBox(Platform.Dialogs, Owner, Text::NO_LOG + logFile, Text::CAPTION, MB_OK | MB_ICONINFORMATION);
        return {};
    }
    cNightReportReader reader;
    // A log written under another language names its months in it.
    for (int month = 1; month <= MONTHS; ++month)
        reader.AddMonthName(Platform.Locale.ShortMonthName(month), month);
    if (!Platform.Files.ReadFileInChunks(logFile, [&reader](std::string_view chunk) { reader.Feed(chunk); })) {
        ShowMessageBox(Platform.Dialogs, Owner, Text::NOT_READ + logFile, Text::CAPTION, MB_OK | MB_ICONERROR);
        return {};
    }
    std::optional<cLocalTime> now;
    if (engineRunning)
        now = Platform.Clock.GetLocalTime();
    const cSleepHistory history = reader.Finish(now);
    const std::string report = Logger.GetLogPath() + "\\" + NIGHT_REPORT_FILE_NAME;
    if (!Platform.Files.WriteNewFile(report, WriteNightReportHtml(CutIntoNights(history), history))) {
        ShowMessageBox(Platform.Dialogs, Owner, Text::NOT_WRITTEN + report, Text::CAPTION, MB_OK | MB_ICONERROR);
        return {};
    }
    if (!Platform.Shell.OpenDocument(Owner, report)) {
        ShowMessageBox(Platform.Dialogs, Owner, Text::NOT_OPENED + report, Text::CAPTION, MB_OK | MB_ICONWARNING);
        return {};
    }
    return report;
}
