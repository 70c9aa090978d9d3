#include "osconfig/OSConfiguration.h"

#include "foundation/ApplicationLauncher.h"
#include "osconfig/OSConfigurationTexts.h"
#include "platform/WinConst.h"

namespace Text = OSConfigurationText;

namespace {

struct cSleepStateName {
    uint8_t State;
    const char* Short;
    const char* Long;
};
// Hybrid sleep is named by the families that offer it.
constexpr cSleepStateName SLEEP_STATE_NAMES[] = {
    {SLEEP_STATE_UNSPECIFIED, "", "Unspecified"},
    {SLEEP_STATE_S1, "S1", "S1 - Standby"},
    {SLEEP_STATE_S2, "S2", "S2 - Standby"},
    {SLEEP_STATE_S3, "S3", "S3 - Standby"},
    {SLEEP_STATE_S4, "S4", "S4 - Hibernate"},
};

// Looked up in this order; the order of cOSConfiguration::ePowerFunction.
constexpr const char* POWER_FUNCTION_NAMES[] = {
    "SetSuspendState", "CallNtPowerInformation", "GetActivePwrScheme",
    "SetActivePwrScheme", "ReadPwrScheme", "WritePwrScheme",
};

constexpr uint16_t HIDDEN_SHELL_COMMAND = ALF_COMMAND_SHELL | ALF_HIDDEN;
constexpr int32_t POWERCFG_TIMEOUT = 30000;

// NETSETUP_JOIN_STATUS of a machine joined to a domain.
constexpr uint32_t JOINED_TO_DOMAIN = 3;

}  // namespace

cOSConfiguration::cOSConfiguration(cPlatform& platform) : Platform(platform), Name(Text::NAME_BASE)
{
    Library = Platform.PowerPolicy.LoadPowerLibrary();
    if (!Library) {
        ShowMessage(Text::CANNOT_LOAD_DLL, Text::CAPTION_POWRPROF);
        return;
    }
    bool all = true;
    for (int index = 0; index < POWER_FUNCTION_COUNT; ++index) {
        Functions[index] = Library->HasFunction(POWER_FUNCTION_NAMES[index]);
        all = all && Functions[index];
    }
    if (!all) {
        ShowMessage(Text::GET_PROC_ADDRESS_FAILED, Text::CAPTION_POWRPROF);
        return;
    }

    const uint32_t status =
        Library->CallNtPowerInformation(POWER_INFO_CAPABILITIES, nullptr, 0, &Capabilities, sizeof(Capabilities));
    if (status != POWER_STATUS_SUCCESS) {
        ShowMessage(Text::ForStatus(Text::READ_CAPABILITIES, status), Text::CAPTION_ERROR);
        // No sleep state counts as supported then.
        Capabilities = {};
        return;
    }
    // The base class's check: a family's own override is not reachable
    // from here, and none is meant to differ.
    Administrator = IsAdministrator();
    SelectiveSuspendDisabledAtStart = false;
    BalloonTipsAtStart = IsBalloonTipsEnabled();
}

cOSConfiguration::~cOSConfiguration() = default;

int cOSConfiguration::ShowMessage(const std::string& text, const std::string& caption, uint32_t style)
{
    return Platform.Dialogs.MessageBox(text, caption, MB_OK | style);
}

bool cOSConfiguration::HasPowerFunction(ePowerFunction function) const
{
    return Library && Functions[static_cast<int>(function)];
}

bool cOSConfiguration::IsSleepStateSupported(uint8_t state)
{
    switch (state) {
    case SLEEP_STATE_S1:
        return Capabilities.SystemS1 != 0;
    case SLEEP_STATE_S2:
        return Capabilities.SystemS2 != 0;
    case SLEEP_STATE_S3:
        return Capabilities.SystemS3 != 0;
    case SLEEP_STATE_S4:
        return Capabilities.SystemS4 != 0;
    default:
        return false;
    }
}

bool cOSConfiguration::IsSleepStateOffered(uint8_t state)
{
    return IsSleepStateSupported(state);
}

std::string cOSConfiguration::GetSleepStateShortName(uint8_t state)
{
    for (const auto& name : SLEEP_STATE_NAMES)
        if (name.State == state)
            return name.Short;
    return Text::UNKNOWN_STATE;
}

std::string cOSConfiguration::GetSleepStateName(uint8_t state)
{
    for (const auto& name : SLEEP_STATE_NAMES)
        if (name.State == state)
            return name.Long;
    return Text::UNKNOWN_STATE;
}

// A power record's state above 255 names no sleep state; cutting it to a
// byte would name the wrong one.
std::string cOSConfiguration::GetPowerStateName(uint32_t powerState)
{
    return powerState <= 0xFF ? GetSleepStateName(static_cast<uint8_t>(powerState)) : Text::UNKNOWN_STATE;
}

std::string cOSConfiguration::GetPowerStateShortName(uint32_t powerState)
{
    return powerState <= 0xFF ? GetSleepStateShortName(static_cast<uint8_t>(powerState)) : Text::UNKNOWN_STATE;
}

bool cOSConfiguration::IsRebootRequired()
{
    return IsBalloonTipsEnabled() != BalloonTipsAtStart;
}

bool cOSConfiguration::HasUnattendedSleepTimeout()
{
    return false;
}

int32_t cOSConfiguration::GetUnattendedSleepTimeout()
{
    return 0;
}

void cOSConfiguration::SetUnattendedSleepTimeout(int32_t) {}

bool cOSConfiguration::CheckAdministrator()
{
    if (!Administrator)
        ShowMessage(Text::NO_ADMINISTRATOR, Text::CAPTION_NO_ADMINISTRATOR);
    return Administrator;
}

bool cOSConfiguration::IsAdministrator()
{
    cGroupAccessCheck check;
    check.SubAuthorities[0] = 32;   // SECURITY_BUILTIN_DOMAIN_RID
    check.SubAuthorities[1] = 544;  // DOMAIN_ALIAS_RID_ADMINS
    check.AceAccessMask = 3;        // read | write of the mapping below
    check.DesiredAccess = 1;
    check.Mapping = {1, 2, 0, 3};
    const cAccessCheckResult result = Platform.Security.CheckGroupAccess(check);
    return result.FailedStep == eAccessCheckStep::None && result.Granted;
}

void cOSConfiguration::IncreaseIdleThreshold() {}

void cOSConfiguration::DecreaseIdleThreshold() {}

bool cOSConfiguration::IsIdleThresholdMax()
{
    return false;
}

bool cOSConfiguration::IsIdleThresholdMin()
{
    return false;
}

void cOSConfiguration::ResetIdleThreshold() {}

int cOSConfiguration::Suspend(bool suspend, bool force, bool useSystemPowerState)
{
    std::unique_ptr<cPrivilegeToken> token = Platform.Security.OpenPrivilegeToken();
    if (!token)
        return -1;
    if (token->SetPrivilege(Text::SHUTDOWN_PRIVILEGE, true) != 0)
        return -2;
    const bool slept = useSystemPowerState ? Platform.Security.SetSystemPowerState(suspend, force)
                                           : SetSuspendState(!suspend, force, false);
    // Released whatever the call did: a refused sleep must not leave the
    // privilege enabled for everything else this process does. The caller
    // reports the sleep call's error, which the release would overwrite.
    const uint32_t sleepError = Platform.Errors.GetLastError();
    token->SetPrivilege(Text::SHUTDOWN_PRIVILEGE, false);
    Platform.Errors.SetLastError(sleepError);
    return slept ? 0 : -3;
}

// Automatic logon into a domain account is not set up with the Windows
// tools the families open.
bool cOSConfiguration::IsDomainMember()
{
    uint32_t joinStatus = 0;
    return Platform.Security.GetJoinStatus(joinStatus) && joinStatus == JOINED_TO_DOMAIN;
}

// powercfg's exit code tells nothing useful on every Windows version, so it
// is not looked at; the wait only keeps the next step from overtaking it.
void cOSConfiguration::RunPowercfg(const std::string& parameters)
{
    cApplicationLauncher powercfg(Platform, Text::POWERCFG, HIDDEN_SHELL_COMMAND);
    if (powercfg.Launch(parameters))
        powercfg.WaitForExit(POWERCFG_TIMEOUT);
}
