#include "engine/McePowerManager.h"

#include <cstdio>
#include <limits>

#include "diagnostics/SystemSummary.h"
#include "foundation/MessageLogger.h"
#include "foundation/Settings.h"
#include "foundation/Ticks.h"
#include "foundation/WindowsVersion.h"
#include "osconfig/OSConfiguration.h"
#include "osconfig/FpManager.h"
#include "platform/WinConst.h"
#include "engine/FrontEnds.h"
#include "engine/PowerActionFlags.h"
#include "targets/Blanker.h"
#include "targets/MediaCenterContract.h"

namespace {

// Execution-state flag, as SetThreadExecutionState takes it.
constexpr uint32_t ES_AWAYMODE_REQUIRED = 0x00000040;

constexpr uint32_t WM_SYSCOMMAND = 0x0112;
constexpr uintptr_t SC_MONITORPOWER = 0xF170;
constexpr intptr_t MONITOR_OFF = 2;
constexpr intptr_t MONITOR_ON = -1;
// Each window may take this long; a hung one is skipped at once.
constexpr uint32_t MONITOR_SEND_TIMEOUT_MS = 1000;

// Wait after a forced reboot before standby when AutoRebootDelay is 0.
constexpr int32_t XP_POST_REBOOT_STANDBY_DELAY = 30000;

// A user wake more than this many times in a row: this machine does not
// report automatic wakes.
constexpr int32_t MAX_SUCCESSIVE_USER_WAKES = 20;


std::string Hex(const char* format, uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

uint32_t Milliseconds(int32_t setting)
{
    return setting > 0 ? static_cast<uint32_t>(setting) : 0;
}

}  // namespace

cSuspendEngineConfiguration::cSuspendEngineConfiguration(cRegistry& registry)
    : RestartAtAutomaticResume(registry, "RestartAtAutomaticResume", HIVE_LOCAL_MACHINE, false),
      StandbyProfileVersion(registry, "StandbyProfileVersion", HIVE_LOCAL_MACHINE, 0)
{
}

// ---------------------------------------------------------------------------
// Construction

cMcePowerManager::cMcePowerManager(cPlatform& platform, cWindowsVersion& version,
                                   cSystemInformation& systemInformation, cCPU& cpu,
                                   cOSConfiguration& osConfiguration, bool /*logFlag*/, cMessageLogger& logger,
                                   cTrayBalloon& tray)
    : cSuspendEngineConfiguration(platform.Registry), Settings(platform.Registry), Platform(platform),
      Version(version), SystemInformation(systemInformation), CPU(cpu), OSConfiguration(osConfiguration),
      Logger(logger),
      Ehome(platform, logger, version),
      MediaPortal(platform, logger, version),
      Blanker(std::make_unique<cBlanker>(platform, static_cast<uint8_t>(Settings.BlankScreen.Get()), version)),
      Actions(std::make_unique<cEventActions>(platform, Settings, *Blanker, logger, tray)),
      FrontEnds(std::make_unique<cFrontEnds>(platform, Settings, *Actions, *Blanker, logger, Ehome, MediaPortal)),
      Reboots(std::make_unique<cRebootScheduler>(platform, Settings, *Actions, static_cast<cRebootHost&>(*this), logger,
                                                 XP_POST_REBOOT_STANDBY_DELAY)),
      ExecutionStates(platform.PowerRequests)
{
    Settings.RebootMode.SetDisabledValue(RM_NEVER_REBOOT);
    FpManager = std::make_unique<cFpManager>(Platform, Logger);
    Settings.MigrateLegacyPrograms(Platform.Registry);
    ResetUserActivityBaseline();
    Platform.Power.SetPriorityClass(Settings.RunAtHighPriority ? PRIORITY_CLASS_ABOVE_NORMAL
                                                               : PRIORITY_CLASS_NORMAL);
    SystemInformation.ReadLastGuideDownload(LastGuideDownload);
    FrontEnds->TakeOverMediaCenterLogonStart();
    Settings.ReplaceDelayDefaults(Version.IsVistaOrLater());
    // From here on every new log file begins with the system summary, also
    // the one that the Vista engine's own construction may begin. The hook
    // never outlives the engine, whose objects the summary reads.
    Logger.SetNewFileHook([this](const char* path) { WriteSystemSummary(path); });
}

// The blanker, the front-panel handler and the targets go with their members.
cMcePowerManager::~cMcePowerManager()
{
    Logger.SetNewFileHook({});
}

// ---------------------------------------------------------------------------
// Classification of the wake

bool cMcePowerManager::IsAutomaticResume()
{
    return Platform.Power.IsSystemResumeAutomatic() != 0;
}

uint32_t cMcePowerManager::GetLastUserInputTick()
{
    uint32_t lastInput = 0;
    if (!Platform.Power.GetLastInputTick(lastInput))
        return BaselineResetTick;  // nothing known: no input since the reset
    const uint32_t now = Platform.Clock.GetTickCount();
    return SecondsSince(now, BaselineResetTick) < SecondsSince(now, lastInput) ? BaselineResetTick : lastInput;
}

void cMcePowerManager::ResetUserActivityBaseline()
{
    BaselineResetTick = Platform.Clock.GetTickCount();
    ActivityBaseline = GetLastUserInputTick();
    InputAfterBaselineLogged = false;
}

bool cMcePowerManager::IsUnattended()
{
    return GetLastUserInputTick() == ActivityBaseline || AwayMode;
}

cWakeKind cMcePowerManager::GetWakeKind()
{
    cWakeKind wake;
    wake.TreatUnattendedAsAutomatic = Settings.TreatUnattendedAsAutomatic;
    wake.Hibernation = Settings.SleepState == SLEEP_STATE_HIBERNATION;
    wake.SystemAutomatic = Platform.Power.IsSystemResumeAutomatic();
    wake.Unattended = IsUnattended();
    wake.AwayMode = AwayMode;
    return wake;
}

// ---------------------------------------------------------------------------
// Power broadcasts

void cMcePowerManager::OnBatteryLow()
{
    Logger.WriteLine("PBT_APMBATTERYLOW");
}

void cMcePowerManager::OnOemEvent(uint32_t eventCode)
{
    Logger.WriteLine("PBT_APMOEMEVENT (" + Hex("%08X", eventCode) + ")");
}

void cMcePowerManager::OnPowerStatusChange() {}

uint32_t cMcePowerManager::OnQuerySuspend(uint32_t flags)
{
    Logger.WriteLine("PBT_APMQUERYSUSPEND (" + Hex("%X", flags) + ")");
    Ehome.SetQuerySuspendFlags(flags);
    return HandleSuspendQuery(false);
}

uint32_t cMcePowerManager::HandleSuspendQuery(bool fromSuspendSystem)
{
    CheckGuideDownload();
    Logger.WriteLine(IsAutomaticResume() ? "HandleSuspendQuery (Query suspend from automatic task)"
                                         : "HandleSuspendQuery (Query suspend from user interaction)");
    // Where automatic wakes cannot be told apart, every query may be the end
    // of one: the forced reboot takes the place of the sleep.
    if ((IsNonUserResume() || !Settings.AutoTasksEnabled) && CheckForcedReboot())
        return BROADCAST_QUERY_DENY;
    if (!DenyQuery || fromSuspendSystem)
        return 1;
    Logger.WriteLine("returning BROADCAST_QUERY_DENY (debug setting)", false);
    return BROADCAST_QUERY_DENY;
}

void cMcePowerManager::OnQuerySuspendFailed()
{
    Logger.WriteLine("PBT_APMQUERYSUSPENDFAILED (Standby cancelled)");
}

void cMcePowerManager::OnSuspend()
{
    const uint32_t start = Platform.Clock.GetTickCount();
    CheckGuideDownload();
    Logger.StoreTaskList("PBT_APMSUSPEND");

    const bool automatic = IsAutomaticResume();
    Logger.WriteLine(automatic ? "PBT_APMSUSPEND (Suspend from automatic-resume)"
                               : "PBT_APMSUSPEND (Suspend from user interaction)");
    if (automatic)
        Actions->Run(eEventProgram::AutoSuspendEarly);
    else
        Actions->Run(eEventProgram::UserSuspendEarly);

    if (!automatic || RestartAtAutomaticResume) {
        if (Settings.DebugEngine & DEBUG_ENGINE_PRIORITY) {
            Logger.WriteLine("Boost SLH priority");
            Platform.Power.SetPriorityClass(PRIORITY_CLASS_ABOVE_NORMAL);
        }
        if (FrontEnds->AnyToStop())
            Actions->Blank();
        CloseTargets();
        if (Settings.RestartEhrecvrAtSuspend)
            Actions->RestartReceiverService();
        if (Settings.RestartEhschedAtSuspend)
            Actions->RestartSchedulerService();
    }

    if (automatic)
        Actions->Run(eEventProgram::AutoSuspend);
    else
        Actions->Run(eEventProgram::UserSuspend);

    AutomaticResumeSeen = false;
    UserResumeSeen = false;
    FrontEnds->ForgetStartOfThisWake();
    ResumeWording = false;

    // Windows sleeps once this handler returns: give the front-ends time to
    // close.
    const int32_t standbyDelay = Settings.eHomeCloseDelay;
    if (standbyDelay > 0) {
        Logger.WriteLine("Delaying suspend for " + std::to_string(standbyDelay) + " milliseconds.");
        Platform.Clock.Sleep(Milliseconds(standbyDelay));
    }

    if (FrontEnds->AnyToStartAtResume())
        Actions->Blank();
    Reboots->ClearPostRebootStandbyPending();
    Logger.WriteLine("PBT_APMSUSPEND done (" + std::to_string(Platform.Clock.GetTickCount() - start) + "ms)");

    if (Settings.DebugEngine & DEBUG_ENGINE_TIMING) {
        // Logs every 200 ms until two readings lie a second or more apart:
        // the machine slept in between.
        uint32_t now = Platform.Clock.GetTickCount();
        uint32_t previous = now;
        while (now - previous < 1000) {
            previous = now;
            now = Platform.Clock.GetTickCount();
            if (now - previous < 1000) {
                Logger.WriteLine("Timing PBT_APMSUSPEND (" + std::to_string(now - LastPowerBroadcastTick) + "ms)");
                Platform.Clock.Sleep(200);
            }
        }
    }
    if (Settings.DebugEngine & DEBUG_ENGINE_PRIORITY) {
        Logger.WriteLine("End SLH priority boost");
        Platform.Power.SetPriorityClass(PRIORITY_CLASS_NORMAL);
    }
    Logger.WriteLine("...", false);
}

void cMcePowerManager::OnResumeAutomatic()
{
    const uint32_t start = Platform.Clock.GetTickCount();
    if (UserResumeSeen)
        ResumeWording = true;

    const bool automatic = IsAutomaticResume();
    std::string line = automatic ? "PBT_APMRESUMEAUTOMATIC (Resume for automatic task"
                                 : "PBT_APMRESUMEAUTOMATIC (Resume for user interaction";
    // Windows 7 sends this event before the user's resume as well; until the
    // user has shown up, the wording is not sure.
    if (!ResumeWording && Windows7)
        line += "???";
    Logger.WriteLine(line + ")");
    if (automatic) {
        Settings.AutoTasksEnabled = true;
        Settings.SuccesiveNonAutoTasks = 0;
    } else {
        // Read from the user's registry, where anything may stand: the
        // count stops at its largest value instead of overflowing.
        const int32_t stored = Settings.SuccesiveNonAutoTasks;
        const int32_t userWakes = stored == std::numeric_limits<int32_t>::max() ? stored : stored + 1;
        Settings.SuccesiveNonAutoTasks = userWakes;
        if (userWakes > MAX_SUCCESSIVE_USER_WAKES)
            Settings.AutoTasksEnabled = false;
    }

    // A front-end that should have closed at the suspend is still there.
    FrontEnds->WarnStillRunning();
    CheckGuideDownload();
    Logger.StoreTaskList("PBT_APMRESUMEAUTOMATIC");
    if (automatic)
        Actions->Run(eEventProgram::AutoResume);
    else
        Actions->Run(eEventProgram::UserResume);

    AutomaticResumeSeen = true;
    Ehome.SetSuspendInitiated(false);
    if (automatic && RestartAtAutomaticResume)
        FrontEnds->StartAfterWake();
    // After hibernation the user interface comes back at once.
    if (automatic && Settings.SleepState == SLEEP_STATE_HIBERNATION)
        RestoreTargets();
    if (UserResumeSeen) {
        Logger.WriteLine("Reversed resume order", false);
        const int32_t delay = Settings.ReversedResumeDelay;
        Platform.Clock.Sleep(Milliseconds(delay));
        RestoreTargets();
    }
    ResetUserActivityBaseline();
    if (AwayMode) {
        AwayMode = false;
        Logger.WriteLine("Away mode flag reset");
    }
    Logger.WriteLine("PBT_APMRESUMEAUTOMATIC done (" + std::to_string(Platform.Clock.GetTickCount() - start) +
                     "ms)");
}

void cMcePowerManager::OnResumeCritical()
{
    Logger.WriteLine("PBT_APMRESUMECRITICAL");
    Ehome.SetSuspendInitiated(false);
    ResetUserActivityBaseline();
}

void cMcePowerManager::OnResumeSuspend()
{
    const uint32_t start = Platform.Clock.GetTickCount();
    Logger.WriteLine("PBT_APMRESUMESUSPEND (Start user interaction)");
    Logger.StoreTaskList("PBT_APMRESUMESUSPEND");
    UserResumeSeen = true;
    ResumeWording = true;
    // In the reversed order the automatic resume restores them, later.
    if (AutomaticResumeSeen)
        RestoreTargets();
    CheckGuideDownload();
    ResetUserActivityBaseline();
    Logger.WriteLine("PBT_APMRESUMESUSPEND done (" + std::to_string(Platform.Clock.GetTickCount() - start) + "ms)");
}

void cMcePowerManager::OnAway()
{
    Logger.WriteLine("PBT_APMAWAY");
    Actions->Run(eEventProgram::Away);
}

void cMcePowerManager::OnAwayResume()
{
    Logger.WriteLine("PBT_APMAWAYRESUME");
    Actions->Run(eEventProgram::AwayResume);
}

void cMcePowerManager::OnPowerSettingChange(const cPowerBroadcastSetting* setting)
{
    if (setting == nullptr) {
        Logger.WriteLine("PBT_POWERSETTINGCHANGE: 0");
        return;
    }
    // Both settings report a 32-bit value; the first byte carries it.
    const bool hasValue = setting->DataLength >= sizeof(uint32_t);
    const unsigned value = hasValue ? setting->Data[0] : 0;
    if (SameGuid(setting->PowerSetting, GUID_IDLE_BACKGROUND_TASK)) {
        Logger.WriteLine("PBT_POWERSETTINGCHANGE - IDLE_BACKGROUND_TASK");
    } else if (hasValue && SameGuid(setting->PowerSetting, GUID_SYSTEM_AWAYMODE)) {
        AwayMode = value != 0;
        Logger.WriteLine("PBT_POWERSETTINGCHANGE - SYSTEM_AWAYMODE: " + std::to_string(value));
        if (AwayMode)
            OnAway();
        else
            OnAwayResume();
    } else if (hasValue && SameGuid(setting->PowerSetting, GUID_MONITOR_POWER_ON)) {
        MonitorOn = value != 0;
        Logger.WriteLine("PBT_POWERSETTINGCHANGE - MONITOR_POWER_ON: " + std::to_string(value));
        if (MonitorOn)
            Actions->Run(eEventProgram::DisplayOn);
        else
            Actions->Run(eEventProgram::DisplayOff);
    } else {
        Logger.WriteLine("PBT_POWERSETTINGCHANGE: " + std::to_string(setting->DataLength));
    }
}

void cMcePowerManager::OnUnknownPowerEvent()
{
    Logger.WriteLine("Unknown Power Event");
}

// ---------------------------------------------------------------------------
// Front-ends around the sleep

void cMcePowerManager::RestoreTargets()
{
    Logger.WriteLine("Resuming userinterface");
    if (Settings.WakeMonitor) {
        Logger.WriteLine("Waking monitor/TV");
        // Off first: some displays only react to a change. A plain send would
        // wait for good on any hung window; blocked, no broadcast re-enters here.
        uintptr_t ignored = 0;
        for (intptr_t power : {MONITOR_OFF, MONITOR_ON})
            Platform.Windowing.SendMessageTimeout(BROADCAST_WINDOW, WM_SYSCOMMAND, SC_MONITORPOWER, power,
                                                  SMTO_ABORTIFHUNG | SMTO_BLOCK, MONITOR_SEND_TIMEOUT_MS, ignored);
    }
    Actions->Run(eEventProgram::UserInterfaceResume);
    Logger.WriteLine("RestoreTargets()");
    if (!FrontEnds->StartAfterWake()) {
        Logger.WriteLine("RestoreTargets() == false");
        Actions->UnBlank(true);
    }
    FrontPanelResume();
    Logger.WriteLine(Ehome.IsRunning() ? "Ehome.IsRunning() == true" : "Ehome.IsRunning() == false");
}

void cMcePowerManager::CloseTargets()
{
    FrontEnds->Close(Reboots->IsPostRebootStandbyPending());
}

void cMcePowerManager::StartFrontEndsAtLogon()
{
    FrontEnds->StartAtLogon();
}

// ---------------------------------------------------------------------------
// Guide downloads, the system summary and the status around a forced reboot

bool cMcePowerManager::CheckGuideDownload()
{
    tFileTimeBytes current;
    SystemInformation.ReadLastGuideDownload(current);
    bool downloaded = false;
    if (current != LastGuideDownload && LastGuideDownload != tFileTimeBytes{}) {
        Logger.WriteLine("Guide succesfully downloaded at " + SystemInformation.FormatFileTime(current, true), false);
        downloaded = true;
    }
    LastGuideDownload = current;
    return downloaded;
}

void cMcePowerManager::WriteSystemSummary(const char* /*logFilePath*/)
{
    cSystemSummary(Platform, Logger, SystemInformation, OSConfiguration, CPU, Ehome, MediaPortal, *FpManager)
        .Write(GetRebootMode());
}

void cMcePowerManager::StatusSave()
{
    FrontEnds->SaveStatus();
}

void cMcePowerManager::StatusRestore()
{
    FrontEnds->RestoreStatus();
}

void cMcePowerManager::StatusClear()
{
    FrontEnds->ClearStatus();
}

// ---------------------------------------------------------------------------
// Configurator operations

void cMcePowerManager::SetSleepState(int32_t state)
{
    // Hibernation hides automatic wakes: start learning again.
    Settings.AutoTasksEnabled = state != SLEEP_STATE_HIBERNATION;
    Settings.SuccesiveNonAutoTasks = 0;
    Settings.SleepState = state;
}

void cMcePowerManager::SetRebootMode(int32_t mode)
{
    Reboots->SetRebootMode(mode);
}

int32_t cMcePowerManager::GetRebootMode()
{
    return Settings.RebootMode;
}

bool cMcePowerManager::IsRebootModeAvailable()
{
    return Settings.RebootMode.IsEnabled();
}

bool cMcePowerManager::GetLogMode()
{
    return Logger.IsLogging();
}

void cMcePowerManager::SetLogMode(bool on)
{
    // The logger reads LogMode at every line; each switch leaves its mark.
    cPersistentBool logMode(Platform.Registry, "LogMode", HIVE_LOCAL_MACHINE);
    if (!on)
        Logger.WriteLine("Logging disabled.");
    logMode.Set(on);
    if (on)
        Logger.WriteLine("Logging enabled.");
}

bool cMcePowerManager::GetStoreTaskLists()
{
    return cPersistentBool(Platform.Registry, "StoreTaskLists", HIVE_LOCAL_MACHINE).Get();
}

void cMcePowerManager::SetStoreTaskLists(bool on)
{
    cPersistentBool(Platform.Registry, "StoreTaskLists", HIVE_LOCAL_MACHINE).Set(on);
}

bool cMcePowerManager::TestPowerActionFlags(uint32_t mask)
{
    return cPowerActionFlags(OSConfiguration).Test(mask);
}

bool cMcePowerManager::ChangePowerActionFlags(uint32_t mask, bool on)
{
    return cPowerActionFlags(OSConfiguration).Change(mask, on);
}

// ---------------------------------------------------------------------------
// Putting the machine to sleep

int32_t cMcePowerManager::RequestSuspend(bool /*fromAutomatic*/)
{
    // Through the virtual slot: on Vista and later the initiator's thread
    // makes the call.
    return SuspendSystem(Settings.SleepState != SLEEP_STATE_HIBERNATION, false);
}

int32_t cMcePowerManager::SuspendSystem(bool standby, bool forced)
{
    // A holder that needs away mode (a recording in the background) keeps
    // the machine up while Windows is in away mode.
    if (IsInAwayMode() && (GetCombinedExecutionState() & ES_AWAYMODE_REQUIRED) != 0) {
        Logger.WriteLine("Not suspending because the system is in Away mode and SLH requires Away mode");
        return -1;
    }
    Ehome.SetSuspendInitiated(true);
    const std::string state = standby ? "Standby" : "Hibernation";
    Logger.WriteLine("Entering " + state + (forced ? " (forced)" : ""));
    if (forced) {
        Logger.WriteLine("HandleSuspendQuery");
        // Asked from here, only a forced reboot that has just started denies.
        if (HandleSuspendQuery(true) == BROADCAST_QUERY_DENY)
            return 0;
    }

    const int32_t method = Settings.SuspendMethod;
    const bool useSystemPowerState = method == 0 || method == 1;
    Logger.WriteLine(useSystemPowerState ? "SetSystemPowerState()" : "SetSuspendState()");
    // Returns after the wake, or at once when the call failed.
    const int32_t result = OSConfiguration.Suspend(standby, forced, useSystemPowerState);

    if (Reboots->IsForcedRebootStarted()) {
        Logger.WriteLine("Entering " + state + " cancelled because of forced reboot");
        return result;
    }
    if (result < 0) {
        Logger.WriteError("Entering " + state + " failed: " + std::to_string(result), true);
        return result;
    }
    Logger.WriteLine(standby ? "Entering Standby succesfull" : "Entering Hibernation successfull");
    return result;
}

// ---------------------------------------------------------------------------
// Front panel

void cMcePowerManager::FrontPanelResume()
{
    FpManager->OnResume();
}
