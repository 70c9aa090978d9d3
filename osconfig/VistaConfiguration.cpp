// The Vista family's construction, its sleep states and how a sleep state
// is applied; the power-setting access, the USB fixes, away mode and the
// Media Center scanner have their own Vista*.cpp files.
#include "osconfig/VistaConfiguration.h"

#include "foundation/ApplicationLauncher.h"
#include "osconfig/OSConfigurationTexts.h"
#include "platform/PowerSettings.h"

namespace Text = OSConfigurationText;

namespace {

// Looked up at construction; all of them or the object works without.
constexpr const char* POWER_SETTING_FUNCTIONS[] = {
    "PowerWriteACValueIndex", "PowerWriteDCValueIndex", "PowerReadACValueIndex", "PowerReadDCValueIndex",
    "PowerReadDescription",   "PowerGetActiveScheme",   "PowerSetActiveScheme",
};

// Power-setting values.
constexpr uint32_t ACTION_SLEEP = 1;
constexpr uint32_t ACTION_HIBERNATE = 2;
constexpr uint32_t START_MENU_SLEEP = 0;
constexpr uint32_t START_MENU_HIBERNATE = 1;
constexpr uint32_t DEFAULT_SLEEP_TIMEOUT = 3600;
constexpr uint32_t NEVER = 0;
constexpr uint32_t UNATTENDED_SLEEP_TIMEOUT = 360;
constexpr uint32_t DESCRIPTION_BUFFER_SIZE = 500;

}  // namespace

cVistaConfiguration::cVistaConfiguration(cPlatform& platform) : cOSConfiguration(platform)
{
    Name = Text::NAME_VISTA;
    LoadPowerFunctions(Library.get());
    if (PowerSettingFunctions)
        ProbeDescription();
    SelectiveSuspendDisabledAtStart = IsSelectiveSuspendDisabled();
    FastResumeDisabledAtStart = IsFastResumeDisabled();
    ForceHcResetAtStart = IsForceHcResetOnResume();
}

void cVistaConfiguration::LoadPowerFunctions(cPowerLibrary* library)
{
    PowerSettingFunctions = false;
    if (library == nullptr)
        return;
    for (const char* name : POWER_SETTING_FUNCTIONS)
        if (!library->HasFunction(name)) {
            ShowMessage(Text::GET_PROC_ADDRESS_FAILED, Text::CAPTION_POWRPROF);
            return;
        }
    PowerSettingFunctions = true;
}

// Tells the user at once when the power settings cannot be read at all; the
// text itself is not used.
void cVistaConfiguration::ProbeDescription()
{
    cGuid scheme{};
    uint32_t result = Library->PowerGetActiveScheme(scheme);
    if (result == 0) {
        uint8_t buffer[DESCRIPTION_BUFFER_SIZE] = {};
        uint32_t size = sizeof(buffer);
        result = Library->PowerReadDescription(scheme, POWER_SUBGROUP_SLEEP, POWER_SETTING_HYBRID_SLEEP, buffer, size);
    }
    if (result != 0)
        ShowMessage(Text::DESCRIPTION_FAILED, Text::CAPTION_DESCRIPTION);
}

bool cVistaConfiguration::IsSleepStateSupported(uint8_t state)
{
    if (state == SLEEP_STATE_HYBRID)
        return Capabilities.FastSystemS4 != 0;
    return cOSConfiguration::IsSleepStateSupported(state);
}

// S1 is offered only where S3 is not: a machine with S3 sleeps better in it.
bool cVistaConfiguration::IsSleepStateOffered(uint8_t state)
{
    if (state == SLEEP_STATE_S1)
        return Capabilities.SystemS3 == 0 && Capabilities.SystemS1 != 0;
    if (state == SLEEP_STATE_HYBRID)
        return IsSleepStateSupported(state);
    return cOSConfiguration::IsSleepStateOffered(state);
}

std::string cVistaConfiguration::GetSleepStateShortName(uint8_t state)
{
    return state == SLEEP_STATE_HYBRID ? Text::HYBRID_SHORT : cOSConfiguration::GetSleepStateShortName(state);
}

std::string cVistaConfiguration::GetSleepStateName(uint8_t state)
{
    return state == SLEEP_STATE_HYBRID ? Text::HYBRID_LONG : cOSConfiguration::GetSleepStateName(state);
}

bool cVistaConfiguration::ApplySleepState(uint8_t state)
{
    bool hibernation = false;
    bool hybrid = false;
    uint32_t sleepAfter = DEFAULT_SLEEP_TIMEOUT;
    bool setHibernateAfter = false;
    uint32_t hibernateAfter = NEVER;
    uint32_t buttonAction = ACTION_SLEEP;
    uint32_t startMenuButton = START_MENU_SLEEP;
    if (state == SLEEP_STATE_S4) {
        hibernation = true;
        sleepAfter = NEVER;
        setHibernateAfter = true;
        hibernateAfter = DEFAULT_SLEEP_TIMEOUT;
        buttonAction = ACTION_HIBERNATE;
        startMenuButton = START_MENU_HIBERNATE;
    } else if (state == SLEEP_STATE_HYBRID) {
        hibernation = true;
        hybrid = true;
        setHibernateAfter = true;
    }

    SetHibernation(hibernation);
    SetHybridSleep(hybrid);
    uint32_t failed = SetTimeout(POWER_SETTING_SLEEP_AFTER, sleepAfter);
    if (setHibernateAfter)
        failed |= SetTimeout(POWER_SETTING_HIBERNATE_AFTER, hibernateAfter);

    struct cWrite {
        const cGuid& Subgroup;
        const cGuid& Setting;
        uint32_t Index;
    };
    const cWrite writes[] = {
        {POWER_SUBGROUP_BUTTONS, POWER_SETTING_POWER_BUTTON, buttonAction},
        {POWER_SUBGROUP_BUTTONS, POWER_SETTING_LID_CLOSE, buttonAction},
        {POWER_SUBGROUP_BUTTONS, POWER_SETTING_SLEEP_BUTTON, buttonAction},
        {POWER_SUBGROUP_BUTTONS, POWER_SETTING_START_MENU_BUTTON, startMenuButton},
        {POWER_SUBGROUP_USB, POWER_SETTING_USB_SELECTIVE_SUSPEND, 0},
        {POWER_SUBGROUP_NONE, POWER_SETTING_WAKE_PASSWORD, 0},
        {POWER_SUBGROUP_SLEEP, POWER_SETTING_UNATTENDED_SLEEP_TIMEOUT, UNATTENDED_SLEEP_TIMEOUT},
    };
    for (const cWrite& write : writes) {
        failed |= WriteAcIndex(write.Subgroup, write.Setting, write.Index);
        failed |= WriteDcIndex(write.Subgroup, write.Setting, write.Index);
    }
    failed |= ActivateScheme();
    // One box for everything that failed, after trying all of it.
    if (failed != 0)
        ShowMessage(Text::APPLY_FAILED, Text::CAPTION_APPLY_FAILED);
    return failed == 0;
}

bool cVistaConfiguration::SetHybridSleep(bool on)
{
    if (on)
        SetHibernation(true);
    const std::string value = on ? "1" : "0";
    RunPowercfg(Text::HYBRID_AC + value);
    RunPowercfg(Text::HYBRID_DC + value);
    RunPowercfg(Text::SET_ACTIVE);
    return true;
}

void cVistaConfiguration::SetStandbyTimeout(uint32_t seconds)
{
    SetTimeout(POWER_SETTING_SLEEP_AFTER, seconds);
}

void cVistaConfiguration::SetHibernateTimeout(uint32_t seconds)
{
    SetTimeout(POWER_SETTING_HIBERNATE_AFTER, seconds);
}

// An index that cannot be read counts as "never" and is replaced. Returns
// the errors of the writes, or-ed; 0 when every write made succeeded.
uint32_t cVistaConfiguration::SetTimeout(const cGuid& setting, uint32_t seconds)
{
    uint32_t failed = 0;
    uint32_t current = 0;
    if (ReadAcIndex(POWER_SUBGROUP_SLEEP, setting, current) != 0)
        current = NEVER;
    if (current == NEVER || seconds == NEVER)
        failed |= WriteAcIndex(POWER_SUBGROUP_SLEEP, setting, seconds);
    current = 0;
    if (ReadDcIndex(POWER_SUBGROUP_SLEEP, setting, current) != 0)
        current = NEVER;
    if (current == NEVER || seconds == NEVER)
        failed |= WriteDcIndex(POWER_SUBGROUP_SLEEP, setting, seconds);
    return failed;
}

bool cVistaConfiguration::IsRebootRequired()
{
    if (IsFastResumeDisabled() != FastResumeDisabledAtStart || IsForceHcResetOnResume() != ForceHcResetAtStart)
        return true;
    return cOSConfiguration::IsRebootRequired();
}
bool cVistaConfiguration::CheckAdministrator()
{
    if (!Administrator)
        ShowMessage(Text::NO_ADMINISTRATOR_VISTA, Text::CAPTION_NO_ADMINISTRATOR);
    return Administrator;
}

bool cVistaConfiguration::ConfigureAutologon()
{
    if (IsDomainMember())
        return false;
    cApplicationLauncher userAccounts(Platform, SystemDirectoryOrDefault(Platform.Processes) + Text::NETPLWIZ, 0);
    if (userAccounts.Launch(""))
        userAccounts.WaitForExit(0);
    return true;
}

// ---------------------------------------------------------------------------
// Windows 7 manages the idle threshold itself: the settings window does not
// offer it, though the operations work.

cWindows7Configuration::cWindows7Configuration(cPlatform& platform) : cVistaConfiguration(platform)
{
    Name = Text::NAME_WINDOWS7;
    IdleThresholdAdjustable = false;
}

cWindows7MCConfiguration::cWindows7MCConfiguration(cPlatform& platform) : cVistaMCEConfiguration(platform)
{
    Name = Text::NAME_WINDOWS7_MC;
    IdleThresholdAdjustable = false;
}
