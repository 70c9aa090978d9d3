#include "diagnostics/NightReport.h"

#include "diagnostics/NightReportHtml.h"
#include "diagnostics/NightReportJson.h"

cSleepHistory cNightReportReader::Finish(std::optional<cLocalTime> now)
{
    Reader.Finish();
    std::optional<int64_t> nowTime;
    if (now) {
        nowTime = cLogReader::ToTime(now->Year, now->Month, now->Day, now->Hour, now->Minute, now->Second,
                                     now->Milliseconds);
    }
    return Builder.Finish(nowTime);
}

std::string BuildNightReportHtml(std::string_view logBytes, std::optional<cLocalTime> now)
{
    cNightReportReader reader;
    reader.Feed(logBytes);
    const cSleepHistory history = reader.Finish(now);
    return WriteNightReportHtml(CutIntoNights(history), history);
}

std::string BuildNightReportJson(std::string_view logBytes, std::optional<cLocalTime> now)
{
    cNightReportReader reader;
    reader.Feed(logBytes);
    return WriteNightReportJson(CutIntoNights(reader.Finish(now)));
}
