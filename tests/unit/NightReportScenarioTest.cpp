// The sleep history of the logs the program writes on the simulator.
#include <gtest/gtest.h>

#include "NightReportTestLogs.h"
#include "tools/runner/Scenario.h"

using namespace NightReportTestLogs;

namespace {

std::vector<cNight> NightsOf(const std::string& scenarioFile)
{
    return CutIntoNights(HistoryOf(ScenarioLog(scenarioFile)));
}

tAwakeReasons Reasons(std::initializer_list<eAwakeReason> reasons)
{
    tAwakeReasons bits = 0;
    for (const eAwakeReason reason : reasons)
        bits |= ReasonBit(reason);
    return bits;
}

// The span of the night that covers the moment "hh:mm:ss" of the morning.
const cStateSpan* SpanAt(const cNight& night, int hour, int minute, int second)
{
    const int64_t time = night.Start + MS_PER_DAY / 2 + ((hour * 60 + minute) * 60 + second) * 1000;
    for (const cStateSpan& span : night.Spans)
        if (span.From <= time && time < span.To)
            return &span;
    return nullptr;
}

}  // namespace

TEST(NightReportScenario, RecordingWakeIsATaskKeptAwakeByTheRecordingUntilTheProgramSendsItToSleep)
{
    const std::vector<cNight> nights = NightsOf("night-recording.scn");
    ASSERT_EQ(nights.size(), 1u);
    const cNight& night = nights[0];
    EXPECT_EQ(night.Date, (cDate{2026, 12, 9}));
    ASSERT_EQ(night.Sleeps.size(), 1u);
    EXPECT_EQ(Moment(night.Sleeps[0].At), "2026-12-09T23:45:00");
    EXPECT_EQ(night.Sleeps[0].Cause, eSleepCause::Program);

    ASSERT_EQ(night.Wakes.size(), 2u);
    const cWake& recording = night.Wakes[0];
    EXPECT_EQ(Moment(recording.At), "2026-12-10T02:00:00");
    EXPECT_EQ(recording.Kind, eWakeKind::Automatic);
    ASSERT_TRUE(recording.AsleepAgainAt);
    EXPECT_EQ(Moment(*recording.AsleepAgainAt), "2026-12-10T02:31:30");
    EXPECT_EQ(recording.SleptBy, eSleepCause::Program);
    EXPECT_EQ(recording.KeptAwakeBy, Reasons({eAwakeReason::Recording, eAwakeReason::WakeGrace}));

    const cStateSpan* during = SpanAt(night, 2, 15, 0);
    ASSERT_TRUE(during);
    EXPECT_EQ(during->State, eMachineState::AwakeForTask);
    EXPECT_EQ(during->Reasons, Reasons({eAwakeReason::Recording}));
    EXPECT_EQ(during->Recordings, 1);
    EXPECT_EQ(SpanAt(night, 1, 0, 0)->State, eMachineState::Asleep);
    EXPECT_EQ(SpanAt(night, 5, 0, 0)->State, eMachineState::Asleep);

    // The user's morning wake lasts until the program is closed at 07:40.
    EXPECT_EQ(night.Wakes[1].Kind, eWakeKind::User);
    EXPECT_FALSE(night.Wakes[1].AsleepAgainAt);
    EXPECT_EQ(SpanAt(night, 7, 35, 0)->State, eMachineState::AwakeForUser);
    EXPECT_EQ(SpanAt(night, 7, 35, 0)->Reasons & ReasonBit(eAwakeReason::Recording), 0);
    EXPECT_EQ(SpanAt(night, 7, 45, 0), nullptr) << "after the log's end";
    EXPECT_EQ(night.Of(eMachineState::Unknown), 0);
}

TEST(NightReportScenario, WakeReportedForTheUserWithoutInputIsUnattended)
{
    const std::vector<cNight> nights = NightsOf("wake-unattended.scn");
    ASSERT_EQ(nights.size(), 1u);
    const std::vector<cWake>& wakes = nights[0].Wakes;
    ASSERT_EQ(wakes.size(), 3u);
    EXPECT_EQ(wakes[0].Kind, eWakeKind::Unattended);
    ASSERT_TRUE(wakes[0].AsleepAgainAt);
    EXPECT_EQ(Moment(*wakes[0].AsleepAgainAt), "2026-12-10T02:07:01");
    EXPECT_EQ(wakes[0].SleptBy, eSleepCause::Program);
    EXPECT_EQ(wakes[0].KeptAwakeBy, Reasons({eAwakeReason::WakeGrace}));
    // Without TreatUnattendedAsAutomatic the program never says "unattended":
    // the wake stays the user's, and Windows' own sleep ends it.
    EXPECT_EQ(wakes[1].Kind, eWakeKind::User);
    EXPECT_EQ(wakes[1].SleptBy, eSleepCause::WindowsOrUser);
    EXPECT_EQ(SpanAt(nights[0], 4, 0, 0)->State, eMachineState::AwakeForUser);
    // The user came at this one.
    EXPECT_EQ(wakes[2].Kind, eWakeKind::User);
}

TEST(NightReportScenario, ListedProgramKeepsTheWakeGoingAndIsNamed)
{
    const std::vector<cNight> nights = NightsOf("wake-listed-program.scn");
    ASSERT_EQ(nights.size(), 1u);
    ASSERT_EQ(nights[0].Wakes.size(), 1u);
    const cWake& wake = nights[0].Wakes[0];
    EXPECT_EQ(wake.Kind, eWakeKind::Automatic);
    EXPECT_EQ(wake.KeptAwakeBy, Reasons({eAwakeReason::WakeGrace, eAwakeReason::ListedProgram}));
    EXPECT_EQ(wake.Programs, "mcupdate.exe, Transcoder.exe");
    ASSERT_TRUE(wake.AsleepAgainAt);
    EXPECT_EQ(Moment(*wake.AsleepAgainAt), "2026-12-10T02:40:00");

    const cStateSpan* transcoding = SpanAt(nights[0], 2, 30, 0);
    ASSERT_TRUE(transcoding);
    EXPECT_EQ(transcoding->State, eMachineState::AwakeForTask);
    EXPECT_EQ(transcoding->Reasons, Reasons({eAwakeReason::ListedProgram}));
    EXPECT_EQ(transcoding->Programs, "Transcoder.exe");
}

TEST(NightReportScenario, NetworkUserIsNamed)
{
    const std::vector<cNight> nights = NightsOf("wake-network-user.scn");
    ASSERT_EQ(nights.size(), 1u);
    ASSERT_EQ(nights[0].Wakes.size(), 1u);
    EXPECT_TRUE(nights[0].Wakes[0].KeptAwakeBy & ReasonBit(eAwakeReason::NetworkFiles));
    EXPECT_EQ(nights[0].Wakes[0].NetworkUsers, "htpc");
}

TEST(NightReportScenario, ForcedRebootIsUnknownUntilTheProgramIsBackAndThenSendsItToSleep)
{
    const std::vector<cNight> nights = NightsOf("forced-reboot.scn");
    ASSERT_GE(nights.size(), 1u);
    const cNight& night = nights[0];
    ASSERT_GE(night.Wakes.size(), 1u);
    const cWake& wake = night.Wakes[0];
    EXPECT_EQ(Moment(wake.At), "2026-12-14T02:00:00");
    EXPECT_TRUE(wake.ForcedReboot);
    ASSERT_TRUE(wake.AsleepAgainAt);
    EXPECT_EQ(Moment(*wake.AsleepAgainAt), "2026-12-14T02:04:32");
    EXPECT_EQ(wake.SleptBy, eSleepCause::ForcedReboot);
    // Windows restarts between the reboot and the program's start.
    EXPECT_EQ(SpanAt(night, 2, 2, 0)->State, eMachineState::Unknown);
    EXPECT_EQ(SpanAt(night, 2, 3, 0)->State, eMachineState::AwakeForTask);
    EXPECT_EQ(ToMinutes(night.Of(eMachineState::Unknown)), 1);
}

TEST(NightReportScenario, MainJobNightIsOneLaneWithItsSpans)
{
    const std::string log = [] {
        cScenarioPlayer player;
        player.Play(DEFAULT_SCENARIO);
        player.Finish();
        return player.LogText();
    }();
    const std::vector<cNight> nights = CutIntoNights(HistoryOf(log));
    ASSERT_EQ(nights.size(), 1u);
    const std::string html = BuildNightReportHtml(log);
    size_t lanes = 0, spans = 0;
    for (size_t at = html.find("<section class=\"night\""); at != std::string::npos;
         at = html.find("<section class=\"night\"", at + 1))
        ++lanes;
    for (size_t at = html.find("<g class=\"span "); at != std::string::npos; at = html.find("<g class=\"span ", at + 1))
        ++spans;
    EXPECT_EQ(lanes, 1u);
    EXPECT_EQ(spans, nights[0].Spans.size());
    EXPECT_NE(html.find("02:00 woke for a task"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    EXPECT_EQ(html.find("http"), std::string::npos) << "nothing fetched";
}
