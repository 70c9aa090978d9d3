#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "diagnostics/LogReader.h"
#include "diagnostics/SleepHistory.h"

// Turns the lines of a log into its sleep history. It follows the program's
// own lines: the power events (sleep, the three kinds of resume), the awake
// state and the StayAwakeConditions the monitor logs on every change, the
// names of listed programs and network users, the recordings, the sleep
// requests and forced reboots, and the program's start and end. Lines of a
// configurator process in the same file change nothing. Where the log is
// silent about the machine the time is unknown; nothing is guessed beyond
// what the lines say.
class cSleepHistoryBuilder : public cLogLineSink {
public:
    void OnLogLine(const cLogLine& line) override;

    // The history up to the last line; with now (a later moment while the
    // program that writes the log still runs) the present state lasts until
    // then. The builder is spent afterwards.
    cSleepHistory Finish(std::optional<int64_t> now = std::nullopt);

private:
    // Where the machine is, as far as the log tells.
    enum class ePhase : uint8_t {
        Off,      // the program does not run, or the log has not said yet
        Asleep,
        Pending,  // just woken or started: the monitor has not judged yet
        Awake,
    };
    enum eResume : uint8_t { RESUME_AUTOMATIC, RESUME_USER, RESUME_CRITICAL, RESUME_KINDS };

    void Entry(int64_t time, std::string_view text);
    void Continuation(std::string_view text);
    void Suspend(int64_t time);
    void Resume(int64_t time, eResume resume, eWakeKind kind);
    void StartWake(int64_t time, eWakeKind kind);
    void AwakeState(int64_t time, std::string_view name);
    // A line only a running monitor writes: the machine is awake.
    void MonitorAwake(int64_t time);
    void EngineStarted(int64_t time);
    void Closed(int64_t time);

    // Ends the present span at time when the state or its reasons changed.
    void Update(int64_t time);
    void CloseOpen(int64_t time);
    // The log said nothing of the machine since the moment given.
    void SilentSince(int64_t from);
    cStateSpan Wanted() const;

    cSleepHistory History;
    bool Started = false;
    int64_t Now = 0;
    int64_t LastEngineLine = 0;

    ePhase Phase = ePhase::Off;
    bool EngineRunning = false;
    int Frontends = 0;
    eMachineState PendingState = eMachineState::Unknown;
    tAwakeReasons PendingReasons = 0;
    bool AfterForcedReboot = false;

    int AwakeState_ = 0;
    uint32_t Conditions = 0;
    bool ConditionsKnown = false;
    int Recordings = 0;
    std::optional<int64_t> RecordingEndedAt;
    std::string Programs;
    std::string NetworkUsers;
    enum class eNames : uint8_t { None, Programs, NetworkUsers } NamesFollow = eNames::None;

    cStateSpan Open;
    bool HasOpen = false;

    int CurrentWake = -1;
    bool ResumeSeen[RESUME_KINDS] = {};
    bool InputSeen = false;
    std::optional<int64_t> EnteringAt;
    bool RebootStarted = false;
};
