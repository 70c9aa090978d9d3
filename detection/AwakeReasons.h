#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "detection/AwakeFacts.h"

// Why the machine is awake, in words: one reason for each condition that
// holds and counts in the present awake state, most telling first, and what
// happens next. Built from the facts of one evaluation only when asked for,
// so the evaluation pays nothing for it.

enum class eAwakeReason {
    Recording,
    MediaCenterBusy,
    Program,
    NetworkFiles,
    RemoteDesktop,
    Extender,
    ProgramRequest,
    UserInput,
    NotFullScreen,
    NotForeground,
    ChecksPaused,
    RecordingMonitorOff,
    MediaCenterIdleOff,
    InputIdleOff,
};

struct cAwakeReason {
    eAwakeReason Kind = eAwakeReason::Recording;
    uint32_t Bits = 0;  // the conditions behind it (0: checks paused)
    std::string What;
    std::string Detail;
    uint32_t SinceTick = 0;
};

// Where the machine is heading if nothing changes.
enum class eAwakeOutlook {
    Held,          // something that does not end by itself keeps it awake
    Timers,        // only conditions that run out by themselves hold
    GoingToSleep,  // an idle period is reached
    NotManaged,    // no idle period in this state (desktop, not yet evaluated)
    Paused,        // detection suspended
};

struct cAwakeReasons {
    std::vector<cAwakeReason> Reasons;
    eAwakeOutlook Outlook = eAwakeOutlook::Held;
    // Seconds until an idle period is reached, with Outlook Timers.
    uint32_t SleepsInSeconds = 0;
    // The main reason or the next step, one line.
    std::string Main;
    // What will let the machine sleep.
    std::string SleepWhen;
};

// The idle-period masks of the awake state, ORed: the conditions that keep
// the machine awake in it (0 where the monitor never asks for sleep).
uint32_t RelevantConditions(int awakeState);

cAwakeReasons BuildAwakeReasons(const cAwakeFacts& facts);
