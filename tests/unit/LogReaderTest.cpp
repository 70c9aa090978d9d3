// The log reader and the sleep history on logs that are not what they
// should be, and the JSON form.
#include <gtest/gtest.h>

#include <random>

#include "NightReportTestLogs.h"
#include "diagnostics/NightReportJson.h"

using namespace NightReportTestLogs;

namespace {

// An evening, a recording wake and the sleep after it.
const std::vector<std::string> NIGHT = {
    "Wed 09 Dec 2026 12:00:00.000 - Starting Slumberhold - Engine mode",
    "Wed 09 Dec 2026 12:01:00.000 - AwakeState: AS_DESKTOP",
    "Wed 09 Dec 2026 12:01:00.000 - StayAwakeConditions: 0003870C (0003870C)",
    "Wed 09 Dec 2026 22:00:00.000 - PBT_APMSUSPEND (Suspend from user interaction)",
    "Thu 10 Dec 2026 02:00:00.000 - PBT_APMRESUMEAUTOMATIC (Resume for automatic task)",
    "Thu 10 Dec 2026 02:01:00.000 - AwakeState: AS_NON_USER",
    "Thu 10 Dec 2026 02:01:00.000 - Number of active recordings: 1",
    "Thu 10 Dec 2026 02:01:00.000 - StayAwakeConditions: 0001870C (00000000)",
    "Thu 10 Dec 2026 02:31:00.000 - Number of active recordings: 0",
    "Thu 10 Dec 2026 02:31:00.000 - StayAwakeConditions: 0001000C (00018700)",
    "Thu 10 Dec 2026 02:31:00.000 - Automatic-resume idle period detected",
    "Thu 10 Dec 2026 02:31:00.000 - Entering Standby",
    "Thu 10 Dec 2026 02:31:00.000 - PBT_APMSUSPEND (Suspend from automatic-resume)",
    "Thu 10 Dec 2026 12:00:00.000 - PBT_APMRESUMESUSPEND (Start user interaction)",
};

std::string Json(const std::string& log)
{
    return WriteNightReportJson(CutIntoNights(HistoryOf(log)));
}

std::string RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

std::vector<std::string> With(std::vector<std::string> lines, size_t at, std::vector<std::string> inserted)
{
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    return lines;
}

}  // namespace

TEST(NightReportJson, HasTheFixedFormAndKeyOrder)
{
    const std::string json = Json(Lines(NIGHT));
    const std::string expected =
        "{\"nights\": [{\"date\": \"2026-12-09\", \"asleep_minutes\": 809, \"awake_minutes\": 631, "
        "\"unknown_minutes\": 0, \"wakes\": [{\"at\": \"2026-12-10T02:00:00\", \"kind\": \"automatic\", "
        "\"asleep_again_at\": \"2026-12-10T02:31:00\", \"kept_awake_by\": [\"recording\", \"wake-grace\"], ";
    EXPECT_EQ(json.substr(0, expected.size()), expected) << json;
    EXPECT_NE(json.find("\"sleeps\": [{\"at\": \"2026-12-09T22:00:00\", \"sent_to_sleep_by\": \"windows-or-user\"}]"),
              std::string::npos);
    EXPECT_EQ(json.substr(json.size() - 5), "]}]}\n");
}

TEST(NightReportJson, AWakeNotAsleepAgainWithinTheLogIsNull)
{
    std::vector<std::string> lines(NIGHT.begin(), NIGHT.begin() + 9);
    const std::string json = Json(Lines(lines));
    EXPECT_NE(json.find("\"asleep_again_at\": null, \"kept_awake_by\": [\"recording\", \"wake-grace\"]"),
              std::string::npos)
        << json;
}

TEST(LogReader, EveryChunkingGivesTheSameHistory)
{
    const std::string log = Lines(NIGHT);
    const std::string whole = Json(log);
    for (size_t split = 0; split <= log.size(); ++split) {
        cNightReportReader reader;
        reader.Feed(std::string_view(log).substr(0, split));
        reader.Feed(std::string_view(log).substr(split));
        ASSERT_EQ(WriteNightReportJson(CutIntoNights(reader.Finish())), whole) << "split at " << split;
    }
    cNightReportReader bytewise;
    for (const char c : log)
        bytewise.Feed(std::string_view(&c, 1));
    EXPECT_EQ(WriteNightReportJson(CutIntoNights(bytewise.Finish())), whole);
}

TEST(LogReader, ScenarioLogReadInChunksOfEverySmallSize)
{
    const std::string log = ScenarioLog("night-recording.scn");
    const std::string whole = Json(log);
    for (size_t chunk = 1; chunk <= 97; chunk += 3) {
        cNightReportReader reader;
        for (size_t at = 0; at < log.size(); at += chunk)
            reader.Feed(std::string_view(log).substr(at, chunk));
        ASSERT_EQ(WriteNightReportJson(CutIntoNights(reader.Finish())), whole) << "chunks of " << chunk;
    }
}

// Bad input changes nothing that good lines tell, and invents nothing.
TEST(LogReader, BadInputIsSkipped)
{
    const std::string good = Json(Lines(NIGHT));
    const std::string garbage = RandomBytes(20000, 7);
    struct cCase {
        const char* Name;
        std::string Log;
    };
    const cCase cases[] = {
        {"random bytes between the lines", Lines(With(NIGHT, 5, {garbage}))},
        {"zero bytes before a line, as a crash leaves them", Lines(With(NIGHT, 4, {std::string(4096, '\0')}))},
        {"unknown lines", Lines(With(NIGHT, 5, {"Thu 10 Dec 2026 02:00:30.000 - Something new", "no stamp at all",
                                                "Thu 99 Dec 2026 02:00:30.000 - PBT_APMSUSPEND (bad day)",
                                                "Thu 10 Xyz 2026 02:00:30.000 - PBT_APMSUSPEND (bad month)"}))},
        {"a line longer than any the program writes", Lines(With(NIGHT, 6, {std::string(200000, 'x')}))},
        {"a new file's summary head in the middle",
         Lines(With(NIGHT, 6, {"", "This file is generated by the Slumberhold.", "--- System ---",
                               "Windows                 : Windows 7", ""}))},
        {"a configurator's lines interleaved, stamped before the engine's",
         Lines(With(With(NIGHT, 7, {"Thu 10 Dec 2026 02:00:59.700 - Starting frontend: Slumberhold"}), 10,
                    {"Thu 10 Dec 2026 02:30:59.600 - FormClose",
                     "Thu 10 Dec 2026 02:30:59.600 - Slumberhold/frontend closed.", "                               "}))},
        {"a torn last line", Lines(NIGHT) + "Thu 10 Dec 2026 12:00:01.000 - PBT_APMSUSPEND (Suspend fr"},
    };
    for (const cCase& test : cases)
        EXPECT_EQ(Json(test.Log), good) << test.Name;

    const cSleepHistory noise = HistoryOf(garbage + RandomBytes(100000, 8));
    EXPECT_TRUE(noise.Wakes.empty());
    EXPECT_TRUE(noise.Sleeps.empty());
}

TEST(LogReader, TimeGoingBackwardsContinuesTheStateWithoutNegativeSpans)
{
    // Daylight saving ends while the machine sleeps: 03:00 becomes 02:00.
    const cSleepHistory history = HistoryOf(Lines(With(NIGHT, 13, {"Thu 10 Dec 2026 02:59:59.000 - Rec: x",
                                                                   "Thu 10 Dec 2026 02:00:00.000 - Rec: x"})));
    for (const cStateSpan& span : history.Spans)
        EXPECT_LT(span.From, span.To);
    const std::vector<cNight> nights = CutIntoNights(history);
    ASSERT_EQ(nights.size(), 1u);
    // The evaluation lines woke the sleeping machine: the wake had no resume line.
    ASSERT_EQ(nights[0].Wakes.size(), 2u);
    EXPECT_EQ(nights[0].Wakes[1].Kind, eWakeKind::Unknown);
    // The hour lived twice is counted twice: the night had 25 hours.
    EXPECT_EQ(ToMinutes(nights[0].Of(eMachineState::Asleep) + nights[0].Awake()), 1440 + 60);
}

TEST(LogReader, ClockSetBackWhileAwakeKeepsTheState)
{
    const cSleepHistory history = HistoryOf(Lines({
        "Wed 09 Dec 2026 20:00:00.000 - Starting Slumberhold - Engine mode",
        "Wed 09 Dec 2026 20:01:00.000 - AwakeState: AS_DESKTOP",
        "Wed 09 Dec 2026 21:00:00.000 - User input detected (1)",
        "Wed 09 Dec 2026 19:30:00.000 - User input detected (2)",
        "Wed 09 Dec 2026 20:30:00.000 - Slumberhold/frontend closed.",
    }));
    int64_t awake = 0;
    for (const cStateSpan& span : history.Spans) {
        ASSERT_LT(span.From, span.To);
        EXPECT_EQ(span.State, eMachineState::AwakeForUser);
        awake += span.To - span.From;
    }
    EXPECT_EQ(awake, 2 * 3600000);
}

TEST(LogReader, ProgramNotRunningIsUnknown)
{
    const std::vector<cNight> nights = CutIntoNights(HistoryOf(Lines({
        "Wed 09 Dec 2026 20:00:00.000 - Starting Slumberhold - Engine mode",
        "Wed 09 Dec 2026 20:01:00.000 - AwakeState: AS_DESKTOP",
        "Wed 09 Dec 2026 21:00:00.000 - Slumberhold/frontend closed.",
        "Wed 09 Dec 2026 23:00:00.000 - Starting Slumberhold - Engine mode",
        "Wed 09 Dec 2026 23:30:00.000 - PBT_APMSUSPEND (Suspend from user interaction)",
        "Thu 10 Dec 2026 06:00:00.000 - Starting Slumberhold - Engine mode",
    })));
    ASSERT_EQ(nights.size(), 1u);
    // Two hours closed, and from the sleep to the next start (no resume: the
    // machine was off or its resume went unlogged).
    EXPECT_EQ(ToMinutes(nights[0].Of(eMachineState::Unknown)), 120 + 390);
    EXPECT_EQ(ToMinutes(nights[0].Awake()), 60 + 30);
    EXPECT_TRUE(nights[0].Wakes.empty());
    ASSERT_EQ(nights[0].Sleeps.size(), 1u);
    EXPECT_EQ(nights[0].Sleeps[0].Cause, eSleepCause::WindowsOrUser);
}

TEST(LogReader, ReadsMonthNamesOfOtherLocales)
{
    cNightReportReader reader;
    reader.AddMonthName("\xd0\xb4\xd0\xb5\xd0\xba", 12);
    reader.Feed(Lines({"Mi 09 Dez 2026 23:00:00.000 - PBT_APMSUSPEND (Suspend from user interaction)",
                       "do 10 dec 2026 01:00:00.000 - PBT_APMRESUMECRITICAL",
                       "\xd0\xa7\xd1\x82 10 \xd0\xb4\xd0\xb5\xd0\xba 2026 03:00:00.000 - PBT_APMSUSPEND (x)"}));
    const cSleepHistory history = reader.Finish();
    ASSERT_EQ(history.Wakes.size(), 1u);
    EXPECT_EQ(Moment(history.Wakes[0].At), "2026-12-10T01:00:00");
    EXPECT_EQ(history.Wakes[0].Kind, eWakeKind::Critical);
    ASSERT_TRUE(history.Wakes[0].AsleepAgainAt);
    EXPECT_EQ(Moment(*history.Wakes[0].AsleepAgainAt), "2026-12-10T03:00:00");
}

TEST(LogReader, AClockYearsWrongKeepsTheNewestNights)
{
    const std::vector<cNight> nights = CutIntoNights(HistoryOf(Lines({
        "Sat 01 Jan 2000 00:00:05.000 - Starting Slumberhold - Engine mode",
        "Wed 09 Dec 2026 23:00:00.000 - PBT_APMSUSPEND (Suspend from user interaction)",
        "Thu 10 Dec 2026 02:00:00.000 - PBT_APMRESUMEAUTOMATIC (Resume for automatic task)",
    })));
    ASSERT_FALSE(nights.empty());
    EXPECT_LE(nights.size(), 400u);
    EXPECT_EQ(nights.back().Date, (cDate{2026, 12, 9}));
    EXPECT_EQ(nights.back().Wakes.size(), 1u);
}
