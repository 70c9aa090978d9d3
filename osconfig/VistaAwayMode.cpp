// Away mode on Vista and later: the allow-away-mode power setting and the
// AwayModeEnabled value; and its sibling, allow prevent sleep.
#include "osconfig/VistaConfiguration.h"

#include "osconfig/OSConfigurationTexts.h"
#include "platform/PowerSettings.h"

namespace Text = OSConfigurationText;

namespace {

constexpr const char* POWER_KEY = "System\\CurrentControlSet\\Control\\Session Manager\\Power";
constexpr const char* AWAY_MODE_ENABLED_VALUE = "AwayModeEnabled";

}  // namespace

// Away mode lives in the power scheme: without the power-setting functions
// it can be neither read nor set, and asking would fail with a box each time.
uint32_t cVistaConfiguration::GetAwayModeOptions()
{
    return PowerSettingFunctions ? AWAY_MODE_NEVER | AWAY_MODE_ALWAYS | AWAY_MODE_ON_REQUEST : AWAY_MODE_NOT_SUPPORTED;
}

uint32_t cVistaConfiguration::GetAwayMode()
{
    if (!IsAwayModeAllowed())
        return AWAY_MODE_NEVER;
    uint32_t enabled = 0;
    return ReadDword(eHive::LocalMachine, POWER_KEY, AWAY_MODE_ENABLED_VALUE, enabled) && enabled != 0
               ? AWAY_MODE_ALWAYS
               : AWAY_MODE_ON_REQUEST;
}

bool cVistaConfiguration::SetAwayMode(uint32_t option)
{
    if (option == AWAY_MODE_NEVER) {
        SetAwayModeAllowed(false);
        return true;
    }
    if (option == AWAY_MODE_ALWAYS || option == AWAY_MODE_ON_REQUEST) {
        if (!WriteDword(eHive::LocalMachine, POWER_KEY, AWAY_MODE_ENABLED_VALUE, option == AWAY_MODE_ALWAYS ? 1 : 0))
            ShowMessage(Text::INSTALL_FIX_FAILED, Text::CAPTION_ERROR);
        SetAwayModeAllowed(true);
    }
    return true;
}

bool cVistaConfiguration::IsAwayModeAllowed()
{
    uint32_t index = 0xFFFFFFFF;
    if (ReadAcIndex(POWER_SUBGROUP_SLEEP, POWER_SETTING_ALLOW_AWAY_MODE, index) != 0) {
        ShowMessage(Text::READ_AC_FAILED, Text::CAPTION_AWAY_MODE);
        return false;
    }
    return index != 0;
}

void cVistaConfiguration::SetAwayModeAllowed(bool on)
{
    SetAllowSetting(POWER_SETTING_ALLOW_AWAY_MODE, on, Text::CAPTION_AWAY_MODE);
}

void cVistaConfiguration::SetAllowPreventSleep(bool on)
{
    SetAllowSetting(POWER_SETTING_ALLOW_PREVENT_SLEEP, on, Text::CAPTION_ALLOW_PREVENT_SLEEP);
}

void cVistaConfiguration::SetAllowSetting(const cGuid& setting, bool on, const char* caption)
{
    const uint32_t index = on ? 1 : 0;
    if (WriteAcIndex(POWER_SUBGROUP_SLEEP, setting, index) != 0)
        ShowMessage(Text::WRITE_AC_FAILED, caption);
    if (WriteDcIndex(POWER_SUBGROUP_SLEEP, setting, index) != 0)
        ShowMessage(Text::WRITE_DC_FAILED, caption);
    ActivateScheme();
}
