#include "shell/AwakeStatusPublisher.h"

#include "configurator/StatusDisplay.h"
#include "detection/AwakeReasons.h"
#include "detection/AwakeReport.h"
#include "detection/RecordingMonitor.h"
#include "platform/Platform.h"
#include "shell/EngineReasonsBlock.h"

cAwakeStatusPublisher::cAwakeStatusPublisher(cPlatform& platform, cRecordingMonitor& monitor)
    : Platform(platform), Monitor(monitor)
{
}

void cAwakeStatusPublisher::Publish(cStatusDisplay& display, std::span<uint8_t> block, cNotifyIcon* icon)
{
    const cAwakeFacts facts = Monitor.GetAwakeFacts();
    const cAwakeReasons reasons = BuildAwakeReasons(facts);
    const cAwakeReport report = MakeAwakeReport(reasons, facts, Platform.Clock.GetLocalTime());
    display.ShowAwakeReasons(report);
    if (!block.empty())
        WriteEngineReasons(block, report);
    if (icon)
        Tooltip.Show(*icon, reasons.Main);
}
