#pragma once
// The recording monitor on the simulator, driven as the main window drives
// it: the power events first to the monitor and then to the engine, and one
// evaluation per virtual second. The night every test of the monitor runs in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestBench.h"
#include "detection/MediaCenterExtender.h"
#include "detection/RecordingMonitor.h"
#include "targets/MediaCenterContract.h"

constexpr uint64_t SECOND = 1000;
constexpr uint64_t MINUTE = 60 * SECOND;
constexpr uint64_t HOUR = 60 * MINUTE;
// The simulation starts at 23:50; the machine has been up for an hour.
constexpr uint64_t MIDNIGHT = 10 * MINUTE;
constexpr uint32_t UPTIME_AT_START = 3600000;

const std::string APPLICATIONS_KEY = std::string(SETTINGS_KEY) + "\\Non Idle Applications";
const std::string NETSESSIONS_KEY = std::string(SETTINGS_KEY) + "\\Non Idle Networksessions";

constexpr const char* AUTOMATIC_IDLE = "Automatic-resume idle period detected";
constexpr const char* UNATTENDED_IDLE = "Unattended-resume idle period detected";
constexpr const char* MC_IDLE = "'Media Center is running and idle' idle period detected";
constexpr const char* NO_INPUT_IDLE = "'Media Center is running and no user input' idle period detected";

inline bool IsIdlePeriod(const std::string& line)
{
    return line.find("idle period detected") != std::string::npos;
}

// One simulated machine with the engine and the monitor, and the clock of
// its night.
class cMonitorNight : public cEngineTestBench {
public:
    cMonitorNight()
    {
        LogToFile();
        NoForcedReboots();
        SetHklm("SleepState", 4);
        Sim.Clock().SetTickBase(UPTIME_AT_START);
        Sim.Clock().SetLocalTime({2026, 12, 3, 9, 23, 50, 0, 0});
    }

    // The program starts now: the objects as the main window builds them,
    // then the start-up pair Suspend, Resume(SuspendIdleOnResume).
    void Start()
    {
        SessionCounter = std::make_unique<cMediaCenterExtender>(Sim.Get());
        cEngineTestBench::Start(eOs::Windows7, 0);
        Monitor = std::make_unique<cRecordingMonitor>(Sim.Get(), *Engine, *Version, *Logger, *SessionCounter);
        Monitor->Suspend();
        Monitor->Resume(0);
        TakeLog();
    }

    uint64_t Now() { return Sim.Clock().Now(); }
    void RunTo(uint64_t moment) { Sim.Windowing().RunUntil(moment); }

    // The heartbeat: one evaluation at the moment; the lines it logged.
    std::vector<std::string> EvaluateAt(uint64_t moment)
    {
        RunTo(moment);
        Monitor->EvaluateAwakeState();
        return TakeLog();
    }
    std::vector<std::string> Second() { return EvaluateAt(Now() + SECOND); }
    // Evaluates once per second up to and including the moment.
    void SecondsTo(uint64_t moment)
    {
        while (Now() + SECOND <= moment)
            Second();
    }

    // Evaluates once per second until an idle period is logged, at most
    // limit seconds, calling eachSecond before each evaluation. Returns the
    // moment of that evaluation, 0 when none came.
    uint64_t RunToIdlePeriod(uint64_t limit, const std::function<void()>& eachSecond = {})
    {
        const uint64_t end = Now() + limit * SECOND;
        while (Now() < end) {
            RunTo(Now() + SECOND);
            if (eachSecond)
                eachSecond();
            Monitor->EvaluateAwakeState();
            const std::vector<std::string> log = TakeLog();
            LastEvaluation = log;
            if (std::any_of(log.begin(), log.end(), IsIdlePeriod))
                return Now();
        }
        return 0;
    }

    // The power events of the main window, the monitor first.
    void GoToSleepUntil(uint64_t wake)
    {
        Monitor->Suspend();
        Engine->OnSuspend();
        RunTo(wake);
        WakeMoment = wake;
    }
    void AutomaticWake()
    {
        Sim.Power().SetResumeAutomatic(true);
        Monitor->ResetForWake();
        Monitor->Resume(0);
        Engine->OnResumeAutomatic();
        TakeLog();
    }
    // The user wakes the machine and touches the remote.
    void UserWake()
    {
        Sim.Power().SetResumeAutomatic(false);
        Monitor->ResetForWake();
        Monitor->Resume(0);
        Engine->OnResumeAutomatic();
        Sim.Power().UserInput();
        Monitor->RestartIdleTimers();
        Engine->OnResumeSuspend();
        TakeLog();
    }
    // The usual night: started at 23:50, asleep at 23:55, woken at 02:00.
    void SleepAndWakeAutomatically()
    {
        Start();
        SecondsTo(5 * MINUTE);
        GoToSleepUntil(MIDNIGHT + 2 * HOUR);
        AutomaticWake();
    }

    // The add-in's block with these records from index 0 on.
    void WriteRecords(const std::vector<cMcsaRecord>& records)
    {
        std::vector<uint8_t> block(MCSA_BLOCK_SIZE);
        for (size_t i = 0; i < records.size(); ++i)
            WriteMcsaRecord(block.data(), block.size(), static_cast<int>(i), records[i]);
        Sim.SharedMemory().WriteBlock(MCSA_BLOCK_NAME, block);
    }
    static cMcsaRecord Record(uint32_t state)
    {
        cMcsaRecord record;
        record.InUse = true;
        record.State = state;
        return record;
    }

    // The sleeps the engine began on the requests of the monitor.
    static size_t SleepRequests(const std::vector<std::string>& log)
    {
        return static_cast<size_t>(std::count(log.begin(), log.end(), "Entering Standby"));
    }
    bool Holds(uint32_t bit) { return (Monitor->GetStayAwakeConditions() & bit) != 0; }

    std::unique_ptr<cMediaCenterExtender> SessionCounter;
    std::unique_ptr<cRecordingMonitor> Monitor;
    std::vector<std::string> LastEvaluation;
    uint64_t WakeMoment = 0;
};

class RecordingMonitor : public ::testing::Test, protected cMonitorNight {};

inline void StartProcessAt(cMonitorNight& night, const char* name)
{
    night.Sim.ProcessList().StartProcess(name);
}

inline void ConnectSession(cMonitorNight& night, uint32_t id, const char* user)
{
    night.Sim.Sessions().AddSession(id, TS_STATE_ACTIVE, user, TS_PROTOCOL_RDP);
    night.SessionCounter->OnSessionChange(TS_CHANGE_REMOTE_CONNECT, id);
}

inline void DisconnectSession(cMonitorNight& night, uint32_t id)
{
    // Still listed while the notification is handled.
    night.SessionCounter->OnSessionChange(TS_CHANGE_REMOTE_DISCONNECT, id);
    night.Sim.Sessions().SetSessionState(id, TS_STATE_DISCONNECTED);
}
