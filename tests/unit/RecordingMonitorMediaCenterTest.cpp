// The recording monitor on the simulator: the Media Center idle periods and
// what the evaluation logs.
#include "MonitorNight.h"

namespace {

// ---------------------------------------------------------------------------
// Media Center

// The user wakes the machine into Media Center, showing its menu (idle),
// and touches the remote for the last time 300 s after the wake.
class cMediaCenterEvening {
public:
    explicit cMediaCenterEvening(cMonitorNight& night) : Night(night) {}

    WindowHandle Begin()
    {
        Window = Night.Sim.Windowing().AddWindow(MC_SHELL_WINDOW_CLASS, "Windows Media Center", 4242);
        Night.Sim.Windowing().SetTitleBarState(Window, 0x8000);
        Night.Sim.Windowing().SetForegroundWindow(Window);
        Night.WriteRecords({cMonitorNight::Record(MCSA_STATE_MENU)});
        Night.Start();
        Night.SecondsTo(5 * MINUTE);
        Night.GoToSleepUntil(MIDNIGHT + 2 * HOUR);
        Night.UserWake();
        Night.SecondsTo(Night.WakeMoment + 299 * SECOND);
        LastInput = Night.WakeMoment + 300 * SECOND;
        Night.RunTo(LastInput);
        Night.Sim.Power().UserInput();
        Night.EvaluateAt(LastInput);
        return Window;
    }

    cMonitorNight& Night;
    WindowHandle Window = 0;
    uint64_t LastInput = 0;
};

struct cMediaCenterCase {
    const char* Name;
    std::vector<std::pair<const char*, uint32_t>> Settings;
    uint32_t State;                     // of the one Media Center session
    std::vector<const char*> Expected;  // the periods reached, in order; none: never
    uint64_t After;                     // seconds after the last input
};

const cMediaCenterCase MEDIA_CENTER_CASES[] = {
    {"idle menu", {}, MCSA_STATE_MENU, {MC_IDLE}, 1801},
    {"idle menu, shorter timeout", {{"MceIdleTimeout", 600}}, MCSA_STATE_MENU, {MC_IDLE}, 601},
    {"playing, no input", {{"UserInputIdleDetection", 1}, {"UserInputIdleTimeout", 600}}, MCSA_STATE_PLAYING,
     {NO_INPUT_IDLE}, 601},
    {"both at once", {{"UserInputIdleDetection", 1}, {"UserInputIdleTimeout", 1800}}, MCSA_STATE_MENU,
     {MC_IDLE, NO_INPUT_IDLE}, 1801},
    {"idle detection off", {{"MceIdleDetectionEnabled", 0}}, MCSA_STATE_MENU, {}, 0},
    {"playing", {}, MCSA_STATE_PLAYING, {}, 0},
};

// The periods whose conditions are all clear now.
std::vector<std::string> PeriodsReached(uint32_t conditions)
{
    std::vector<std::string> periods;
    if ((conditions & IDLE_MASK_MEDIA_CENTER_IDLE) == 0)
        periods.push_back(MC_IDLE);
    if ((conditions & IDLE_MASK_NO_INPUT) == 0)
        periods.push_back(NO_INPUT_IDLE);
    return periods;
}

TEST_F(RecordingMonitor, MediaCenterIdleConditionsClearAfterTheirTimeWithoutInput)
{
    for (const cMediaCenterCase& c : MEDIA_CENTER_CASES) {
        SCOPED_TRACE(c.Name);
        cMonitorNight night;
        for (const auto& [name, value] : c.Settings)
            night.SetHklm(name, value);
        cMediaCenterEvening evening(night);
        evening.Begin();
        night.WriteRecords({cMonitorNight::Record(c.State)});
        const uint64_t due = evening.LastInput + (c.Expected.empty() ? 2500 : c.After) * SECOND;
        night.SecondsTo(due - SECOND);
        EXPECT_TRUE(PeriodsReached(night.Monitor->GetStayAwakeConditions()).empty());
        night.EvaluateAt(due);
        EXPECT_EQ(PeriodsReached(night.Monitor->GetStayAwakeConditions()),
                  std::vector<std::string>(c.Expected.begin(), c.Expected.end()));
    }
}

TEST_F(RecordingMonitor, MediaCenterIdlePeriodsAskForSleepInTheirOrder)
{
    for (const cMediaCenterCase& c : MEDIA_CENTER_CASES) {
        SCOPED_TRACE(c.Name);
        cMonitorNight night;
        for (const auto& [name, value] : c.Settings)
            night.SetHklm(name, value);
        cMediaCenterEvening evening(night);
        evening.Begin();
        if (night.Engine->GetAwakeState() != AS_MEDIACENTER)
            GTEST_SKIP() << "the engine does not report Media Center running yet";
        night.WriteRecords({cMonitorNight::Record(c.State)});
        const uint64_t idle = night.RunToIdlePeriod(2500);
        if (c.Expected.empty()) {
            EXPECT_EQ(idle, 0u);
            continue;
        }
        EXPECT_EQ(idle, evening.LastInput + c.After * SECOND);
        std::vector<std::string> periods;
        for (const std::string& line : night.LastEvaluation)
            if (IsIdlePeriod(line))
                periods.push_back(line);
        EXPECT_EQ(periods, std::vector<std::string>(c.Expected.begin(), c.Expected.end()));
        EXPECT_EQ(night.SleepRequests(night.LastEvaluation), c.Expected.size());
    }
}

TEST_F(RecordingMonitor, MediaCenterIdleNeedsItsWindowInFrontAndFullScreenUnlessTheRulesAreOff)
{
    struct cCase {
        const char* Name;
        bool Front;
        uint32_t TitleBar;  // STATE_SYSTEM_INVISIBLE: no caption, full screen
        bool TitleBarFails;
        bool OnlyIfForeground;
        bool OnlyIfFullscreen;
        bool Reached;
    };
    const cCase cases[] = {
        {"in front, full screen", true, 0x8000, false, true, true, true},
        {"behind", false, 0x8000, false, true, true, false},
        {"behind, front rule off", false, 0x8000, false, false, true, true},
        {"in a window", true, 0, false, true, true, false},
        {"in a window, full-screen rule off", true, 0, false, true, false, true},
        {"title bar unknown", true, 0, true, true, true, true},
    };
    for (const cCase& c : cases) {
        SCOPED_TRACE(c.Name);
        cMonitorNight night;
        night.SetHklm("OnlyIfForegroundApplication", c.OnlyIfForeground);
        night.SetHklm("OnlyIfFullscreen", c.OnlyIfFullscreen);
        cMediaCenterEvening evening(night);
        const WindowHandle window = evening.Begin();
        cSimWindowing& windowing = night.Sim.Windowing();
        if (!c.Front)
            windowing.SetForegroundWindow(windowing.AddWindow("Shell_TrayWnd", "", 1234));
        windowing.SetTitleBarState(window, c.TitleBar);
        windowing.SetTitleBarFails(window, c.TitleBarFails);
        night.SecondsTo(evening.LastInput + 1801 * SECOND);
        EXPECT_EQ(night.Holds(SA_NOT_FOREGROUND), !c.Front && c.OnlyIfForeground);
        EXPECT_EQ(night.Holds(SA_NOT_FULLSCREEN), c.TitleBar == 0 && !c.TitleBarFails && c.OnlyIfFullscreen);
        EXPECT_EQ(PeriodsReached(night.Monitor->GetStayAwakeConditions()).size(), c.Reached ? 1u : 0u);
    }
    // Without the window neither rule holds anything back.
    cMonitorNight night;
    night.Start();
    night.SecondsTo(2 * MINUTE);
    EXPECT_FALSE(night.Holds(SA_NOT_FOREGROUND | SA_NOT_FULLSCREEN));
}

// ---------------------------------------------------------------------------
// The log

TEST_F(RecordingMonitor, TheFirstEvaluationAfterTheStartLogsTheStateAndTheWholeMask)
{
    SetHklm("LogActivity", 1);
    Start();
    const std::vector<std::string> startUp = {"RecordingMonitor Suspend", "RecordingMonitor Resume(0)."};
    Monitor->Suspend();
    Monitor->Resume(0);
    EXPECT_EQ(TakeLog(), startUp);
    // During the suspension nothing is measured or logged.
    SecondsTo(59 * SECOND);
    EXPECT_TRUE(TakeLog().empty());

    // No input since the start (60 s ago), no Media Center, no session: the
    // mask is logged against the previous 0.
    const uint32_t mask = SA_INPUT_IDLE_DISABLED | SA_ALWAYS | SA_REC_GRACE | SA_REC_RECENT | SA_MC_BUSY |
                          SA_INPUT_MC | SA_INPUT | SA_RDP;
    const std::vector<std::string> expected = {
        "AwakeState: AS_DESKTOP",
        "0 0 0 0 1 0 ",
        "Number of active recordings: 0",
        "ExecutionState: 0",
        "StayAwakeConditions: 0003870C (0003870C)",
        "Rec: 0(30) (MC: 0) Inp: 60 Exe: 0",
    };
    EXPECT_EQ(mask, 0x0003870Cu);
    EXPECT_EQ(Second(), expected);
    // Only the activity line from now on, until something changes.
    EXPECT_EQ(Second(), std::vector<std::string>{"Rec: 1(30) (MC: 1) Inp: 61 Exe: 0"});
    WriteRecords({Record(MCSA_STATE_MENU)});
    const std::vector<std::string> active = {"Rec: 2(30) MC: 0(1800) Inp: 62 Exe: 0"};
    EXPECT_EQ(Second(), active);
}

TEST_F(RecordingMonitor, TheStateLineShowsTheSystemsOwnAnswerAboutTheWake)
{
    Start();
    SecondsTo(5 * MINUTE);
    GoToSleepUntil(MIDNIGHT + 2 * HOUR);
    // Any non-zero answer means automatic; the line shows it as it came.
    Sim.Power().SetResumeAutomaticResult(2);
    Monitor->ResetForWake();
    Monitor->Resume(0);
    Engine->OnResumeAutomatic();
    TakeLog();
    std::vector<std::string> log;
    while (Now() < WakeMoment + 2 * MINUTE)
        for (const std::string& line : Second())
            log.push_back(line);
    const auto state = std::find(log.begin(), log.end(), "AwakeState: AS_NON_USER");
    ASSERT_NE(state, log.end());
    ASSERT_NE(state + 1, log.end());
    EXPECT_EQ(*(state + 1), "0 2 1 0 1 1 ");
}

TEST_F(RecordingMonitor, TheExecutionStateIsAskedOfTheOSConfigurationAndAFailureIsShownOncePerStreak)
{
    constexpr uint32_t ACCESS_DENIED = 0xC0000022;
    Start();
    // The power library of the OS configuration is the only one loaded.
    EXPECT_EQ(Sim.PowerPolicy().LoadedLibraries(), 1);
    SecondsTo(2 * MINUTE);
    auto logged = [](const std::vector<std::string>& log, const char* line) {
        return std::find(log.begin(), log.end(), line) != log.end();
    };
    Sim.PowerPolicy().SetRecord(POWER_INFO_EXECUTION_STATE, uint32_t{0x41});
    EXPECT_TRUE(logged(Second(), "ExecutionState: 65"));
    EXPECT_TRUE(Sim.Dialogs().Shown().empty());

    // A failing query reads 0 and is shown once, not at every evaluation.
    Sim.PowerPolicy().SetReadStatus(POWER_INFO_EXECUTION_STATE, ACCESS_DENIED);
    EXPECT_TRUE(logged(Second(), "ExecutionState: 0"));
    SecondsTo(Now() + 10 * SECOND);
    EXPECT_EQ(Sim.Dialogs().Shown().size(), 1u);
    // After a success the next failure is shown again.
    Sim.PowerPolicy().SetReadStatus(POWER_INFO_EXECUTION_STATE, 0);
    EXPECT_TRUE(logged(Second(), "ExecutionState: 65"));
    Sim.PowerPolicy().SetReadStatus(POWER_INFO_EXECUTION_STATE, ACCESS_DENIED);
    SecondsTo(Now() + 10 * SECOND);
    EXPECT_EQ(Sim.Dialogs().Shown().size(), 2u);
}

TEST_F(RecordingMonitor, ChangesAreLoggedOnceWithTheNamesOfWhatIsActive)
{
    const std::string longName = std::string(94, 'x') + ".exe";  // 98 characters
    Sim.Registry().SetString(eHive::LocalMachine, APPLICATIONS_KEY, "1", "Recorder.exe");
    Sim.Registry().SetString(eHive::LocalMachine, APPLICATIONS_KEY, "2", longName);
    Sim.Registry().SetString(eHive::LocalMachine, NETSESSIONS_KEY, "1", "alice");
    Start();
    SecondsTo(2 * MINUTE);
    int netSession = 0;
    uint32_t recorder = 0;
    struct cStep {
        const char* Name;
        std::function<void()> Action;
        std::vector<std::string> Expected;  // the lines of the next evaluation, without the mask
        bool Away;                          // the monitor asks for away mode
    };
    const cStep steps[] = {
        {"update", [&] { Sim.ProcessList().StartProcess("mcupdate.exe"); },
         {"Media center update started", "Number of \"Non Idle Applications\" running: 1/1/1", "  mcupdate.exe"},
         false},
        {"update done", [&] { Sim.ProcessList().EndProcesses("mcupdate.exe"); },
         {"Media center update done", "Number of \"Non Idle Applications\" running: 0/0/0"}, false},
        {"programs",
         [&] {
             recorder = Sim.ProcessList().StartProcess("RECORDER.exe");
             Sim.ProcessList().StartProcess(longName);
             Sim.ProcessList().StartProcess(longName);
         },
         // At most 199 characters of names.
         {"Number of \"Non Idle Applications\" running: 3/3/3",
          "  " + ("RECORDER.exe, " + longName + ", " + longName).substr(0, 199)},
         false},
        {"a program ends", [&] { Sim.ProcessList().EndProcess(recorder); },
         {"Number of \"Non Idle Applications\" running: 2/2/2", "  " + longName + ", " + longName}, false},
        {"nothing new", [] {}, {}, false},
        {"network user", [&] { netSession = Sim.Sessions().AddNetSession("\\\\LAPTOP", "Alice"); },
         {"Number of \"Non Idle Networksessions\" active: 1", "  Alice"}, true},
        {"network user idle", [&] { Sim.Sessions().SetNetSessionIdle(netSession, 11); },
         {"Number of \"Non Idle Networksessions\" active: 0"}, false},
        {"extender", [&] { ConnectSession(*this, 6, "Mcx1-HTPC"); }, {"Number of extenders in use: 1"}, true},
        {"Remote Desktop", [&] { ConnectSession(*this, 7, "Bob"); }, {"Number of RDP sessions in use: 1"}, true},
        {"both gone",
         [&] {
             DisconnectSession(*this, 6);
             DisconnectSession(*this, 7);
         },
         {"Number of extenders in use: 0", "Number of RDP sessions in use: 0"}, false},
        {"recording", [&] { WriteRecords({Record(MCSA_STATE_RECORDING), Record(MCSA_STATE_RECORDING)}); },
         {"Number of active recordings: 2"}, false},
        {"execution state",
         [&] { Sim.PowerPolicy().SetRecord(POWER_INFO_EXECUTION_STATE, uint32_t{0x80000041}); },
         {"ExecutionState: -2147483583"}, false},
    };
    for (const cStep& step : steps) {
        SCOPED_TRACE(step.Name);
        RunTo(Now() + SECOND);
        step.Action();
        Monitor->EvaluateAwakeState();
        std::vector<std::string> log = TakeLog();
        std::erase_if(log, [](const std::string& line) { return line.rfind("StayAwakeConditions: ", 0) == 0; });
        EXPECT_EQ(log, step.Expected);
        ASSERT_FALSE(Sim.PowerRequests().ExecutionStates().empty());
        EXPECT_EQ((Sim.PowerRequests().ExecutionStates().back() & 0x40) != 0, step.Away);
    }
}

TEST_F(RecordingMonitor, TheFirstInputAfterAWakeIsLoggedOnce)
{
    SleepAndWakeAutomatically();
    SecondsTo(WakeMoment + 2 * MINUTE);
    RunTo(Now() + SECOND);
    Sim.Power().UserInput();
    const int32_t tick = static_cast<int32_t>(Sim.Clock().GetTickCount());
    Monitor->EvaluateAwakeState();
    const std::vector<std::string> log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "User input detected (" + std::to_string(tick) + ")"), 1);
    RunTo(Now() + SECOND);
    Sim.Power().UserInput();
    const std::vector<std::string> later = EvaluateAt(Now());
    EXPECT_EQ(std::count_if(later.begin(), later.end(),
                            [](const std::string& line) { return line.rfind("User input detected", 0) == 0; }),
              0);
}

}  // namespace
