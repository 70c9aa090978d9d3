#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the log tells of the machine's nights: spans of sleep and of waking
// time with what kept the machine awake, the wakes and the sleeps. Times are
// local milliseconds since 1970 (cLogReader). Built by cSleepHistoryBuilder,
// cut into nights by CutIntoNights, written by the night report writers.

enum class eMachineState : uint8_t {
    Unknown,       // the log says nothing: the program did not run, or the log is silent
    Asleep,
    AwakeForUser,  // the user's wake, Media Center or the desktop in use
    AwakeForTask,  // an automatic or unattended wake, or away mode
    AwakeForNothing,  // awake, and nothing that counts keeps it awake
};
constexpr int MACHINE_STATE_COUNT = 5;

// What kept the machine awake, in the order the reports list them.
enum class eAwakeReason : uint8_t {
    Recording,
    WakeGrace,
    MediaCenter,
    ListedProgram,
    Extender,
    ProgramRequest,
    UserInput,
    RemoteDesktop,
    NetworkFiles,
    NotFullscreen,
    NotForeground,
    DetectionOff,
};
constexpr int AWAKE_REASON_COUNT = 12;
using tAwakeReasons = uint16_t;  // bit (1 << reason)

constexpr tAwakeReasons ReasonBit(eAwakeReason reason)
{
    return static_cast<tAwakeReasons>(1u << static_cast<unsigned>(reason));
}

// What the log said of recordings at a moment.
struct cRecordingFacts {
    bool Active = false;  // a recording is in progress
    bool Lately = false;  // one was, within the last 30 s
};
// The reasons a StayAwakeConditions mask gives in an awake state (AS_*):
// only the bits that can keep the machine from its idle periods there. The
// recording bits count as a recording only while the log shows one (the
// monitor also sets them when it restarts its timers, after a wake and at
// the user's return); otherwise they are the grace the monitor gives.
tAwakeReasons ReasonsOfConditions(int awakeState, uint32_t conditions, const cRecordingFacts& recordings);
// Whether a mask in that state holds none of the conditions of one of its
// idle periods, so that the program would put the machine to sleep.
bool NothingKeepsAwake(int awakeState, uint32_t conditions);

enum class eWakeKind : uint8_t { Automatic, User, Unattended, Critical, Unknown };

// Who sent the machine to sleep.
enum class eSleepCause : uint8_t { Program, ForcedReboot, WindowsOrUser };

struct cStateSpan {
    int64_t From = 0;
    int64_t To = 0;
    eMachineState State = eMachineState::Unknown;
    tAwakeReasons Reasons = 0;
    // Details of the reasons, as the log names them.
    std::string Programs;      // listed programs, ", " between them
    std::string NetworkUsers;  // network users, ", " between them
    int Recordings = 0;
};

struct cWake {
    int64_t At = 0;
    eWakeKind Kind = eWakeKind::Unknown;
    std::optional<int64_t> AsleepAgainAt;
    eSleepCause SleptBy = eSleepCause::WindowsOrUser;
    tAwakeReasons KeptAwakeBy = 0;
    std::string Programs;
    std::string NetworkUsers;
    bool ForcedReboot = false;  // a forced reboot came during the wake
};

// A sleep that no wake in the log leads up to (the first of an evening).
struct cSleep {
    int64_t At = 0;
    eSleepCause Cause = eSleepCause::WindowsOrUser;
};

struct cSleepHistory {
    // In log order; after a clock change they may overlap.
    std::vector<cStateSpan> Spans;
    std::vector<cWake> Wakes;
    std::vector<cSleep> Sleeps;
    // The time the log covers: its first line to its last (or to now).
    int64_t First = 0;
    int64_t End = 0;
    bool Empty = true;
};

struct cDate {
    int Year = 0, Month = 0, Day = 0;
    bool operator==(const cDate&) const = default;
};

// The night from 12:00 of its date to 12:00 of the next day.
struct cNight {
    cDate Date;
    int64_t Start = 0;  // 12:00 of Date
    // The spans within the night, clipped to it.
    std::vector<cStateSpan> Spans;
    std::vector<cWake> Wakes;
    std::vector<cSleep> Sleeps;
    int64_t Milliseconds[MACHINE_STATE_COUNT] = {};

    int64_t Of(eMachineState state) const { return Milliseconds[static_cast<int>(state)]; }
    int64_t Awake() const
    {
        return Of(eMachineState::AwakeForUser) + Of(eMachineState::AwakeForTask) + Of(eMachineState::AwakeForNothing);
    }
};

constexpr int64_t MS_PER_MINUTE = 60000;
constexpr int64_t MS_PER_DAY = 86400000;
constexpr int64_t NIGHT_START_MS = 12 * 3600000;

// The nights the history covers, oldest first; each wake and sleep belongs
// to the night its moment falls in.
std::vector<cNight> CutIntoNights(const cSleepHistory& history);

// Whole minutes, rounded to the nearest.
int64_t ToMinutes(int64_t milliseconds);

struct cClockTime {
    cDate Date;
    int Hour = 0, Minute = 0, Second = 0;
    int DayOfWeek = 0;  // 0 = Sunday
};
cClockTime ClockTimeOf(int64_t time);
