// The registry values every family reads and writes: DWORD helpers, the
// fixes installed as values, and the balloon tips of the taskbar.
#include <cstring>

#include "osconfig/OSConfiguration.h"
#include "osconfig/OSConfigurationTexts.h"

namespace Text = OSConfigurationText;

namespace {

constexpr const char* BALLOON_TIPS_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
constexpr const char* BALLOON_TIPS_VALUE = "EnableBalloonTips";

}  // namespace

bool cOSConfiguration::ReadDword(eHive hive, const std::string& key, const std::string& name, uint32_t& data)
{
    cRegistryValue value;
    if (Platform.Registry.ReadValue(hive, key, name, value) != REGRESULT_SUCCESS || value.Type != REGTYPE_DWORD ||
        value.Data.size() != sizeof(data))
        return false;
    std::memcpy(&data, value.Data.data(), sizeof(data));
    return true;
}

bool cOSConfiguration::ValueExists(eHive hive, const std::string& key, const std::string& name)
{
    cRegistryValue value;
    return Platform.Registry.ReadValue(hive, key, name, value) == REGRESULT_SUCCESS;
}

bool cOSConfiguration::WriteDword(eHive hive, const std::string& key, const std::string& name, uint32_t data)
{
    cRegistryValue value;
    value.Type = REGTYPE_DWORD;
    value.Data.resize(sizeof(data));
    std::memcpy(value.Data.data(), &data, sizeof(data));
    return Platform.Registry.WriteValue(hive, key, name, value) == REGRESULT_SUCCESS;
}

void cOSConfiguration::SetRegistryFix(const std::string& key, const std::string& name, bool install, uint32_t value,
                                      const char* removalFailedText)
{
    if (install) {
        if (!WriteDword(eHive::LocalMachine, key, name, value))
            ShowMessage(Text::INSTALL_FIX_FAILED, Text::CAPTION_ERROR);
        return;
    }
    if (ValueExists(eHive::LocalMachine, key, name) &&
        Platform.Registry.DeleteValue(eHive::LocalMachine, key, name) != REGRESULT_SUCCESS)
        ShowMessage(removalFailedText, Text::CAPTION_ERROR);
}

bool cOSConfiguration::IsBalloonTipsEnabled()
{
    uint32_t enabled = 1;
    if (!ReadDword(eHive::CurrentUser, BALLOON_TIPS_KEY, BALLOON_TIPS_VALUE, enabled))
        return true;
    return enabled != 0;
}

void cOSConfiguration::SetBalloonTips(bool on)
{
    if (!WriteDword(eHive::CurrentUser, BALLOON_TIPS_KEY, BALLOON_TIPS_VALUE, on ? 1 : 0))
        ShowMessage(Text::INSTALL_FIX_FAILED, Text::CAPTION_ERROR);
}
