// The night report's reader on a month of log written with LogActivity on:
// an activity line every second while the machine is awake. The log is made
// by repeating the lines the program writes, with the time stamps going on,
// in the pattern of a home-theatre night: the evening in Media Center until
// 23:45, a sleep, a recording wake from 02:00 to 02:31, the user's morning
// from 07:30. It prints the log's size and the throughput of reader and
// model (and of the whole report), the best of a few runs.
//   slh_night_report_bench [NIGHTS] [--write FILE]
// --write also keeps the log, for timing tools/report.sh on it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "diagnostics/NightReport.h"
#include "diagnostics/NightReportHtml.h"

namespace {

const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

class cLogMaker {
public:
    void Line(int64_t second, const char* text)
    {
        const cClockTime clock = ClockTimeOf(second * 1000);
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%s %02d %s %04d %02d:%02d:%02d.%03d - ", DAYS[clock.DayOfWeek],
                      clock.Date.Day, MONTHS[clock.Date.Month - 1], clock.Date.Year, clock.Hour, clock.Minute,
                      clock.Second, static_cast<int>(second % 7) * 101 % 1000);
        Log += stamp;
        Log += text;
        Log += "\r\n";
    }
    // An activity line every second from one moment to another.
    void Activity(int64_t from, int64_t to, bool mediaCenter, bool recording)
    {
        char text[96];
        for (int64_t s = from; s < to; ++s) {
            const int64_t ago = recording ? 0 : (s - from) % 4000;
            if (mediaCenter)
                std::snprintf(text, sizeof text, "Rec: %lld(30) MC: %lld(1800) Inp: %lld Exe: 0", (long long)ago,
                              (long long)((s - from) % 1800), (long long)((s - from) % 900));
            else
                std::snprintf(text, sizeof text, "Rec: %lld(30) (MC: %lld) Inp: %lld Exe: 0", (long long)ago,
                              (long long)(s - from), (long long)(s - from));
            Line(s, text);
        }
    }
    std::string Log;
};

std::string MakeLog(int nights)
{
    cLogMaker maker;
    const int64_t day = 86400;
    const int64_t first = cLogReader::ToTime(2026, 11, 1, 12, 0, 0, 0) / 1000;
    maker.Line(first, "Starting Slumberhold - Engine mode");
    maker.Line(first + 60, "AwakeState: AS_MEDIACENTER");
    maker.Line(first + 60, "StayAwakeConditions: 0001850C (0001850C)");
    for (int n = 0; n < nights; ++n) {
        const int64_t noon = first + n * day;
        maker.Activity(noon + 61, noon + 11 * 3600 + 45 * 60, true, false);
        maker.Line(noon + 11 * 3600 + 45 * 60, "Entering Standby");
        maker.Line(noon + 11 * 3600 + 45 * 60, "PBT_APMSUSPEND (Suspend from user interaction)");
        const int64_t two = noon + 14 * 3600;
        maker.Line(two, "PBT_APMRESUMEAUTOMATIC (Resume for automatic task)");
        maker.Line(two + 60, "AwakeState: AS_NON_USER");
        maker.Line(two + 60, "Number of active recordings: 1");
        maker.Line(two + 60, "StayAwakeConditions: 0001870C (00000300)");
        maker.Activity(two + 60, two + 31 * 60, false, true);
        maker.Line(two + 31 * 60, "Number of active recordings: 0");
        maker.Activity(two + 31 * 60, two + 31 * 60 + 30, false, false);
        maker.Line(two + 31 * 60 + 30, "StayAwakeConditions: 0001000C (00000300)");
        maker.Line(two + 31 * 60 + 30, "Automatic-resume idle period detected");
        maker.Line(two + 31 * 60 + 30, "Entering Standby");
        maker.Line(two + 31 * 60 + 30, "PBT_APMSUSPEND (Suspend from automatic-resume)");
        const int64_t morning = noon + 19 * 3600 + 30 * 60;
        maker.Line(morning, "PBT_APMRESUMEAUTOMATIC (Resume for user interaction?\?\?)");
        maker.Line(morning, "PBT_APMRESUMESUSPEND (Start user interaction)");
        maker.Line(morning + 60, "AwakeState: AS_MEDIACENTER");
        maker.Line(morning + 60, "StayAwakeConditions: 0001850C (00000300)");
        maker.Activity(morning + 60, noon + day + 61, true, false);
    }
    return maker.Log;
}

double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

}  // namespace

int main(int argc, char** argv)
{
    int nights = 30;
    const char* keep = nullptr;
    for (int a = 1; a < argc; ++a) {
        if (std::string(argv[a]) == "--write" && a + 1 < argc)
            keep = argv[++a];
        else
            nights = std::atoi(argv[a]);
    }
    const auto madeAt = std::chrono::steady_clock::now();
    const std::string log = MakeLog(nights);
    std::printf("log: %d nights, %.1f MB (made in %.2f s)\n", nights, log.size() / 1e6,
                Seconds(std::chrono::steady_clock::now() - madeAt));
    if (keep) {
        FILE* file = std::fopen(keep, "wb");
        if (!file || std::fwrite(log.data(), 1, log.size(), file) != log.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "cannot write %s\n", keep);
            return 1;
        }
        std::printf("written to %s\n", keep);
    }

    constexpr size_t CHUNK = 1 << 20;
    double bestModel = 1e9, bestReport = 1e9;
    size_t spans = 0, lines = 0;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        cNightReportReader reader;
        for (size_t at = 0; at < log.size(); at += CHUNK)
            reader.Feed(std::string_view(log).substr(at, CHUNK));
        const cSleepHistory history = reader.Finish();
        const std::vector<cNight> night = CutIntoNights(history);
        const auto modelled = std::chrono::steady_clock::now();
        const std::string html = WriteNightReportHtml(night, history);
        const auto written = std::chrono::steady_clock::now();
        bestModel = std::min(bestModel, Seconds(modelled - start));
        bestReport = std::min(bestReport, Seconds(written - start));
        spans = history.Spans.size();
        lines = reader.Lines().LinesRead();
    }
    std::printf("%zu lines, %zu spans\n", lines, spans);
    std::printf("reader + model:          %.3f s, %.0f MB/s\n", bestModel, log.size() / 1e6 / bestModel);
    std::printf("reader + model + HTML:   %.3f s, %.0f MB/s\n", bestReport, log.size() / 1e6 / bestReport);
    return 0;
}
