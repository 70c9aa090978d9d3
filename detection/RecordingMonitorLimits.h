#pragma once
#include <cstdint>

// The fixed times of the awake-state evaluation, in seconds, shared by the
// monitor and the reasons that explain its conditions.

// Seconds a recording keeps an automatic wake going: after a wake, and once
// a recording has been seen.
constexpr uint32_t WAKE_RECORDING_GRACE = 360;
constexpr uint32_t RECORDING_GRACE = 30;
// A recording within this many seconds also keeps Media Center awake.
constexpr uint32_t RECENT_RECORDING_SECONDS = 30;
// An extender, Remote Desktop or network session keeps the machine awake
// this many seconds after it was last in use.
constexpr uint32_t REMOTE_SESSION_SECONDS = 300;
