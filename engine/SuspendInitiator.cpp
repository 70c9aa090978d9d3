#include "engine/SuspendInitiator.h"

#include "engine/VistaSuspendEngine.h"
#include "foundation/MessageLogger.h"
#include "foundation/WindowsVersion.h"
#include "osconfig/OSConfiguration.h"

namespace {

constexpr const char* THREAD_NAME = "SLH Suspend Initiator";
// Time for the main thread to return to its message loop before the sleep
// call makes Windows broadcast the suspend.
constexpr uint32_t SUSPEND_DELAY_MS = 100;

}  // namespace

cSuspendInitiator::cSuspendInitiator(cPlatform& platform, cVistaSuspendEngine& engine,
                                     cOSConfiguration& osConfiguration, cWindowsVersion& version,
                                     cMessageLogger& logger)
    : Platform(platform), Engine(engine), OSConfiguration(osConfiguration), Logger(logger),
      UseLegacyCall_(!version.IsVistaOrLater()), Stop(Platform.Threads.CreateThreadEvent())
{
    Logger.WriteLine(UseLegacyCall_ ? "cSuspendInitiator - UseLegacyCall_ == true"
                                    : "cSuspendInitiator - UseLegacyCall_ == false");
}

cSuspendInitiator::~cSuspendInitiator()
{
    if (!Thread)
        return;
    Terminated = true;
    Stop->Signal();
    Thread->Join();
}

void cSuspendInitiator::SuspendSystem(bool standby)
{
    Standby = standby;
    Logger.WriteLine("cSuspendInitiator - SuspendSystem()");
    // The end of a wake without the user is where a due forced reboot takes
    // the place of the sleep.
    if ((Engine.IsNonUserResume() || Engine.IsUnattended()) && Engine.CheckForcedReboot())
        return;
    StartRound();
}

void cSuspendInitiator::StartRound()
{
    // A round under way takes the new state if it is still waiting, and
    // makes no second call for it otherwise. Without the event no round
    // could be cut short at the end, so none starts.
    if (UnderWay || !Stop)
        return;
    // The last round has returned from its body or is about to.
    if (Thread)
        Thread->Join();
    UnderWay = true;
    Thread = Platform.Threads.StartThread(THREAD_NAME, [this] { Run(); });
    if (!Thread)
        UnderWay = false;
}

void cSuspendInitiator::Run()
{
    Stop->Wait(SUSPEND_DELAY_MS);
    // Returns after the wake. A failure is not reported: the log shows the
    // request without a suspend after it.
    if (!Terminated)
        OSConfiguration.Suspend(Standby, false, UseLegacyCall_);
    UnderWay = false;
}
