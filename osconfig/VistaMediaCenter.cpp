// The Media Center editions of Vista and Windows 7: the background scanner.
#include "osconfig/OSConfigurationTexts.h"
#include "osconfig/VistaConfiguration.h"
#include "targets/MediaCenterContract.h"

namespace Text = OSConfigurationText;

namespace {

constexpr int BACKGROUND_SCAN_NOT_SET = 99;

}  // namespace

cVistaMCEConfiguration::cVistaMCEConfiguration(cPlatform& platform) : cVistaConfiguration(platform)
{
    Name = Text::NAME_VISTA_MC;
}

bool cVistaMCEConfiguration::HasBackgroundScanner()
{
    return Platform.Registry.KeyExists(eHive::LocalMachine, MC_BACKGROUND_SCANNER_KEY);
}

bool cVistaMCEConfiguration::GetLastBackgroundScan(uint64_t& fileTime)
{
    uint32_t low = 0;
    uint32_t high = 0;
    if (!ReadDword(eHive::LocalMachine, MC_BACKGROUND_SCANNER_KEY, MC_LAST_SCAN_LOW_VALUE, low) ||
        !ReadDword(eHive::LocalMachine, MC_BACKGROUND_SCANNER_KEY, MC_LAST_SCAN_HIGH_VALUE, high))
        return false;
    fileTime = (static_cast<uint64_t>(high) << 32) | low;
    return true;
}

int cVistaMCEConfiguration::GetBackgroundScanEnabled()
{
    uint32_t value = 0;
    if (!ReadDword(eHive::LocalMachine, MC_BACKGROUND_SCANNER_KEY, MC_PERIODIC_SCAN_ENABLED_VALUE, value))
        return BACKGROUND_SCAN_NOT_SET;
    return static_cast<int>(value);
}

// Removing the value lets the scanner's own default apply; without the
// scanner's key nothing is created.
void cVistaMCEConfiguration::SetBackgroundScanEnabled(uint8_t value)
{
    if (value == BACKGROUND_SCAN_NOT_SET) {
        if (HasBackgroundScanner())
            Platform.Registry.DeleteValue(eHive::LocalMachine, MC_BACKGROUND_SCANNER_KEY,
                                          MC_PERIODIC_SCAN_ENABLED_VALUE);
        return;
    }
    WriteDword(eHive::LocalMachine, MC_BACKGROUND_SCANNER_KEY, MC_PERIODIC_SCAN_ENABLED_VALUE, value);
}
