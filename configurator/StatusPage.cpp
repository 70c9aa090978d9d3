#include "configurator/StatusPage.h"

#include "configurator/ConfiguratorModel.h"
#include "configurator/SleepHistoryReport.h"
#include "configurator/StatusDisplay.h"
#include "detection/AwakeReasonTexts.h"
#include "detection/AwakeReport.h"

namespace {

constexpr const char* REASONS = "ListViewReasons";
constexpr const char* MAIN = "StaticTextStatusMain";
constexpr const char* SLEEP_WHEN = "StaticTextSleepWhen";
constexpr const char* LAST_WAKE = "StaticTextLastWake";
constexpr const char* SLEEP_HISTORY = "ButtonSleepHistory";
// The list's "Detail" and "Since" columns; "Reason" takes the rest.
constexpr int DETAIL_COLUMN_WIDTH = 190;
constexpr int SINCE_COLUMN_WIDTH = 100;

}  // namespace

cStatusPage::cStatusPage(cConfiguratorModel& model)
    : cConfiguratorPage(model, STATUS_PAGE_NAME, "Status", PAGE_ORDER_STATUS)
{
    AddLabel("LabelStatusMain", "Now:");
    Add(eControlKind::StaticText, MAIN, StatusText::NOT_YET_SEEN).Buddy = "LabelStatusMain";
    cControl& list = Add(eControlKind::ListView, REASONS);
    list.Columns = {"Reason", "Detail", "Since"};
    list.ColumnWidths = {0, DETAIL_COLUMN_WIDTH, SINCE_COLUMN_WIDTH};
    AddLabel("LabelSleepWhen", "What lets it sleep:");
    Add(eControlKind::StaticText, SLEEP_WHEN, StatusText::NOT_YET_SEEN).Buddy = "LabelSleepWhen";
    AddLabel("LabelLastWake", "Last wake:");
    Add(eControlKind::StaticText, LAST_WAKE, StatusText::NOT_YET_SEEN).Buddy = "LabelLastWake";
    AddButton(SLEEP_HISTORY, "Sleep history", false, [this] {
        cSleepHistoryReport(Objects().Platform, Objects().Logger, Objects().Window).Open(EngineRunning);
    });
}

void cStatusPage::Show(const cAwakeReport& report)
{
    EngineRunning = report.Published;
    std::vector<cListRow> rows;
    for (const cAwakeReportRow& row : report.Rows)
        rows.push_back({{row.What, row.Detail, row.Since}, false, false, false});
    auto set = [this](const char* name, const std::string& text) {
        cControl& control = Get(name);
        if (control.Caption == text)
            return;
        control.Caption = text;
        Model.ControlUpdated(control);
    };
    set(MAIN, report.Published ? report.Main : ReasonText::NOT_PUBLISHED);
    set(SLEEP_WHEN, report.Published ? report.SleepWhen : StatusText::NOT_YET_SEEN);
    set(LAST_WAKE, report.Published ? report.LastWake : StatusText::NOT_YET_SEEN);
    cControl& list = Get(REASONS);
    auto same = [](const cListRow& a, const cListRow& b) { return a.Cells == b.Cells; };
    if (!std::equal(rows.begin(), rows.end(), list.Rows.begin(), list.Rows.end(), same)) {
        list.Rows = std::move(rows);
        Model.ControlUpdated(list);
    }
}
