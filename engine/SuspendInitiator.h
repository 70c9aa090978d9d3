#pragma once
#include <atomic>
#include <memory>

#include "platform/Platform.h"

class cMessageLogger;
class cOSConfiguration;
class cVistaSuspendEngine;
class cWindowsVersion;

// Makes the sleep call on Vista and later on a thread of its own, so that
// the main thread is back in its message loop when Windows broadcasts the
// suspend of the sleep the call starts, and handles it there.
//
// Owned by cVistaSuspendEngine. SuspendSystem runs on the main thread; the
// thread shares with it only the standby flag (written before the thread is
// started, read after its 100 ms wait), the OS configuration and the platform.
// The thread exists only from a request to the return of its sleep call: a
// waiting thread holds about a megabyte under Wine.
class cSuspendInitiator {
public:
    // All references must outlive the initiator.
    cSuspendInitiator(cPlatform& platform, cVistaSuspendEngine& engine, cOSConfiguration& osConfiguration,
                      cWindowsVersion& version, cMessageLogger& logger);
    // Cancels a sleep whose wait is under way; a sleep call under way is
    // waited for.
    ~cSuspendInitiator();
    cSuspendInitiator(const cSuspendInitiator&) = delete;
    cSuspendInitiator& operator=(const cSuspendInitiator&) = delete;

    // Has the thread put the machine into standby (true) or hibernation
    // 100 ms from now, unless a forced reboot due at the end of a non-user
    // wake takes the sleep's place. While the thread is already under way
    // only the state changes: a change during its wait counts for the
    // coming call, one during the call for the next request.
    void SuspendSystem(bool standby);

    // SetSystemPowerState (before Vista) instead of SetSuspendState.
    bool UsesLegacyCall() const { return UseLegacyCall_; }

private:
    // Starts a round unless one is under way.
    void StartRound();
    // The thread's body: one round.
    void Run();

    cPlatform& Platform;
    cVistaSuspendEngine& Engine;
    cOSConfiguration& OSConfiguration;
    cMessageLogger& Logger;
    bool UseLegacyCall_;
    std::atomic<bool> Standby{true};
    std::atomic<bool> Terminated{false};
    // Set by the main thread as it starts a round, cleared by the thread as
    // the round's last step.
    std::atomic<bool> UnderWay{false};
    // Cuts the wait short when the initiator is destroyed.
    std::unique_ptr<cThreadEvent> Stop;
    std::unique_ptr<cThread> Thread;
};
