#include "diagnostics/NightReportTexts.h"

namespace NightReportTexts {

namespace {

struct cReasonEntry {
    const char* Json;
    cReasonText Text;
};
// In the order of eAwakeReason.
constexpr cReasonEntry REASONS[AWAKE_REASON_COUNT] = {
    {"recording", {"Recording", "a recording", "Recording"}},
    {"wake-grace", {"Grace time after a wake or a recording", "the grace time after a wake or a recording", "Grace"}},
    {"media-center", {"Media Center in use", "Media Center in use", "Media Center"}},
    {"listed-program", {"Listed program running", "a listed program", "Program"}},
    {"extender", {"Media Center Extender in use", "a Media Center Extender", "Extender"}},
    {"program-request", {"A program asks Windows to stay awake", "a program's request to stay awake", "Request"}},
    {"user-input", {"Keyboard or mouse used", "keyboard or mouse use", "Input"}},
    {"remote-desktop", {"Remote Desktop session", "a Remote Desktop session", "Remote"}},
    {"network-files", {"Files open over the network", "files open over the network", "Network"}},
    {"not-fullscreen", {"Media Center is not full screen", "Media Center not being full screen", "Windowed"}},
    {"not-foreground", {"Media Center is not in front", "Media Center not being in front", "Behind"}},
    {"detection-off", {"Sleep detection switched off", "sleep detection being switched off", "Off"}},
};

struct cStateEntry {
    const char* Json;
    cStateText Text;
};
// In the order of eMachineState.
constexpr cStateEntry STATES[MACHINE_STATE_COUNT] = {
    {"unknown", {"Unknown: the log says nothing", "?"}},
    {"asleep", {"Asleep", "Asleep"}},
    {"awake-for-user", {"Awake for the user", "User"}},
    {"awake-for-task", {"Awake for a task", "Task"}},
    {"awake-for-nothing", {"Awake, nothing keeps it awake", "Nothing"}},
};

}  // namespace

const char* const DAY_NAMES[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

const char* JsonReason(eAwakeReason reason)
{
    return REASONS[static_cast<int>(reason)].Json;
}

cReasonText Reason(eAwakeReason reason)
{
    return REASONS[static_cast<int>(reason)].Text;
}

const char* JsonState(eMachineState state)
{
    return STATES[static_cast<int>(state)].Json;
}

cStateText State(eMachineState state)
{
    return STATES[static_cast<int>(state)].Text;
}

const char* JsonWakeKind(eWakeKind kind)
{
    switch (kind) {
    case eWakeKind::Automatic: return "automatic";
    case eWakeKind::User: return "user";
    case eWakeKind::Unattended: return "unattended";
    case eWakeKind::Critical: return "critical";
    case eWakeKind::Unknown: break;
    }
    return "unknown";
}

const char* WakeKind(eWakeKind kind)
{
    switch (kind) {
    case eWakeKind::Automatic: return "woke for a task";
    case eWakeKind::User: return "woken by the user";
    case eWakeKind::Unattended: return "woke unattended (nobody came)";
    case eWakeKind::Critical: return "woke after a critical power event";
    case eWakeKind::Unknown: break;
    }
    return "woke (the log does not say how)";
}

const char* JsonSleepCause(eSleepCause cause)
{
    switch (cause) {
    case eSleepCause::Program: return "slumberhold";
    case eSleepCause::ForcedReboot: return "forced-reboot";
    case eSleepCause::WindowsOrUser: break;
    }
    return "windows-or-user";
}

const char* SleepCause(eSleepCause cause)
{
    switch (cause) {
    case eSleepCause::Program: return "sent to sleep by Slumberhold";
    case eSleepCause::ForcedReboot: return "sent to sleep after a forced reboot";
    case eSleepCause::WindowsOrUser: break;
    }
    return "sent to sleep by Windows or the user";
}

}  // namespace NightReportTexts
