#pragma once
#include "configurator/ConfiguratorPage.h"

struct cAwakeReport;

// Why the machine is awake at this moment: every reason with its detail and
// since when, what will let it sleep, and the last wake. The first page, on
// every Windows version and in every role; the heartbeat fills it once a
// second, from this process's engine or from the status block of another.
// Its "Sleep history" button opens the night report of the log.
class cStatusPage final : public cConfiguratorPage {
public:
    explicit cStatusPage(cConfiguratorModel& model);

    void Build() override {}
    void Refresh() override {}

    // The controls that changed are reported to the view.
    void Show(const cAwakeReport& report);

private:
    // The last report came from a running engine: its log is still being
    // written, and the sleep history lasts until now.
    bool EngineRunning = false;
};

constexpr const char* STATUS_PAGE_NAME = "TabSheetStatus";
