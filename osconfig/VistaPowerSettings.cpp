// The power settings of the active scheme, as the Vista family reads and
// writes them, and the settings that are plain numbers: the unattended
// sleep timeout and the idle threshold.
#include "osconfig/VistaConfiguration.h"

#include "platform/PowerSettings.h"

namespace {

constexpr uint32_t ERROR_PROC_NOT_FOUND_CODE = 127;

constexpr uint32_t TIMEOUT_MAXIMUM = 0xFFFFFFFF;
constexpr int32_t TIMEOUT_MAXIMUM_CODE = -2;
constexpr uint32_t IDLE_THRESHOLD_MAX = 100;
constexpr uint32_t IDLE_THRESHOLD_MIN = 0;
constexpr uint32_t IDLE_THRESHOLD_DEFAULT = 80;

}  // namespace

// A scheme that cannot be fetched fails the call with the fetch's error:
// nothing is read or written with a scheme Windows did not hand out.
template <typename tCall>
uint32_t cVistaConfiguration::WithActiveScheme(tCall call)
{
    if (!PowerSettingFunctions)
        return ERROR_PROC_NOT_FOUND_CODE;
    cGuid scheme{};
    const uint32_t result = Library->PowerGetActiveScheme(scheme);
    return result != 0 ? result : call(scheme);
}

uint32_t cVistaConfiguration::ReadAcIndex(const cGuid& subgroup, const cGuid& setting, uint32_t& index)
{
    return WithActiveScheme(
        [&](const cGuid& scheme) { return Library->PowerReadACValueIndex(scheme, subgroup, setting, index); });
}

uint32_t cVistaConfiguration::ReadDcIndex(const cGuid& subgroup, const cGuid& setting, uint32_t& index)
{
    return WithActiveScheme(
        [&](const cGuid& scheme) { return Library->PowerReadDCValueIndex(scheme, subgroup, setting, index); });
}

uint32_t cVistaConfiguration::WriteAcIndex(const cGuid& subgroup, const cGuid& setting, uint32_t index)
{
    return WithActiveScheme(
        [&](const cGuid& scheme) { return Library->PowerWriteACValueIndex(scheme, subgroup, setting, index); });
}

uint32_t cVistaConfiguration::WriteDcIndex(const cGuid& subgroup, const cGuid& setting, uint32_t index)
{
    return WithActiveScheme(
        [&](const cGuid& scheme) { return Library->PowerWriteDCValueIndex(scheme, subgroup, setting, index); });
}

uint32_t cVistaConfiguration::ActivateScheme()
{
    return WithActiveScheme([&](const cGuid& scheme) { return Library->PowerSetActiveScheme(scheme); });
}

void cVistaConfiguration::WriteBothAndActivate(const cGuid& subgroup, const cGuid& setting, uint32_t index)
{
    WriteAcIndex(subgroup, setting, index);
    WriteDcIndex(subgroup, setting, index);
    ActivateScheme();
}

// A value that cannot be read counts as 0, "never" for the timeouts.
uint32_t cVistaConfiguration::ReadAcOrZero(const cGuid& subgroup, const cGuid& setting)
{
    uint32_t index = 0;
    return ReadAcIndex(subgroup, setting, index) == 0 ? index : 0;
}

bool cVistaConfiguration::HasUnattendedSleepTimeout()
{
    return true;
}

int32_t cVistaConfiguration::GetUnattendedSleepTimeout()
{
    const uint32_t seconds = ReadAcOrZero(POWER_SUBGROUP_SLEEP, POWER_SETTING_UNATTENDED_SLEEP_TIMEOUT);
    return seconds == TIMEOUT_MAXIMUM ? TIMEOUT_MAXIMUM_CODE : static_cast<int32_t>(seconds);
}

void cVistaConfiguration::SetUnattendedSleepTimeout(int32_t seconds)
{
    const uint32_t index = seconds == TIMEOUT_MAXIMUM_CODE ? TIMEOUT_MAXIMUM : static_cast<uint32_t>(seconds);
    WriteBothAndActivate(POWER_SUBGROUP_SLEEP, POWER_SETTING_UNATTENDED_SLEEP_TIMEOUT, index);
}

bool cVistaConfiguration::ReloadActivePowerScheme()
{
    ActivateScheme();
    return true;
}

void cVistaConfiguration::IncreaseIdleThreshold()
{
    const uint32_t threshold = ReadAcOrZero(POWER_SUBGROUP_SLEEP, POWER_SETTING_IDLE_THRESHOLD);
    WriteBothAndActivate(POWER_SUBGROUP_SLEEP, POWER_SETTING_IDLE_THRESHOLD, threshold + 1);
}

void cVistaConfiguration::DecreaseIdleThreshold()
{
    const uint32_t threshold = ReadAcOrZero(POWER_SUBGROUP_SLEEP, POWER_SETTING_IDLE_THRESHOLD);
    WriteBothAndActivate(POWER_SUBGROUP_SLEEP, POWER_SETTING_IDLE_THRESHOLD, threshold - 1);
}

bool cVistaConfiguration::IsIdleThresholdMax()
{
    return ReadAcOrZero(POWER_SUBGROUP_SLEEP, POWER_SETTING_IDLE_THRESHOLD) == IDLE_THRESHOLD_MAX;
}

bool cVistaConfiguration::IsIdleThresholdMin()
{
    return ReadAcOrZero(POWER_SUBGROUP_SLEEP, POWER_SETTING_IDLE_THRESHOLD) == IDLE_THRESHOLD_MIN;
}

void cVistaConfiguration::ResetIdleThreshold()
{
    WriteBothAndActivate(POWER_SUBGROUP_SLEEP, POWER_SETTING_IDLE_THRESHOLD, IDLE_THRESHOLD_DEFAULT);
}
