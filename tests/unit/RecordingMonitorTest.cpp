// The recording monitor on the simulator: automatic and unattended wakes and
// the boundaries of its timed rules.
#include "MonitorNight.h"

namespace {


// ---------------------------------------------------------------------------
// Automatic wakes

TEST_F(RecordingMonitor, ARecordingAfterAnAutomaticWakeEndsTheWake30SecondsAfterItsEnd)
{
    SleepAndWakeAutomatically();
    // The recording starts a minute after the wake and runs 30 minutes.
    const uint64_t start = WakeMoment + MINUTE;
    const uint64_t end = start + 30 * MINUTE;
    SecondsTo(start);
    WriteRecords({Record(MCSA_STATE_RECORDING)});
    std::vector<std::string> log = Second();
    EXPECT_NE(std::find(log.begin(), log.end(), "Number of active recordings: 1"), log.end());
    EXPECT_EQ(Monitor->GetActiveRecordings(), 1);
    EXPECT_EQ(RunToIdlePeriod((end - Now()) / SECOND), 0u) << "idle during the recording";

    // Last seen by the evaluation at its end; the grace of 30 s holds through
    // the 30th second after it.
    WriteRecords({});
    SecondsTo(end + 30 * SECOND);
    EXPECT_TRUE(Holds(SA_REC_GRACE));
    EXPECT_EQ(RunToIdlePeriod(60), end + 31 * SECOND);
    EXPECT_FALSE(Holds(SA_REC_GRACE));

    const auto idle = std::find(LastEvaluation.begin(), LastEvaluation.end(), AUTOMATIC_IDLE);
    ASSERT_NE(idle, LastEvaluation.end());
    EXPECT_EQ(SleepRequests({idle, LastEvaluation.end()}), 1u);
    // The engine's thread makes the sleep call a moment later.
    Second();
    ASSERT_EQ(Sim.Sleep().Sleeps().size(), 1u);
    EXPECT_FALSE(Sim.Sleep().Sleeps()[0].Hibernate);
}

TEST_F(RecordingMonitor, WithoutRecordingAWakeEndsAfterTheGraceThatFollowsTheSuspension)
{
    struct cCase {
        const char* Name;
        bool Debug;          // DebugRecordingMonitor: a grace of 30 s
        uint64_t WrapAfter;  // the tick count wraps this long after the wake (0: not during the test)
        uint64_t Expected;   // the idle period after the wake
    };
    const cCase cases[] = {
        {"defaults", false, 0, (60 + 361) * SECOND},
        {"debug grace", true, 0, (60 + 31) * SECOND},
        {"wrap during the suspension", false, 30 * SECOND, (60 + 361) * SECOND},
        {"wrap during the grace", false, 200 * SECOND + 300, (60 + 361) * SECOND},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.Name);
        cMonitorNight night;
        const uint64_t wake = MIDNIGHT + 2 * HOUR;
        if (c.WrapAfter)
            night.Sim.Clock().SetTickBase(0u - static_cast<uint32_t>(wake + c.WrapAfter));
        night.SetHklm("DebugRecordingMonitor", c.Debug);
        night.SleepAndWakeAutomatically();
        EXPECT_EQ(night.RunToIdlePeriod(1000), wake + c.Expected);
        const std::vector<std::string>& log = night.LastEvaluation;
        EXPECT_NE(std::find(log.begin(), log.end(), AUTOMATIC_IDLE), log.end());
        // The next period is measured from the request.
        EXPECT_EQ(night.RunToIdlePeriod(1000), wake + c.Expected + (c.Debug ? 31 : 361) * SECOND);
    }
}


TEST_F(RecordingMonitor, TheWakeIsReportedAsAutomaticOrUnattended)
{
    struct cCase {
        const char* Name;
        bool Automatic;  // what the system reports
        const char* Expected;
    };
    const cCase cases[] = {
        {"automatic", true, AUTOMATIC_IDLE},
        {"no input after a user wake", false, UNATTENDED_IDLE},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.Name);
        cMonitorNight night;
        night.SetHklm("TreatUnattendedAsAutomatic", 1);
        night.Start();
        night.SecondsTo(5 * MINUTE);
        night.GoToSleepUntil(MIDNIGHT + 2 * HOUR);
        night.Sim.Power().SetResumeAutomatic(c.Automatic);
        night.Monitor->ResetForWake();
        night.Monitor->Resume(0);
        night.Engine->OnResumeAutomatic();
        if (!c.Automatic) {
            night.Monitor->RestartIdleTimers();
            night.Engine->OnResumeSuspend();
        }
        EXPECT_EQ(night.RunToIdlePeriod(1000), night.WakeMoment + 421 * SECOND);
        const std::vector<std::string>& log = night.LastEvaluation;
        EXPECT_NE(std::find(log.begin(), log.end(), c.Expected), log.end());
    }
}

// Something that keeps an automatic wake going, from the wake on.
struct cKeeper {
    const char* Name;
    std::function<void(cMonitorNight&)> Configure;  // before the program starts
    std::function<void(cMonitorNight&)> Begin;      // at the wake
    std::function<void(cMonitorNight&)> During;     // before each evaluation while it lasts
    std::function<void(cMonitorNight&)> End;
    uint32_t Bit;     // the condition it sets; 0 when it does not keep the wake going
    int ReleaseAfter; // seconds from its last evaluation to the idle period
};


TEST_F(RecordingMonitor, AnythingInUseKeepsAnAutomaticWakeGoingUntilItEnds)
{
    int netSession = 0;
    const cKeeper keepers[] = {
        {"listed program",
         [](cMonitorNight& n) { n.Sim.Registry().SetString(eHive::LocalMachine, APPLICATIONS_KEY, "1", "Recorder.exe"); },
         [](cMonitorNight& n) { StartProcessAt(n, "RECORDER.EXE"); }, {},
         [](cMonitorNight& n) { n.Sim.ProcessList().EndProcesses("RECORDER.EXE"); }, SA_APPS_NON_USER, 1},
        // Active while its idle time is at most 10 s; it then counts from its
        // last activity.
        {"listed network user",
         [](cMonitorNight& n) { n.Sim.Registry().SetString(eHive::LocalMachine, NETSESSIONS_KEY, "1", "alice"); },
         [&](cMonitorNight& n) { netSession = n.Sim.Sessions().AddNetSession("\\\\LAPTOP", "Alice"); },
         [&](cMonitorNight& n) { n.Sim.Sessions().SetNetSessionIdle(netSession, 0); }, [](cMonitorNight&) {}, SA_NET_SESSION, 300},
        {"Remote Desktop session", {}, [](cMonitorNight& n) { ConnectSession(n, 5, "Bob"); }, {},
         [](cMonitorNight& n) { DisconnectSession(n, 5); }, SA_RDP, 301},
        {"extender without forced away mode", [](cMonitorNight& n) { n.SetHklm("ForceAwayWhenExtenderInUse", 0); },
         [](cMonitorNight& n) { ConnectSession(n, 6, "Mcx1-HTPC"); }, {}, [](cMonitorNight& n) { DisconnectSession(n, 6); },
         SA_EXTENDER, 301},
        {"execution-state holder", [](cMonitorNight& n) { n.SetHklm("IgnoreSuspendBlock", 0); },
         [](cMonitorNight& n) { n.Sim.PowerPolicy().SetRecord(POWER_INFO_EXECUTION_STATE, uint32_t{0x80000001}); }, {},
         [](cMonitorNight& n) { n.Sim.PowerPolicy().SetRecord(POWER_INFO_EXECUTION_STATE, uint32_t{0}); }, SA_EXEC_STATE,
         1},
        // Away mode serves the extender instead.
        {"extender with forced away mode", {}, [](cMonitorNight& n) { ConnectSession(n, 6, "Mcx1-HTPC"); }, {},
         [](cMonitorNight& n) { DisconnectSession(n, 6); }, 0, 0},
        {"execution-state holder, ignored", {},
         [](cMonitorNight& n) { n.Sim.PowerPolicy().SetRecord(POWER_INFO_EXECUTION_STATE, uint32_t{0x80000001}); }, {},
         [](cMonitorNight&) {}, 0, 0},
        {"unlisted program", {}, [](cMonitorNight& n) { StartProcessAt(n, "notepad.exe"); }, {}, [](cMonitorNight&) {}, 0, 0},
    };
    for (const cKeeper& keeper : keepers) {
        SCOPED_TRACE(keeper.Name);
        cMonitorNight night;
        if (keeper.Configure)
            keeper.Configure(night);
        night.Start();
        night.SecondsTo(5 * MINUTE);
        night.GoToSleepUntil(MIDNIGHT + 2 * HOUR);
        night.AutomaticWake();
        keeper.Begin(night);
        const uint64_t idle = night.RunToIdlePeriod(15 * 60, [&] {
            if (keeper.During)
                keeper.During(night);
        });
        if (keeper.Bit == 0) {
            EXPECT_EQ(idle, night.WakeMoment + 421 * SECOND);
            continue;
        }
        ASSERT_EQ(idle, 0u);
        EXPECT_TRUE(night.Holds(keeper.Bit));
        const uint64_t last = night.Now();
        keeper.End(night);
        EXPECT_EQ(night.RunToIdlePeriod(400), last + static_cast<uint64_t>(keeper.ReleaseAfter) * SECOND);
        EXPECT_FALSE(night.Holds(keeper.Bit));
    }
}

// ---------------------------------------------------------------------------
// Boundaries of the rules

TEST_F(RecordingMonitor, TheSuspensionLastsTheResumeDelay)
{
    struct cCase {
        int32_t Delay;
        uint64_t Lasts;
        uint32_t TickAtResume;  // shortly after boot the tick count is below the delay
    };
    const cCase cases[] = {
        {0, 60000, UPTIME_AT_START}, {-5, 60000, UPTIME_AT_START}, {1500, 1500, UPTIME_AT_START},
        {0, 60000, 5000},            {0, 60000, 0xFFFFF000},  // wraps during the suspension
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.Delay) + " at tick " + std::to_string(c.TickAtResume));
        cMonitorNight night;
        night.Sim.Clock().SetTickBase(c.TickAtResume);
        night.Start();
        night.Monitor->Resume(c.Delay);
        night.EvaluateAt(c.Lasts / 2);
        EXPECT_TRUE(night.Monitor->IsDetectionSuspended());
        night.EvaluateAt(c.Lasts - 1);
        EXPECT_TRUE(night.Monitor->IsDetectionSuspended());
        EXPECT_FALSE(night.Monitor->IsMonitoring());
        night.EvaluateAt(c.Lasts);
        EXPECT_FALSE(night.Monitor->IsDetectionSuspended());
        EXPECT_TRUE(night.Monitor->IsMonitoring());
        // A new suspension waits for its Resume, however long that takes.
        night.Monitor->Suspend();
        night.SecondsTo(c.Lasts + 5 * MINUTE);
        EXPECT_TRUE(night.Monitor->IsDetectionSuspended());
    }
}

// The boundary of each timed condition: set at Inside seconds (in
// milliseconds after its start), clear at Outside.
struct cBoundary {
    const char* Name;
    uint32_t Bit;
    std::function<void(cMonitorNight&)> Begin;  // the condition starts at the moment
    std::function<void(cMonitorNight&)> End;    // and stops right after its evaluation
    uint64_t Inside;
    uint64_t Outside;
};

TEST_F(RecordingMonitor, TimedConditionsHoldUpToTheirLimitInRoundedSeconds)
{
    int netSession = 0;
    const cBoundary boundaries[] = {
        // Media Center idle for exactly MceIdleTimeout is still busy.
        {"Media Center busy", SA_MC_BUSY, [](cMonitorNight& n) { n.WriteRecords({cMonitorNight::Record(MCSA_STATE_PLAYING)}); },
         [](cMonitorNight& n) { n.WriteRecords({cMonitorNight::Record(MCSA_STATE_MENU)}); }, 1800 * SECOND, 1801 * SECOND},
        {"input within MceIdleTimeout", SA_INPUT_MC, [](cMonitorNight& n) { n.Sim.Power().UserInput(); }, {},
         1800 * SECOND, 1801 * SECOND},
        {"input within UserInputIdleTimeout", SA_INPUT, [](cMonitorNight& n) { n.Sim.Power().UserInput(); }, {},
         2400 * SECOND, 2401 * SECOND},
        {"recent recording", SA_REC_RECENT, [](cMonitorNight& n) { n.WriteRecords({cMonitorNight::Record(MCSA_STATE_RECORDING)}); },
         [](cMonitorNight& n) { n.WriteRecords({}); }, 30 * SECOND, 31 * SECOND},
        {"recording grace", SA_REC_GRACE, [](cMonitorNight& n) { n.WriteRecords({cMonitorNight::Record(MCSA_STATE_RECORDING)}); },
         [](cMonitorNight& n) { n.WriteRecords({}); }, 30 * SECOND + 499, 30 * SECOND + 500},
        {"Remote Desktop", SA_RDP, [](cMonitorNight& n) { ConnectSession(n, 5, "Bob"); },
         [](cMonitorNight& n) { DisconnectSession(n, 5); }, 300 * SECOND, 301 * SECOND},
        // Strictly less than 300 s, and 299.6 s rounds to 300.
        {"network session", SA_NET_SESSION,
         [&](cMonitorNight& n) { netSession = n.Sim.Sessions().AddNetSession("\\\\LAPTOP", "alice"); },
         [&](cMonitorNight& n) { n.Sim.Sessions().RemoveNetSession(netSession); }, 299 * SECOND + 499, 299 * SECOND + 600},
    };
    for (const cBoundary& b : boundaries) {
        SCOPED_TRACE(b.Name);
        cMonitorNight night;
        night.SetHklm("UserInputIdleTimeout", 2400);
        night.Sim.Registry().SetString(eHive::LocalMachine, NETSESSIONS_KEY, "1", "Alice");
        night.Start();
        // Long after the start, so that nothing of the start-up holds.
        night.SecondsTo(10 * MINUTE);
        const uint64_t start = night.Now() + SECOND;
        night.RunTo(start);
        b.Begin(night);
        night.EvaluateAt(start);
        ASSERT_TRUE(night.Holds(b.Bit));
        if (b.End)
            b.End(night);
        // Evaluations at least once a minute, up to the two moments.
        night.SecondsTo(start + b.Inside - SECOND);
        night.EvaluateAt(start + b.Inside);
        EXPECT_TRUE(night.Holds(b.Bit));
        night.EvaluateAt(start + b.Outside);
        EXPECT_FALSE(night.Holds(b.Bit));
    }
}

TEST_F(RecordingMonitor, AGapOfMoreThanAMinuteBetweenEvaluationsRestartsTheIdleTimers)
{
    struct cCase {
        uint64_t Gap;
        uint64_t Expected;  // seconds after the gap
    };
    // Due at the wake + 421 s; the gap starts at + 400 s.
    const cCase cases[] = {{60 * SECOND + 499, 0}, {60 * SECOND + 500, 361}};
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.Gap);
        cMonitorNight night;
        night.SleepAndWakeAutomatically();
        night.SecondsTo(night.WakeMoment + 400 * SECOND);
        const uint64_t after = night.Now() + c.Gap;
        night.RunTo(after - SECOND);
        const uint64_t idle = night.RunToIdlePeriod(400);
        EXPECT_EQ(idle, after + c.Expected * SECOND);
    }
}

TEST_F(RecordingMonitor, RecordingMonitorEnabledIsOffWhileHibernationCannotTellUnattendedWakes)
{
    struct cCase {
        uint32_t SleepState;
        bool TreatUnattended;
        bool Enabled;
    };
    const cCase cases[] = {{5, false, false}, {5, true, true}, {4, false, true}, {101, false, true}};
    cMonitorNight night;
    night.Start();
    night.SecondsTo(2 * MINUTE);
    for (const cCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.SleepState) + (c.TreatUnattended ? " unattended" : ""));
        night.SetHklm("SleepState", c.SleepState);
        night.SetHklm("TreatUnattendedAsAutomatic", c.TreatUnattended);
        night.Second();
        EXPECT_EQ(night.Holds(SA_REC_DISABLED), !c.Enabled);
        EXPECT_EQ(night.Monitor->CanEnableRecordingMonitor(), c.Enabled);
        EXPECT_EQ(night.Monitor->IsRecordingMonitorEnabled(), c.Enabled);
    }
    // Switched off by the user: enabled in principle.
    night.SetHklm("RecordingMonitorEnabled", 0);
    night.Second();
    EXPECT_TRUE(night.Holds(SA_REC_DISABLED));
    EXPECT_TRUE(night.Monitor->CanEnableRecordingMonitor());
}

TEST_F(RecordingMonitor, FormatElapsedGivesHoursMinutesAndSeconds)
{
    struct cCase {
        uint32_t Ago;  // ms
        const char* Text;
    };
    const cCase cases[] = {
        {59 * 1000, "0:00.59"},   {3600 * 1000, "1:00.00"},       {3725 * 1000, "1:02.05"},
        {499, "0:00.00"},         {59500, "0:01.00"},             {100 * 3600 * 1000u, "100:00.00"},
        {4294966795u, "1193:02.47"},  // the longest span that rounds within 32 bits
    };
    cMonitorNight night;
    night.Start();
    const uint32_t now = night.Sim.Clock().GetTickCount();
    for (const cCase& c : cases)
        EXPECT_EQ(night.Monitor->FormatElapsed(now - c.Ago), c.Text) << c.Ago;
}


}  // namespace
