#pragma once
#include <cstdint>
#include <span>

#include "shell/TrayTooltip.h"

struct cPlatform;
class cNotifyIcon;
class cRecordingMonitor;
class cStatusDisplay;

// Once a second, after the evaluation, where the engine runs: turns what the
// recording monitor found into the reasons the machine is awake and hands
// them to the Status page, to the status block for a configurator in
// another process, and to the tray icon's tooltip. The reasons are made
// here, outside the evaluation. Main thread only.
class cAwakeStatusPublisher {
public:
    // The monitor must outlive the publisher.
    cAwakeStatusPublisher(cPlatform& platform, cRecordingMonitor& monitor);

    // block: the status block's view, empty without the engine role; icon:
    // the tray icon, null without it.
    void Publish(cStatusDisplay& display, std::span<uint8_t> block, cNotifyIcon* icon);

    const cTrayTooltip& GetTooltip() const { return Tooltip; }

private:
    cPlatform& Platform;
    cRecordingMonitor& Monitor;
    cTrayTooltip Tooltip;
};
