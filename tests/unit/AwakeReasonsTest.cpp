// The reasons the machine is awake, from the facts of one evaluation: each
// reason's words, which conditions count in which awake state, and what
// happens next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "detection/AwakeReasons.h"
#include "detection/AwakeReport.h"
#include "detection/RecordingMonitor.h"

namespace {

constexpr uint32_t NOW = 50000000;
constexpr uint32_t S = 1000;

// An evaluation a while after detection began: nothing seen for an hour,
// default timeouts.
cAwakeFacts QuietFacts(int state)
{
    cAwakeFacts facts;
    facts.Now = NOW;
    facts.AwakeState = state;
    facts.Conditions = SA_ALWAYS;
    facts.RecordingGrace = 30;
    facts.MceIdleTimeout = 1800;
    facts.UserInputIdleTimeout = 18000;
    for (uint32_t* tick : {&facts.LastRecordingTick, &facts.MediaCenterIdleSince, &facts.LastInputTick,
                           &facts.NetworkLatestActivity, &facts.LastExtenderTick, &facts.LastRdpTick})
        *tick = NOW - 3600 * S;
    facts.ConditionSince.fill(NOW - 3600 * S);
    return facts;
}

std::vector<std::string> Whats(const cAwakeReasons& reasons)
{
    std::vector<std::string> whats;
    for (const cAwakeReason& reason : reasons.Reasons)
        whats.push_back(reason.What);
    return whats;
}

struct cCase {
    const char* Name;
    int State;
    std::function<void(cAwakeFacts&)> Set;
    std::vector<std::string> Reasons;
    std::string Main;
};

TEST(AwakeReasons, EachConditionThatCountsInTheStateIsOneReasonInWords)
{
    const std::string held;  // Main is the first reason
    const cCase cases[] = {
        {"recording", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_REC_GRACE | SA_REC_RECENT;
             f.ActiveRecordings = 2;
             f.LastRecordingTick = NOW;
             f.RecordingSeen = true;
         },
         {"Recording on 2 channels"}, held},
        {"recording ended", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_REC_GRACE | SA_REC_RECENT;
             f.LastRecordingTick = NOW - 12 * S;
             f.RecordingSeen = true;
         },
         {"Recording ended 12 s ago (30 s grace)"}, "Sleeps in about 19 s unless used"},
        {"grace after a wake", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_REC_GRACE | SA_REC_RECENT;
             f.LastRecordingTick = NOW - 120 * S;
             f.RecordingGrace = 360;
         },
         {"Waiting for a recording (2 min of 6 min)"}, "Sleeps in about 5 min unless used"},
        {"Media Center in use", AS_MEDIACENTER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_MC_BUSY | SA_INPUT_IDLE_DISABLED;
             f.MediaCenterIdleSince = NOW - 200 * S;
         },
         {"Media Center in use (idle 3 of 30 min)", "Sleep when nobody uses it is switched off"},
         "Sleeps in about 27 min unless used"},
        {"playing", AS_MEDIACENTER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_MC_BUSY | SA_INPUT_IDLE_DISABLED;
             f.MediaCenterIdle = false;
             f.MediaCenterIdleSince = NOW;
         },
         {"Media Center in use (idle 0 of 30 min)", "Sleep when nobody uses it is switched off"}, held},
        {"listed programs, each once", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_APPS | SA_APPS_NON_USER;
             f.Programs = 3;
             f.ProgramNames = {"HandBrake.exe", "Recorder.exe"};
         },
         {"Programs running: HandBrake.exe, Recorder.exe"}, held},
        {"network files", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_NET_SESSION;
             f.NetworkSessions = 1;
             f.NetworkUsers = {{"anna", "\\\\LAPTOP"}, {"ben", ""}};
         },
         {"Files open over the network: anna (LAPTOP), ben"}, held},
        {"Remote Desktop", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_RDP;
             f.RdpSessions = 1;
         },
         {"Remote Desktop session"}, held},
        {"extender", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_EXTENDER;
             f.Extenders = 1;
         },
         {"Media Center Extender in use"}, held},
        {"execution state", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_EXEC_STATE;
             f.ExecutionState = 0x80000001;
         },
         {"A program asks Windows to stay awake"}, held},
        {"input, the shorter limit first", AS_MEDIACENTER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_INPUT_MC | SA_INPUT | SA_INPUT_IDLE_DISABLED;
             f.LastInputTick = NOW - 250 * S;
         },
         {"Keyboard or mouse used 4 min ago (sleep allowed after 30 min)",
          "Sleep when nobody uses it is switched off"},
         "Sleeps in about 26 min unless used"},
        {"window rules", AS_MEDIACENTER,
         [](cAwakeFacts& f) { f.Conditions |= SA_NOT_FULLSCREEN | SA_NOT_FOREGROUND | SA_INPUT_IDLE_DISABLED; },
         {"Media Center is not full screen", "Media Center is not in front",
          "Sleep when nobody uses it is switched off"},
         held},
        {"rules switched off", AS_MEDIACENTER,
         [](cAwakeFacts& f) { f.Conditions |= SA_MC_IDLE_DISABLED | SA_INPUT_IDLE_DISABLED; },
         {"Sleep when Media Center is idle is switched off", "Sleep when nobody uses it is switched off"}, held},
        {"recording monitor off", AS_NON_USER, [](cAwakeFacts& f) { f.Conditions |= SA_REC_DISABLED; },
         {"Sleep after a recording or task is switched off"}, held},
        {"just woke", AS_SUSPENDED,
         [](cAwakeFacts& f) {
             f.DetectionSuspended = f.ResumePending = f.WokeSinceStart = true;
             f.ResumeRemainingMs = 39200;
         },
         {"Just woke: checks resume in 40 s"}, held},
        {"just started", AS_UNKNOWN,
         [](cAwakeFacts& f) {
             f.DetectionSuspended = f.ResumePending = true;
             f.ResumeRemainingMs = 60000;
         },
         {"Just started: checks begin in 1 min"}, held},
        {"asleep or away", AS_NON_USER, [](cAwakeFacts& f) { f.DetectionSuspended = true; },
         {"Checks paused: asleep or in away mode"}, held},
        // What holds for good comes first, before what runs out.
        {"program beside a grace", AS_NON_USER,
         [](cAwakeFacts& f) {
             f.Conditions |= SA_REC_GRACE | SA_APPS_NON_USER;
             f.LastRecordingTick = NOW - 5 * S;
             f.RecordingSeen = true;
             f.ProgramNames = {"Recorder.exe"};
         },
         {"Recording ended 5 s ago (30 s grace)", "Program running: Recorder.exe"}, "Program running: Recorder.exe"},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.Name);
        cAwakeFacts facts = QuietFacts(c.State);
        c.Set(facts);
        const cAwakeReasons reasons = BuildAwakeReasons(facts);
        EXPECT_EQ(Whats(reasons), c.Reasons);
        ASSERT_FALSE(reasons.Reasons.empty());
        EXPECT_EQ(reasons.Main, c.Main.empty() ? reasons.Reasons.front().What : c.Main);
    }
}

// Only the conditions of the state's idle periods count: the others are
// true but do not keep the machine from sleeping.
TEST(AwakeReasons, OnlyTheConditionsOfTheStatesIdlePeriodsCount)
{
    const uint32_t everything = 0x001FFF0F;
    struct cStateCase {
        int State;
        uint32_t Relevant;
    };
    for (const cStateCase& c : {cStateCase{AS_NON_USER, IDLE_MASK_NON_USER},
                                cStateCase{AS_MEDIACENTER, IDLE_MASK_MEDIA_CENTER_IDLE | IDLE_MASK_NO_INPUT},
                                cStateCase{AS_DESKTOP, 0}, cStateCase{AS_UNKNOWN, 0}}) {
        SCOPED_TRACE(c.State);
        EXPECT_EQ(RelevantConditions(c.State), c.Relevant);
        cAwakeFacts facts = QuietFacts(c.State);
        facts.Conditions = everything;
        uint32_t shown = 0;
        for (const cAwakeReason& reason : BuildAwakeReasons(facts).Reasons)
            shown |= reason.Bits;
        EXPECT_EQ(shown, c.Relevant);
    }

    // In the state of an automatic wake, Media Center's and the user's
    // conditions change nothing: it goes to sleep.
    cAwakeFacts facts = QuietFacts(AS_NON_USER);
    facts.Conditions = SA_ALWAYS | SA_MC_BUSY | SA_INPUT | SA_INPUT_MC | SA_APPS | SA_NOT_FULLSCREEN |
                       SA_REC_RECENT | SA_MC_IDLE_DISABLED;
    const cAwakeReasons reasons = BuildAwakeReasons(facts);
    EXPECT_TRUE(reasons.Reasons.empty());
    EXPECT_EQ(reasons.Outlook, eAwakeOutlook::GoingToSleep);
    EXPECT_EQ(reasons.Main, "Nothing keeps it awake: going to sleep");
}

TEST(AwakeReasons, WhatHappensNextWhenNothingOrOnlyTimersHold)
{
    // Media Center: the idle period is reached although the no-input one is off.
    cAwakeFacts facts = QuietFacts(AS_MEDIACENTER);
    facts.Conditions |= SA_INPUT_IDLE_DISABLED;
    cAwakeReasons reasons = BuildAwakeReasons(facts);
    EXPECT_EQ(reasons.Outlook, eAwakeOutlook::GoingToSleep);
    EXPECT_EQ(reasons.Main, "Nothing keeps it awake: going to sleep");

    // Timers only: the period that runs out first; a session that ended a
    // minute ago holds for 4 more, the input of 20 minutes ago for 10 more.
    facts.Conditions |= SA_RDP | SA_INPUT_MC | SA_INPUT;
    facts.LastRdpTick = NOW - 60 * S;
    facts.LastInputTick = NOW - 1200 * S;
    reasons = BuildAwakeReasons(facts);
    EXPECT_EQ(reasons.Outlook, eAwakeOutlook::Timers);
    EXPECT_EQ(reasons.SleepsInSeconds, 601u);
    EXPECT_EQ(reasons.Main, "Sleeps in about 11 min unless used");
    EXPECT_EQ(reasons.SleepWhen, "Sleeps when Media Center has been idle and unused for 30 min");

    // A session still connected does not run out.
    facts.RdpSessions = 1;
    reasons = BuildAwakeReasons(facts);
    EXPECT_EQ(reasons.Outlook, eAwakeOutlook::Held);
    EXPECT_EQ(reasons.Main, "Remote Desktop session");

    // At the desktop nothing is decided here.
    facts.AwakeState = AS_DESKTOP;
    reasons = BuildAwakeReasons(facts);
    EXPECT_EQ(reasons.Outlook, eAwakeOutlook::NotManaged);
    EXPECT_TRUE(reasons.Reasons.empty());
    EXPECT_EQ(reasons.Main, "Media Center not running: sleep is left to Windows");
}

TEST(AwakeReasons, TheReportTellsSinceWhenAndTheLastWakeInClockTime)
{
    cAwakeFacts facts = QuietFacts(AS_NON_USER);
    facts.Conditions |= SA_APPS_NON_USER | SA_RDP;
    facts.ProgramNames = {"Recorder.exe"};
    facts.RdpSessions = 1;
    // The program for 5 min; the session's bit since before midnight.
    facts.ConditionSince[11] = NOW - 300 * S;
    facts.ConditionSince[17] = NOW - 3 * 3600 * S;
    facts.WokeSinceStart = true;
    facts.LastWakeTick = NOW - 1800 * S;
    facts.Wake.SystemAutomatic = 1;
    const cLocalTime now{2026, 12, 4, 10, 2, 31, 0, 0};
    cAwakeReport report = MakeAwakeReport(BuildAwakeReasons(facts), facts, now);
    ASSERT_EQ(report.Rows.size(), 2u);
    EXPECT_EQ(report.Rows[0].What, "Program running: Recorder.exe");
    EXPECT_EQ(report.Rows[0].Detail, "Listed under Non Idle Applications");
    EXPECT_EQ(report.Rows[0].Since, "02:26");
    EXPECT_EQ(report.Rows[1].Since, "2026-12-09 23:31");
    EXPECT_EQ(report.LastWake, "02:01, for a task");
    EXPECT_EQ(report.SleepWhen, "Sleeps as soon as none of these holds");

    struct cKind {
        bool Hibernation, Automatic, Treat, Unattended;
        const char* Text;
    };
    for (const cKind& k : {cKind{false, false, true, true, "02:01, unattended"},
                           cKind{true, true, false, true, "02:01, by the user"},
                           cKind{false, false, false, true, "02:01, by the user"}}) {
        facts.Wake = {k.Treat, k.Hibernation, k.Automatic ? 1 : 0, k.Unattended, false};
        EXPECT_EQ(MakeAwakeReport(BuildAwakeReasons(facts), facts, now).LastWake, k.Text);
    }
    facts.WokeSinceStart = false;
    EXPECT_EQ(MakeAwakeReport(BuildAwakeReasons(facts), facts, now).LastWake, "None since Slumberhold started");
}

}  // namespace
