// The Vista family's USB fixes: selective suspend in the power scheme, fast
// resume and the host controllers' reset in the registry.
#include "osconfig/VistaConfiguration.h"

#include "platform/PowerSettings.h"

namespace {

constexpr const char* HIDUSB_KEY = "SYSTEM\\CurrentControlSet\\Services\\HidUsb";
constexpr const char* FAST_RESUME_VALUE = "FastResumeDisable";
// The USB host controller class; its instances are the subkeys "0000" ...
constexpr const char* HOST_CONTROLLER_CLASS_KEY =
    "SYSTEM\\CurrentControlSet\\Control\\Class\\{36FC9E60-C465-11CF-8056-444553540000}";
constexpr const char* CONTROLLER_VALUE = "Controller";
constexpr const char* HC_RESET_VALUE = "ForceHCResetOnResume";
// 3, not 0, switches the reset off: the driver reads 0 as "not set".
constexpr uint32_t HC_RESET_ON = 1;
constexpr uint32_t HC_RESET_OFF = 3;
constexpr uint32_t PERSONALITY_POWER_SAVER = 1;

}  // namespace

// Unreadable counts as disabled: the safe answer for a machine that must
// wake by USB.
bool cVistaConfiguration::IsSelectiveSuspendDisabled()
{
    uint32_t index = 0;
    return ReadAcIndex(POWER_SUBGROUP_USB, POWER_SETTING_USB_SELECTIVE_SUSPEND, index) != 0 || index != 1;
}

void cVistaConfiguration::SetSelectiveSuspendDisabled(bool disabled)
{
    WriteBothAndActivate(POWER_SUBGROUP_USB, POWER_SETTING_USB_SELECTIVE_SUSPEND, disabled ? 0 : 1);
}

void cVistaConfiguration::RestoreSelectiveSuspendDefault()
{
    const uint32_t personality = ReadAcOrZero(POWER_SUBGROUP_NONE, POWER_SETTING_PERSONALITY);
    WriteBothAndActivate(POWER_SUBGROUP_USB, POWER_SETTING_USB_SELECTIVE_SUSPEND,
                         personality == PERSONALITY_POWER_SAVER ? 0 : 1);
}

bool cVistaConfiguration::IsFastResumeDisabled()
{
    return ValueExists(eHive::LocalMachine, HIDUSB_KEY, FAST_RESUME_VALUE);
}

// Failures are not shown: the settings page reads the value back.
void cVistaConfiguration::SetFastResumeDisabled(bool disabled)
{
    if (disabled)
        WriteDword(eHive::LocalMachine, HIDUSB_KEY, FAST_RESUME_VALUE, 1);
    else if (IsFastResumeDisabled())
        Platform.Registry.DeleteValue(eHive::LocalMachine, HIDUSB_KEY, FAST_RESUME_VALUE);
}

bool cVistaConfiguration::IsForceHcResetOnResume()
{
    std::vector<std::string> instances;
    if (Platform.Registry.EnumSubkeys(eHive::LocalMachine, HOST_CONTROLLER_CLASS_KEY, instances) != REGRESULT_SUCCESS)
        return false;
    for (const std::string& instance : instances) {
        if (!instance.starts_with("0"))
            continue;
        const std::string key = std::string(HOST_CONTROLLER_CLASS_KEY) + "\\" + instance;
        uint32_t reset = 0;
        if (ValueExists(eHive::LocalMachine, key, CONTROLLER_VALUE) &&
            ReadDword(eHive::LocalMachine, key, HC_RESET_VALUE, reset) && reset == HC_RESET_ON)
            return true;
    }
    return false;
}

// Only controller instances that exist are written; a refused write skips
// that instance.
void cVistaConfiguration::SetForceHcResetOnResume(bool on)
{
    std::vector<std::string> instances;
    if (Platform.Registry.EnumSubkeys(eHive::LocalMachine, HOST_CONTROLLER_CLASS_KEY, instances) != REGRESULT_SUCCESS)
        return;
    for (const std::string& instance : instances) {
        if (!instance.starts_with("0"))
            continue;
        const std::string key = std::string(HOST_CONTROLLER_CLASS_KEY) + "\\" + instance;
        if (ValueExists(eHive::LocalMachine, key, CONTROLLER_VALUE))
            WriteDword(eHive::LocalMachine, key, HC_RESET_VALUE, on ? HC_RESET_ON : HC_RESET_OFF);
    }
}
