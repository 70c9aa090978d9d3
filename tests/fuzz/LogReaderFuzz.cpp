// "SLH Log.txt" as a user sends it: any bytes, cut into chunks anywhere. The
// reader and the sleep history must not crash, must give spans that go
// forward, and the whole report must come out of any input; the same bytes
// fed in one piece and in chunks must give the same history.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "diagnostics/NightReport.h"
#include "diagnostics/NightReportHtml.h"
#include "diagnostics/NightReportJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    cNightReportReader whole;
    whole.Feed(bytes);
    const cSleepHistory history = whole.Finish();
    for (const cStateSpan& span : history.Spans) {
        if (span.To <= span.From)
            std::abort();
    }
    const std::vector<cNight> nights = CutIntoNights(history);
    const std::string json = WriteNightReportJson(nights);
    WriteNightReportHtml(nights, history);

    // The first byte chooses a chunk size.
    const size_t chunk = size > 0 ? data[0] % 61 + 1 : 1;
    cNightReportReader pieces;
    for (size_t at = 0; at < size; at += chunk)
        pieces.Feed(bytes.substr(at, chunk));
    if (WriteNightReportJson(CutIntoNights(pieces.Finish())) != json)
        std::abort();
    return 0;
}
