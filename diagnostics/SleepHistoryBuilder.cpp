#include "diagnostics/SleepHistoryBuilder.h"

#include <algorithm>

#include "diagnostics/LogText.h"
#include "engine/PowerManager.h"

using namespace LogText;

namespace {

// Two processes stamp their lines before they wait for the log's lock, so
// their lines may come up to the lock's 500 ms out of order. A step back of
// more than this is a change of the clock.
constexpr int64_t INTERLEAVE_TOLERANCE_MS = 2000;
// "Entering Standby" counts for the next suspend only this long: a sleep
// call that failed silently must not claim a later sleep of the user's.
constexpr int64_t SLEEP_REQUEST_VALID_MS = 10 * MS_PER_MINUTE;
// SA_REC_RECENT: a recording within the last 30 s (and a heartbeat's slack).
constexpr int64_t RECORDING_RECENT_MS = 31000;

bool IsAwake(eMachineState state)
{
    return state == eMachineState::AwakeForUser || state == eMachineState::AwakeForTask ||
           state == eMachineState::AwakeForNothing;
}

}  // namespace

void cSleepHistoryBuilder::OnLogLine(const cLogLine& line)
{
    if (line.Kind == cLogLine::eKind::Entry) {
        Entry(line.Time, line.Text);
    } else if (line.Kind == cLogLine::eKind::Continuation) {
        Continuation(line.Text);
    } else {
        NamesFollow = eNames::None;
    }
}

void cSleepHistoryBuilder::Entry(int64_t time, std::string_view text)
{
    if (!Started) {
        Started = true;
        History.First = Now = LastEngineLine = time;
        // Until a line tells more, the log's first moments are unknown.
        Open = cStateSpan();
        Open.From = time;
        HasOpen = true;
    } else if (time < Now) {
        if (Now - time <= INTERLEAVE_TOLERANCE_MS) {
            time = Now;
        } else {
            // The clock was set back (or daylight saving ended): the present
            // state goes on from the new time.
            if (HasOpen) {
                cStateSpan going = Open;
                CloseOpen(Now);
                Open = std::move(going);
                Open.From = time;
                HasOpen = true;
            }
            if (EnteringAt && *EnteringAt > time)
                EnteringAt = time;
            LastEngineLine = std::min(LastEngineLine, time);
        }
    }
    Now = time;
    NamesFollow = eNames::None;

    switch (text.empty() ? '\0' : text[0]) {
    case 'R':
        if (Starts(text, "Rec: "))
            MonitorAwake(time);
        return;
    case 'S':
        if (Starts(text, "StayAwakeConditions: ")) {
            uint32_t conditions = 0;
            if (!Hex8(text.substr(21), conditions))
                return;
            MonitorAwake(time);
            Conditions = conditions;
            ConditionsKnown = true;
            Update(time);
        } else if (Starts(text, "Starting frontend: ")) {
            ++Frontends;
        } else if (text == "Starting Slumberhold" || Starts(text, "Starting Slumberhold - ")) {
            EngineStarted(time);
        } else if (text == "Slumberhold/frontend closed.") {
            Closed(time);
        }
        return;
    case 'A':
        if (Starts(text, "AwakeState: ")) {
            AwakeState(time, text.substr(12));
        } else if (text == "Automatic-resume idle period detected") {
            MonitorAwake(time);
        } else if (text == "A (scheduled) reboot will be forced now") {
            LastEngineLine = time;
            RebootStarted = true;
            if (CurrentWake >= 0)
                History.Wakes[static_cast<size_t>(CurrentWake)].ForcedReboot = true;
            // Windows restarts: nothing is known until the program is back.
            EngineRunning = false;
            Phase = ePhase::Off;
            Update(time);
        }
        return;
    case 'U':
        if (text == "Unattended-resume idle period detected") {
            MonitorAwake(time);
            // Reported as the user's, yet nobody touched it: nobody came.
            if (CurrentWake >= 0 && !InputSeen) {
                cWake& wake = History.Wakes[static_cast<size_t>(CurrentWake)];
                if (wake.Kind == eWakeKind::User)
                    wake.Kind = eWakeKind::Unattended;
            }
        } else if (Starts(text, "User input detected (")) {
            LastEngineLine = time;
            InputSeen = true;
        }
        return;
    case '\'':
        if (Starts(text, "'Media Center is running and "))
            MonitorAwake(time);
        return;
    case 'P':
        if (Starts(text, "PBT_APMSUSPEND (")) {
            Suspend(time);
        } else if (Starts(text, "PBT_APMRESUMEAUTOMATIC (Resume for automatic task")) {
            Resume(time, RESUME_AUTOMATIC, eWakeKind::Automatic);
        } else if (Starts(text, "PBT_APMRESUMEAUTOMATIC (Resume for user interaction")) {
            Resume(time, RESUME_AUTOMATIC, eWakeKind::User);
        } else if (text == "PBT_APMRESUMESUSPEND (Start user interaction)") {
            Resume(time, RESUME_USER, eWakeKind::User);
        } else if (text == "PBT_APMRESUMECRITICAL") {
            Resume(time, RESUME_CRITICAL, eWakeKind::Critical);
        }
        return;
    case 'E':
        if (Starts(text, "Entering Standby") || Starts(text, "Entering Hibernation")) {
            LastEngineLine = time;
            if (Contains(text, " cancelled") || Contains(text, " failed"))
                EnteringAt.reset();
            else if (!Contains(text, " succes"))
                EnteringAt = time;
        }
        return;
    case 'N':
        if (Starts(text, "Number of active recordings: ")) {
            int count = 0;
            if (!LeadingNumber(text.substr(29), count))
                return;
            MonitorAwake(time);
            if (Recordings > 0 && count == 0)
                RecordingEndedAt = time;
            Recordings = count;
            Update(time);
        } else if (Starts(text, "Number of \"Non Idle Applications\" running: ")) {
            int running = 0;
            MonitorAwake(time);
            if (LeadingNumber(text.substr(43), running) && running == 0)
                Programs.clear();
            NamesFollow = eNames::Programs;
            Update(time);
        } else if (Starts(text, "Number of \"Non Idle Networksessions\" active: ")) {
            // The names stay: a user's files count for 300 s after the last use.
            MonitorAwake(time);
            NamesFollow = eNames::NetworkUsers;
        }
        return;
    default:
        return;
    }
}

void cSleepHistoryBuilder::Continuation(std::string_view text)
{
    const eNames names = NamesFollow;
    NamesFollow = eNames::None;
    if (names == eNames::None || text.empty() || !Started)
        return;
    (names == eNames::Programs ? Programs : NetworkUsers).assign(text);
    Update(Now);
}

void cSleepHistoryBuilder::MonitorAwake(int64_t time)
{
    LastEngineLine = time;
    if (Phase == ePhase::Asleep) {
        // The monitor evaluates only while the machine runs: it woke without
        // a resume line.
        StartWake(time, eWakeKind::Unknown);
        Phase = ePhase::Awake;
        Update(time);
    } else if (Phase == ePhase::Off) {
        EngineRunning = true;
        Phase = ePhase::Awake;
        Update(time);
    }
}

void cSleepHistoryBuilder::EngineStarted(int64_t time)
{
    if (EngineRunning && Phase != ePhase::Off)
        SilentSince(LastEngineLine);  // the program before this one ended without a word
    LastEngineLine = time;
    EngineRunning = true;
    Phase = ePhase::Pending;
    AfterForcedReboot = RebootStarted;
    RebootStarted = false;
    if (!AfterForcedReboot)
        CurrentWake = -1;
    // The program starts at logon; after its forced reboot it works on the
    // wake's task.
    PendingState = AfterForcedReboot ? eMachineState::AwakeForTask : eMachineState::AwakeForUser;
    PendingReasons = 0;
    AwakeState_ = 0;
    ConditionsKnown = false;
    Recordings = 0;
    RecordingEndedAt.reset();
    Programs.clear();
    NetworkUsers.clear();
    EnteringAt.reset();
    Update(time);
}

void cSleepHistoryBuilder::Closed(int64_t time)
{
    // Engine and configurator both end with this line; the configurator,
    // opened and closed while the engine runs all night, is the likelier.
    if (Frontends > 0) {
        --Frontends;
        return;
    }
    if (!EngineRunning)
        return;
    LastEngineLine = time;
    EngineRunning = false;
    Phase = ePhase::Off;
    CurrentWake = -1;
    Update(time);
}

void cSleepHistoryBuilder::Suspend(int64_t time)
{
    LastEngineLine = time;
    EngineRunning = true;
    if (Phase == ePhase::Asleep)
        return;
    eSleepCause cause = eSleepCause::WindowsOrUser;
    if (AfterForcedReboot || RebootStarted)
        cause = eSleepCause::ForcedReboot;
    else if (EnteringAt && time - *EnteringAt <= SLEEP_REQUEST_VALID_MS)
        cause = eSleepCause::Program;
    if (CurrentWake >= 0) {
        cWake& wake = History.Wakes[static_cast<size_t>(CurrentWake)];
        wake.AsleepAgainAt = time;
        wake.SleptBy = cause;
    } else {
        History.Sleeps.push_back({time, cause});
    }
    Phase = ePhase::Asleep;
    Update(time);
    CurrentWake = -1;
    EnteringAt.reset();
    AfterForcedReboot = RebootStarted = false;
}

void cSleepHistoryBuilder::Resume(int64_t time, eResume resume, eWakeKind kind)
{
    LastEngineLine = time;
    const bool newWake = Phase == ePhase::Asleep || Phase == ePhase::Off || CurrentWake < 0 || ResumeSeen[resume];
    if (!newWake) {
        // The second broadcast of the same wake (automatic then user, or the
        // reverse order).
        ResumeSeen[resume] = true;
        return;
    }
    if (Phase == ePhase::Awake || Phase == ePhase::Pending) {
        // A wake without a sleep before it: the sleep's line is missing, and
        // when the machine went to sleep is unknown.
        SilentSince(LastEngineLine);
    }
    EngineRunning = true;
    StartWake(time, kind);
    ResumeSeen[resume] = true;
    Phase = ePhase::Pending;
    PendingState = kind == eWakeKind::User ? eMachineState::AwakeForUser : eMachineState::AwakeForTask;
    // The monitor rests for a while after a wake; a wake of its own keeps
    // the machine up meanwhile.
    PendingReasons = kind == eWakeKind::User ? 0 : ReasonBit(eAwakeReason::WakeGrace);
    Update(time);
}

void cSleepHistoryBuilder::StartWake(int64_t time, eWakeKind kind)
{
    cWake wake;
    wake.At = time;
    wake.Kind = kind;
    History.Wakes.push_back(std::move(wake));
    CurrentWake = static_cast<int>(History.Wakes.size() - 1);
    for (bool& seen : ResumeSeen)
        seen = false;
    InputSeen = false;
    EnteringAt.reset();
    AfterForcedReboot = RebootStarted = false;
}

void cSleepHistoryBuilder::AwakeState(int64_t time, std::string_view name)
{
    int state = -1;
    if (name == "AS_NON_USER")
        state = AS_NON_USER;
    else if (name == "AS_MEDIACENTER")
        state = AS_MEDIACENTER;
    else if (name == "AS_DESKTOP")
        state = AS_DESKTOP;
    if (state < 0)
        return;
    const ePhase before = Phase;
    MonitorAwake(time);
    AwakeState_ = state;
    if (before == ePhase::Pending && HasOpen && IsAwake(Open.State)) {
        // The monitor's first judgement after the wake or the start holds
        // for the time it rested, too.
        Open.State = state == AS_NON_USER || AfterForcedReboot ? eMachineState::AwakeForTask
                                                               : eMachineState::AwakeForUser;
    }
    Phase = ePhase::Awake;
    Update(time);
}

cStateSpan cSleepHistoryBuilder::Wanted() const
{
    cStateSpan span;
    switch (Phase) {
    case ePhase::Off:
        span.State = eMachineState::Unknown;
        return span;
    case ePhase::Asleep:
        span.State = eMachineState::Asleep;
        return span;
    case ePhase::Pending:
        span.State = PendingState;
        span.Reasons = PendingReasons;
        return span;
    case ePhase::Awake:
        break;
    }
    if (AwakeState_ == AS_NON_USER || (AfterForcedReboot && AwakeState_ != 0))
        span.State = eMachineState::AwakeForTask;
    else if (AwakeState_ == AS_MEDIACENTER || AwakeState_ == AS_DESKTOP)
        span.State = eMachineState::AwakeForUser;
    else
        span.State = eMachineState::Unknown;
    if (ConditionsKnown && span.State != eMachineState::Unknown) {
        cRecordingFacts recordings;
        recordings.Active = Recordings > 0;
        recordings.Lately = recordings.Active || (RecordingEndedAt && Now - *RecordingEndedAt <= RECORDING_RECENT_MS);
        span.Reasons = ReasonsOfConditions(AwakeState_, Conditions, recordings);
        if (NothingKeepsAwake(AwakeState_, Conditions))
            span.State = eMachineState::AwakeForNothing;
    }
    if (span.Reasons & ReasonBit(eAwakeReason::ListedProgram))
        span.Programs = Programs;
    if (span.Reasons & ReasonBit(eAwakeReason::NetworkFiles))
        span.NetworkUsers = NetworkUsers;
    if (span.Reasons & ReasonBit(eAwakeReason::Recording))
        span.Recordings = Recordings;
    return span;
}

void cSleepHistoryBuilder::Update(int64_t time)
{
    cStateSpan wanted = Wanted();
    if (HasOpen && wanted.State == Open.State && wanted.Reasons == Open.Reasons && wanted.Programs == Open.Programs &&
        wanted.NetworkUsers == Open.NetworkUsers && wanted.Recordings == Open.Recordings)
        return;
    if (HasOpen)
        CloseOpen(time);
    Open = std::move(wanted);
    Open.From = time;
    HasOpen = true;
}

void cSleepHistoryBuilder::CloseOpen(int64_t time)
{
    if (!HasOpen)
        return;
    HasOpen = false;
    Open.To = time;
    if (Open.To <= Open.From)
        return;
    if (CurrentWake >= 0 && IsAwake(Open.State)) {
        cWake& wake = History.Wakes[static_cast<size_t>(CurrentWake)];
        wake.KeptAwakeBy |= Open.Reasons;
        MergeNames(wake.Programs, Open.Programs);
        MergeNames(wake.NetworkUsers, Open.NetworkUsers);
    }
    History.Spans.push_back(std::move(Open));
}

void cSleepHistoryBuilder::SilentSince(int64_t from)
{
    if (!HasOpen)
        return;
    from = std::clamp(from, Open.From, Now);
    CloseOpen(from);
    Open = cStateSpan();
    Open.From = from;
    HasOpen = true;
}

cSleepHistory cSleepHistoryBuilder::Finish(std::optional<int64_t> now)
{
    if (!Started)
        return std::move(History);
    History.Empty = false;
    int64_t end = Now;
    if (now && *now > Now && EngineRunning && (Phase == ePhase::Awake || Phase == ePhase::Pending))
        end = *now;
    CloseOpen(end);
    History.End = end;
    return std::move(History);
}
