#include "engine/PowerActionFlags.h"

#include "osconfig/OSConfiguration.h"
#include "platform/PowerPolicy.h"

namespace {

bool ReadPolicy(cOSConfiguration& osConfiguration, int level, cSystemPowerPolicy& policy)
{
    policy = {};
    return osConfiguration.CallPowerInformation(level, nullptr, 0, &policy, sizeof policy);
}

}  // namespace

bool cPowerActionFlags::Test(uint32_t mask)
{
    cSystemPowerPolicy policy;
    if (!ReadPolicy(OSConfiguration, POWER_INFO_POLICY_AC, policy))
        return false;
    return ((policy.PowerButton.Flags | policy.SleepButton.Flags | policy.Idle.Flags) & mask) != 0;
}

bool cPowerActionFlags::Change(uint32_t mask, bool on)
{
    bool done = true;
    for (int level : {POWER_INFO_POLICY_AC, POWER_INFO_POLICY_DC}) {
        cSystemPowerPolicy policy;
        if (!ReadPolicy(OSConfiguration, level, policy)) {
            done = false;
            continue;
        }
        for (cPowerActionPolicy* action : {&policy.PowerButton, &policy.SleepButton, &policy.Idle})
            action->Flags = on ? action->Flags | mask : action->Flags & ~mask;
        done = OSConfiguration.CallPowerInformation(level, &policy, sizeof policy, nullptr, 0) && done;
    }
    return done;
}
