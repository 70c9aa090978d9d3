// The power policies of powrprof.dll that every family shares: the power
// information levels, the administrator policy, the legacy power schemes,
// the sleep call, and the two powercfg.exe switches.
#include <cstring>

#include "osconfig/OSConfiguration.h"
#include "osconfig/OSConfigurationTexts.h"
#include "platform/WinConst.h"

namespace Text = OSConfigurationText;

bool cOSConfiguration::SetSuspendState(bool hibernate, bool force, bool wakeEventsDisabled)
{
    if (!HasPowerFunction(ePowerFunction::SetSuspendState))
        return false;
    return Library->SetSuspendState(hibernate, force, wakeEventsDisabled);
}

bool cOSConfiguration::CallPowerInformation(int level, const void* input, uint32_t inputLength, void* output,
                                            uint32_t outputLength, bool showFailure)
{
    if (output != nullptr)
        std::memset(output, 0, outputLength);
    if (!HasPowerFunction(ePowerFunction::CallNtPowerInformation))
        return false;
    const uint32_t status = Library->CallNtPowerInformation(level, input, inputLength, output, outputLength);
    if (status == POWER_STATUS_SUCCESS)
        return true;
    if (showFailure)
        ShowMessage(Text::ForStatus(Text::READ_POWER_INFORMATION, status), Text::CAPTION_ERROR);
    return false;
}

bool cOSConfiguration::ReadPolicy(int level, cSystemPowerPolicy& policy)
{
    policy = {};
    return HasPowerFunction(ePowerFunction::CallNtPowerInformation) &&
           Library->CallNtPowerInformation(level, nullptr, 0, &policy, sizeof(policy)) == POWER_STATUS_SUCCESS;
}

bool cOSConfiguration::WritePolicy(int level, const cSystemPowerPolicy& policy)
{
    return HasPowerFunction(ePowerFunction::CallNtPowerInformation) &&
           Library->CallNtPowerInformation(level, &policy, sizeof(policy), nullptr, 0) == POWER_STATUS_SUCCESS;
}

bool cOSConfiguration::GetActiveScheme(uint32_t& index)
{
    return HasPowerFunction(ePowerFunction::GetActivePwrScheme) && Library->GetActivePwrScheme(index);
}

bool cOSConfiguration::SetActiveScheme(uint32_t index)
{
    return HasPowerFunction(ePowerFunction::SetActivePwrScheme) && Library->SetActivePwrScheme(index);
}

bool cOSConfiguration::WriteAdministratorPolicy(uint32_t minimum, uint32_t maximum)
{
    if (!HasPowerFunction(ePowerFunction::CallNtPowerInformation))
        return false;
    cAdministratorPowerPolicy policy{};
    uint32_t status =
        Library->CallNtPowerInformation(POWER_INFO_ADMINISTRATOR_POLICY, nullptr, 0, &policy, sizeof(policy));
    if (status != POWER_STATUS_SUCCESS) {
        ShowMessage(Text::ForStatus(Text::READ_POWER_POLICY, status), Text::CAPTION_ERROR);
        return false;
    }
    policy.MinSleep = minimum;
    policy.MaxSleep = maximum;
    status = Library->CallNtPowerInformation(POWER_INFO_ADMINISTRATOR_POLICY, &policy, sizeof(policy), nullptr, 0);
    if (status != POWER_STATUS_SUCCESS) {
        ShowMessage(Text::ForStatus(Text::WRITE_POWER_POLICY, status), Text::CAPTION_ERROR);
        return false;
    }
    return true;
}

bool cOSConfiguration::SetHibernation(bool on)
{
    RunPowercfg(on ? Text::HIBERNATE_ON : Text::HIBERNATE_OFF);
    return true;
}

bool cOSConfiguration::SetResumePassword(bool on)
{
    RunPowercfg(on ? Text::RESUME_PASSWORD_ON : Text::RESUME_PASSWORD_OFF);
    return true;
}

int32_t cOSConfiguration::WriteSchemeSleepState(uint8_t state)
{
    uint32_t index = 0;
    if (!HasPowerFunction(ePowerFunction::ReadPwrScheme) || !HasPowerFunction(ePowerFunction::WritePwrScheme) ||
        !GetActiveScheme(index))
        return -1;
    auto showLastError = [this](const char* caption) {
        const uint32_t error = Platform.Errors.GetLastError();
        std::string text;
        if (!Platform.Errors.FormatMessage(error, text))
            text = Text::ERROR_CODE + std::to_string(error);
        ShowMessage(text, caption, MB_ICONINFORMATION);
    };
    cPowerSchemePolicy policy{};
    // A scheme that could not be read is not written back: that would
    // overwrite it with zeros.
    if (!Library->ReadPwrScheme(index, policy)) {
        showLastError(Text::CAPTION_READ_SCHEME);
        return static_cast<int32_t>(index);
    }
    policy.User.MaxSleepAc = state;
    policy.User.MaxSleepDc = state;
    policy.Machine.MinSleepAc = state;
    policy.Machine.MinSleepDc = state;
    policy.Machine.ReducedLatencySleepAc = state;
    policy.Machine.ReducedLatencySleepDc = state;
    if (!Library->WritePwrScheme(index, policy))
        showLastError(Text::CAPTION_WRITE_SCHEME);
    return static_cast<int32_t>(index);
}
