#pragma once
#include <cstdint>

class cOSConfiguration;

// The flags of the power-button, sleep-button and idle actions in the
// system power policies, which the configurator's debug page switches
// (POWER_ACTION_OVERRIDE_APPS, POWER_ACTION_DISABLE_WAKES).
class cPowerActionFlags {
public:
    // The OS configuration reads and writes the policies and shows failures;
    // it must outlive this object.
    explicit cPowerActionFlags(cOSConfiguration& osConfiguration) : OSConfiguration(osConfiguration) {}

    // Whether any bit of mask is set in one of the three actions of the AC policy.
    bool Test(uint32_t mask);
    // Sets (on) or clears the bits in the three actions of the AC and the DC
    // policy; false when a policy could not be read or written.
    bool Change(uint32_t mask, bool on);

private:
    cOSConfiguration& OSConfiguration;
};
