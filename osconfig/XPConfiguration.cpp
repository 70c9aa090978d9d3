// Windows XP, XP Media Center Edition and Server 2003: the legacy power
// policies of powrprof.dll and the USB and away-mode fixes in the registry.
#include <algorithm>

#include "foundation/ApplicationLauncher.h"
#include "osconfig/OSConfiguration.h"
#include "osconfig/OSConfigurationTexts.h"

namespace Text = OSConfigurationText;

namespace {

constexpr const char* USB_KEY = "SYSTEM\\CurrentControlSet\\Services\\usb";
constexpr const char* AWAY_MODE_KEY = "SYSTEM\\CurrentControlSet\\Services\\ARSVC\\Parameters";
constexpr const char* USBBIOSX_VALUE = "USBBIOSx";
constexpr const char* USBBIOSHACKS_VALUE = "USBBIOSHACKS";
constexpr const char* SELECTIVE_SUSPEND_VALUE = "DisableSelectiveSuspend";
constexpr const char* FORCE_ENUMERATION_VALUE = "DisableForceEnumeration";
constexpr const char* AWAY_MODE_VALUE = "Disable";

constexpr int32_t USER_ACCOUNTS_PROCESS_TIMEOUT = 10000;

// The idle sensitivity of the XP policies, in percent.
constexpr int IDLE_SENSITIVITY_STEP = 3;
constexpr int IDLE_SENSITIVITY_MAX = 90;
constexpr int IDLE_SENSITIVITY_MIN = 1;
constexpr int IDLE_SENSITIVITY_DEFAULT = 50;

// The idle timeout a sleep state needs when the policy had none.
constexpr uint32_t DEFAULT_IDLE_TIMEOUT = 3600;

}  // namespace

cXPConfiguration::cXPConfiguration(cPlatform& platform) : cOSConfiguration(platform)
{
    Name = Text::NAME_XP;
    LoadPowerFunctions(Library.get());
    UsbBiosXAtStart = IsUsbBiosXInstalled();
    UsbBiosHacksAtStart = IsUsbBiosHacksInstalled();
    SelectiveSuspendDisabledAtStart = IsSelectiveSuspendDisabled();
    ForceEnumerationDisabledAtStart = IsForceEnumerationDisabled();
    AwayModeAtStart = GetAwayMode();
}

void cXPConfiguration::LoadPowerFunctions(cPowerLibrary*) {}

// Every step is tried; the answer is whether all of them took effect. The
// powercfg runs do not count: their exit codes tell nothing reliable.
bool cXPConfiguration::ApplySleepState(uint8_t state)
{
    uint32_t sleepState = SLEEP_STATE_S3;
    ePowerAction action = ePowerAction::Sleep;
    bool hibernation = false;
    bool applied = true;
    switch (state) {
    case SLEEP_STATE_S1:
    case SLEEP_STATE_S2:
        sleepState = state;
        break;
    case SLEEP_STATE_S4:
        sleepState = SLEEP_STATE_S4;
        action = ePowerAction::Hibernate;
        hibernation = true;
        break;
    default:
        // The USB fix that many XP machines need to resume from S3.
        SetUsbBiosX(true);
        applied = IsUsbBiosXInstalled();
        break;
    }

    applied = WriteAdministratorPolicy(sleepState, sleepState) && applied;
    SetHibernation(hibernation);
    SetSelectiveSuspendDisabled(true);
    applied = IsSelectiveSuspendDisabled() && applied;
    SetResumePassword(false);

    constexpr uint32_t QUERY_AND_UI = POWER_ACTION_FLAG_QUERY_ALLOWED | POWER_ACTION_FLAG_UI_ALLOWED;
    for (int level : {POWER_INFO_POLICY_AC, POWER_INFO_POLICY_DC}) {
        cSystemPowerPolicy policy;
        // A policy that could not be read is not written back: that would
        // overwrite it with zeros.
        if (!CallPowerInformation(level, nullptr, 0, &policy, sizeof(policy))) {
            applied = false;
            continue;
        }
        policy.MinSleep = sleepState;
        policy.MaxSleep = sleepState;
        policy.ReducedLatencySleep = sleepState;
        // A power button set to do nothing stays so: the user wants it that way.
        if (policy.PowerButton.Action != ePowerAction::None)
            policy.PowerButton = {action, QUERY_AND_UI, 0};
        policy.SleepButton = {action, QUERY_AND_UI, 0};
        policy.Idle = {action, level == POWER_INFO_POLICY_AC ? POWER_ACTION_FLAG_QUERY_ALLOWED : 0u, 0};
        if (policy.IdleTimeout == 0)
            policy.IdleTimeout = DEFAULT_IDLE_TIMEOUT;
        policy.WinLogonFlags = 0;  // no password prompt at resume
        policy.VideoTimeout = 0;   // the display is never switched off
        applied = CallPowerInformation(level, &policy, sizeof(policy), nullptr, 0) && applied;
    }
    return applied;
}

bool cXPConfiguration::IsRebootRequired()
{
    if (IsUsbBiosXInstalled() != UsbBiosXAtStart || GetAwayMode() != AwayModeAtStart ||
        IsUsbBiosHacksInstalled() != UsbBiosHacksAtStart ||
        IsSelectiveSuspendDisabled() != SelectiveSuspendDisabledAtStart ||
        IsForceEnumerationDisabled() != ForceEnumerationDisabledAtStart)
        return true;
    return cOSConfiguration::IsRebootRequired();
}

bool cXPConfiguration::IsUsbBiosXInstalled()
{
    return ValueExists(eHive::LocalMachine, USB_KEY, USBBIOSX_VALUE);
}

void cXPConfiguration::SetUsbBiosX(bool install)
{
    SetRegistryFix(USB_KEY, USBBIOSX_VALUE, install, 0, Text::REMOVE_FIX_FAILED);
}

bool cXPConfiguration::IsUsbBiosHacksInstalled()
{
    return ValueExists(eHive::LocalMachine, USB_KEY, USBBIOSHACKS_VALUE);
}

void cXPConfiguration::SetUsbBiosHacks(bool install)
{
    SetRegistryFix(USB_KEY, USBBIOSHACKS_VALUE, install, 0, Text::REMOVE_USBBIOSHACKS_FAILED);
}

bool cXPConfiguration::IsSelectiveSuspendDisabled()
{
    uint32_t value = 0;
    return ReadDword(eHive::LocalMachine, USB_KEY, SELECTIVE_SUSPEND_VALUE, value) && value != 0;
}

void cXPConfiguration::SetSelectiveSuspendDisabled(bool disabled)
{
    SetRegistryFix(USB_KEY, SELECTIVE_SUSPEND_VALUE, disabled, 1, Text::REMOVE_SELECTIVE_SUSPEND_FAILED);
}

bool cXPConfiguration::IsForceEnumerationDisabled()
{
    uint32_t value = 0;
    return ReadDword(eHive::LocalMachine, USB_KEY, FORCE_ENUMERATION_VALUE, value) && value != 0;
}

void cXPConfiguration::SetForceEnumerationDisabled(bool disabled)
{
    SetRegistryFix(USB_KEY, FORCE_ENUMERATION_VALUE, disabled, 1, Text::REMOVE_FORCE_ENUMERATION_FAILED);
}

// Away mode on XP exists only with the Media Center away-mode service.
uint32_t cXPConfiguration::GetAwayModeOptions()
{
    return Platform.Registry.KeyExists(eHive::LocalMachine, AWAY_MODE_KEY) ? AWAY_MODE_NEVER | AWAY_MODE_ALWAYS
                                                                          : AWAY_MODE_NOT_SUPPORTED;
}

uint32_t cXPConfiguration::GetAwayMode()
{
    if (GetAwayModeOptions() == AWAY_MODE_NOT_SUPPORTED)
        return AWAY_MODE_NOT_SUPPORTED;
    uint32_t disable = 1;
    return ReadDword(eHive::LocalMachine, AWAY_MODE_KEY, AWAY_MODE_VALUE, disable) && disable == 0 ? AWAY_MODE_ALWAYS
                                                                                            : AWAY_MODE_NEVER;
}

// Without the service's key there is nothing to set: writing the value would
// create the key and make away mode look supported.
bool cXPConfiguration::SetAwayMode(uint32_t option)
{
    if (GetAwayModeOptions() == AWAY_MODE_NOT_SUPPORTED)
        return false;
    if (!WriteDword(eHive::LocalMachine, AWAY_MODE_KEY, AWAY_MODE_VALUE, option == AWAY_MODE_NEVER ? 1 : 0)) {
        ShowMessage(Text::INSTALL_FIX_FAILED, Text::CAPTION_ERROR);
        return false;
    }
    ReloadActivePowerScheme();
    return true;
}

bool cXPConfiguration::ReloadActivePowerScheme()
{
    if (!HasPowerFunction(ePowerFunction::GetActivePwrScheme) ||
        !HasPowerFunction(ePowerFunction::SetActivePwrScheme))
        return false;
    uint32_t index = 0;
    if (!GetActiveScheme(index)) {
        ShowMessage(Text::NO_ACTIVE_SCHEME, Text::CAPTION_ERROR);
        return false;
    }
    if (!SetActiveScheme(index)) {
        ShowMessage(Text::RELOAD_SCHEME_FAILED, Text::CAPTION_ERROR);
        return false;
    }
    return true;
}

int cXPConfiguration::ReadIdleSensitivity()
{
    cSystemPowerPolicy policy;
    return ReadPolicy(POWER_INFO_POLICY_AC, policy) ? policy.IdleSensitivity : -1;
}

void cXPConfiguration::WriteIdleSensitivity(int value)
{
    for (int level : {POWER_INFO_POLICY_AC, POWER_INFO_POLICY_DC}) {
        cSystemPowerPolicy policy;
        if (!ReadPolicy(level, policy))
            continue;
        policy.IdleSensitivity = static_cast<uint8_t>(value);
        WritePolicy(level, policy);
    }
}

void cXPConfiguration::IncreaseIdleThreshold()
{
    const int current = ReadIdleSensitivity();
    if (current >= 0)
        WriteIdleSensitivity(std::min(current + IDLE_SENSITIVITY_STEP, IDLE_SENSITIVITY_MAX));
}

void cXPConfiguration::DecreaseIdleThreshold()
{
    const int current = ReadIdleSensitivity();
    if (current >= 0)
        WriteIdleSensitivity(std::max(current - IDLE_SENSITIVITY_STEP, IDLE_SENSITIVITY_MIN));
}

bool cXPConfiguration::IsIdleThresholdMax()
{
    return ReadIdleSensitivity() == IDLE_SENSITIVITY_MAX;
}

bool cXPConfiguration::IsIdleThresholdMin()
{
    return ReadIdleSensitivity() == IDLE_SENSITIVITY_MIN;
}

void cXPConfiguration::ResetIdleThreshold()
{
    WriteIdleSensitivity(IDLE_SENSITIVITY_DEFAULT);
}

bool cXPConfiguration::ConfigureAutologon()
{
    if (IsDomainMember())
        return false;
    cApplicationLauncher userAccounts(Platform, SystemDirectoryOrDefault(Platform.Processes) + Text::USER_ACCOUNTS_SHELL,
                                      0);
    if (userAccounts.Launch(Text::USER_ACCOUNTS_PARAMETERS)) {
        userAccounts.WaitForExit(0);
        userAccounts.WaitForProcess(USER_ACCOUNTS_PROCESS_TIMEOUT);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The XP variants differ only in their names.

cXPMCEConfiguration::cXPMCEConfiguration(cPlatform& platform) : cXPConfiguration(platform)
{
    Name = Text::NAME_XP_MCE;
}

cServer2003Configuration::cServer2003Configuration(cPlatform& platform) : cXPConfiguration(platform)
{
    Name = Text::NAME_SERVER2003;
}
