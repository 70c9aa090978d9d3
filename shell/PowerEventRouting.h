#pragma once
#include <cstdint>

class cPowerManager;

// Hands a power broadcast (the event code of WM_POWERBROADCAST and its
// lParam) to the engine slot of that event. The answer for the window
// procedure: the engine's for a suspend query, 1 for every other event.
intptr_t RoutePowerEvent(cPowerManager& engine, uintptr_t event, intptr_t lParam);
