#include "shell/PowerEventRouting.h"

#include "engine/PowerEvents.h"
#include "engine/PowerManager.h"

intptr_t RoutePowerEvent(cPowerManager& engine, uintptr_t event, intptr_t lParam)
{
    switch (event) {
    case PBT_APMQUERYSUSPEND:
        return static_cast<intptr_t>(engine.OnQuerySuspend(static_cast<uint32_t>(lParam)));
    case PBT_APMQUERYSUSPENDFAILED:
        engine.OnQuerySuspendFailed();
        break;
    case PBT_APMSUSPEND:
        engine.OnSuspend();
        break;
    case PBT_APMRESUMECRITICAL:
        engine.OnResumeCritical();
        break;
    case PBT_APMRESUMESUSPEND:
        engine.OnResumeSuspend();
        break;
    case PBT_APMBATTERYLOW:
        engine.OnBatteryLow();
        break;
    case PBT_APMPOWERSTATUSCHANGE:
        engine.OnPowerStatusChange();
        break;
    case PBT_APMOEMEVENT:
        engine.OnOemEvent(static_cast<uint32_t>(lParam));
        break;
    case PBT_APMRESUMEAUTOMATIC:
        engine.OnResumeAutomatic();
        break;
    case PBT_APMAWAY:
        engine.OnAway();
        break;
    case PBT_APMAWAYRESUME:
        engine.OnAwayResume();
        break;
    case PBT_POWERSETTINGCHANGE:
        engine.OnPowerSettingChange(reinterpret_cast<const cPowerBroadcastSetting*>(lParam));
        break;
    default:
        engine.OnUnknownPowerEvent();
        break;
    }
    return 1;
}
