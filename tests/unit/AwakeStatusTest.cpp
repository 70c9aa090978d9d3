// Where a person sees the reasons: the tray icon's tooltip, the status block
// that carries them to a configurator in another process, and the Status
// page; and the monitor's facts behind them on a simulated night.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ConfiguratorTestBench.h"
#include "MonitorNight.h"
#include "configurator/StatusPage.h"
#include "detection/AwakeReasons.h"
#include "foundation/NotifyIcon.h"
#include "foundation/Ticks.h"
#include "platform/sim/SimSettingsView.h"
#include "shell/EngineReasonsBlock.h"
#include "shell/EngineStatusBlock.h"
#include "shell/TrayTooltip.h"

namespace {

class cIdleProcedure : public cWindowProcedure {
public:
    bool HandleMessage(uint32_t, uintptr_t, intptr_t, intptr_t&) override { return false; }
};

int ModifyCalls(cSimWindows& sim)
{
    return static_cast<int>(std::count_if(sim.Shell().Calls().begin(), sim.Shell().Calls().end(),
                                          [](const cSimShell::cCall& call) { return call.Message == NIM_MODIFY; }));
}

TEST(TrayTooltip, TheSecondLineIsCutTo127CharactersInAllAndTheIconIsModifiedOnlyOnAChange)
{
    EXPECT_EQ(TrayTooltipText("Program running: Recorder.exe"), "Slumberhold\nProgram running: Recorder.exe");
    const std::string longName = "Program running: " + std::string(150, 'x') + ".exe";
    const std::string cut = TrayTooltipText(longName);
    EXPECT_EQ(cut.size(), 127u);
    EXPECT_EQ(cut.substr(0, 29), "Slumberhold\nProgram running: ");
    EXPECT_EQ(cut.substr(124), "...");
    EXPECT_EQ(TrayTooltipText(std::string(115, 'y')).size(), 127u);
    EXPECT_EQ(TrayTooltipText(std::string(115, 'y')).back(), 'y');

    cSimWindows sim;
    cIdleProcedure procedure;
    const WindowHandle window = sim.Windowing().CreateMainWindow("TApplication", "Slumberhold", procedure);
    cNotifyIcon icon(sim.Get(), "Slumberhold", "IDI_ICON2", window, 0x87CD);
    ASSERT_EQ(icon.MoveToTray(), 1);
    // A balloon shown before must not come again with the tooltip.
    icon.ShowBalloon("Slumberhold", "Sleep state not set", NIIF_ERROR);
    cTrayTooltip tooltip;
    const int before = ModifyCalls(sim);
    EXPECT_TRUE(tooltip.Show(icon, longName));
    EXPECT_FALSE(tooltip.Show(icon, longName));
    EXPECT_EQ(ModifyCalls(sim), before + 1);
    const cNotifyIconData& modified = sim.Shell().Calls().back().Data;
    EXPECT_EQ(modified.Flags, NIF_TIP);
    EXPECT_EQ(std::string(modified.Tip.data()), cut);
    EXPECT_TRUE(tooltip.Show(icon, "Recording on 1 channel"));
    EXPECT_EQ(ModifyCalls(sim), before + 2);
}

TEST(EngineReasonsBlock, TheReportMakesTheRoundTripAndAnOlderEnginesZeroAreaPublishesNone)
{
    std::vector<uint8_t> block(ENGINE_STATUS_MAPPING_SIZE, 0);
    ASSERT_TRUE(InitialiseEngineStatus(block));
    ASSERT_TRUE(WriteEngineStatus(block, {"0:00.05", "Not running", "None", 0}));
    // An engine of before: its fields are there, the reasons are not.
    EXPECT_FALSE(ReadEngineReasons(block).Published);

    cAwakeReport report;
    report.Main = std::string(300, 'm');
    report.SleepWhen = "Sleeps as soon as none of these holds";
    report.LastWake = "02:00, for a task";
    for (int i = 0; i < 20; ++i)
        report.Rows.push_back({"What " + std::to_string(i), std::string(200, 'd'), "02:0" + std::to_string(i % 10)});
    ASSERT_TRUE(WriteEngineReasons(block, report));
    cAwakeReport read = ReadEngineReasons(block);
    ASSERT_TRUE(read.Published);
    EXPECT_EQ(read.Main, std::string(127, 'm'));
    EXPECT_EQ(read.SleepWhen, report.SleepWhen);
    EXPECT_EQ(read.LastWake, report.LastWake);
    ASSERT_EQ(read.Rows.size(), ENGINE_REASON_ROWS);
    EXPECT_EQ(read.Rows[12].What, "What 12");
    EXPECT_EQ(read.Rows[12].Detail, std::string(127, 'd'));
    EXPECT_EQ(read.Rows[12].Since, "02:02");
    // The fields of version 4 are untouched, and an older reader still reads them.
    cEngineStatus status;
    ASSERT_TRUE(ReadEngineStatus(block, status));
    EXPECT_EQ(status.Recording, "None");

    // Fewer rows replace more completely.
    report.Rows.resize(1);
    ASSERT_TRUE(WriteEngineReasons(block, report));
    read = ReadEngineReasons(block);
    ASSERT_EQ(read.Rows.size(), 1u);

    // A torn or hostile area: a count far too high, slots without a zero.
    std::memset(block.data() + ENGINE_REASONS_OFFSET + 4, 0xFF, block.size() - ENGINE_REASONS_OFFSET - 4);
    read = ReadEngineReasons(block);
    ASSERT_TRUE(read.Published);
    EXPECT_EQ(read.Rows.size(), ENGINE_REASON_ROWS);
    EXPECT_EQ(read.Main.size(), 127u);
    // A block too short for the area publishes nothing and is not written.
    EXPECT_FALSE(ReadEngineReasons(std::span<const uint8_t>(block.data(), ENGINE_REASONS_END - 1)).Published);
    EXPECT_FALSE(WriteEngineReasons(std::span<uint8_t>(block.data(), ENGINE_REASONS_END - 1), report));
}

// ---------------------------------------------------------------------------
// The monitor's facts on a night

class AwakeFacts : public ::testing::Test, protected cMonitorNight {};

std::vector<std::string> Whats(const cAwakeReasons& reasons)
{
    std::vector<std::string> whats;
    for (const cAwakeReason& reason : reasons.Reasons)
        whats.push_back(reason.What);
    return whats;
}

TEST_F(AwakeFacts, AfterAnAutomaticWakeTheReasonsNameWhatTheSensorsFound)
{
    Sim.Registry().SetString(eHive::LocalMachine, APPLICATIONS_KEY, "1", "recorder.exe");
    Sim.Registry().SetString(eHive::LocalMachine, NETSESSIONS_KEY, "1", "anna");
    SleepAndWakeAutomatically();
    cAwakeReasons reasons = BuildAwakeReasons(Monitor->GetAwakeFacts());
    EXPECT_EQ(Whats(reasons), std::vector<std::string>{"Just woke: checks resume in 1 min"});

    SecondsTo(WakeMoment + 61 * SECOND);
    Sim.ProcessList().StartProcess("Recorder.exe");
    Sim.ProcessList().StartProcess("Recorder.exe");
    Sim.Sessions().AddNetSession("\\\\LAPTOP", "Anna");
    WriteRecords({Record(MCSA_STATE_RECORDING), Record(MCSA_STATE_RECORDING)});
    const uint64_t recordingSeen = Now() + SECOND;
    Second();
    SecondsTo(recordingSeen + 10 * SECOND);
    cAwakeFacts facts = Monitor->GetAwakeFacts();
    reasons = BuildAwakeReasons(facts);
    EXPECT_EQ(Whats(reasons), (std::vector<std::string>{"Recording on 2 channels", "Program running: Recorder.exe",
                                                         "Files open over the network: Anna (LAPTOP)"}));
    EXPECT_EQ(SecondsSince(facts.Now, reasons.Reasons[0].SinceTick), 10u);
    EXPECT_EQ(SecondsSince(facts.Now, reasons.Reasons[1].SinceTick), 10u);

    // The recording ends; the program and the user go.
    WriteRecords({});
    Sim.ProcessList().EndProcesses("Recorder.exe");
    Second();
    SecondsTo(Now() + 12 * SECOND);
    reasons = BuildAwakeReasons(Monitor->GetAwakeFacts());
    ASSERT_FALSE(reasons.Reasons.empty());
    // Last seen by the evaluation before the one that found it gone.
    EXPECT_EQ(reasons.Reasons[0].What, "Recording ended 13 s ago (30 s grace)");
    EXPECT_EQ(Whats(reasons).back(), "Files open over the network: Anna (LAPTOP)");
}

// ---------------------------------------------------------------------------
// The engine publishes, the window shows

class AwakeStatusWindow : public cConfiguratorTestBench {
protected:
    void RunFor(uint64_t milliseconds) { Sim.Windowing().RunUntil(Sim.Clock().Now() + milliseconds); }
    cControl& Reasons() { return Control("ListViewReasons"); }
};

TEST_F(AwakeStatusWindow, InTrayModeTheStatusPageComesFirstAndTheTooltipAndBlockFollowTheReasons)
{
    SetHklm("TreatUnattendedAsAutomatic", 1);
    SetHklm("SuspendIdleOnResume", 2000);
    Sim.Registry().SetString(eHive::LocalMachine, std::string(SETTINGS_KEY) + "\\Non Idle Applications", "1",
                             "Recorder.exe");
    Start({"TRAY"});
    EXPECT_EQ(Model().GetVisiblePages().front()->GetCaption(), "Status");
    EXPECT_EQ(Control("StaticTextStatusMain").Caption, "-");
    RunFor(SECOND);
    EXPECT_EQ(Control("StaticTextStatusMain").Caption, "Just started: checks begin in 1 s");
    EXPECT_EQ(Control("StaticTextLastWake").Caption, "None since Slumberhold started");

    Sim.ProcessList().StartProcess("Recorder.exe");
    RunFor(5 * SECOND);
    // After the grace that waits for a recording, the program.
    // The first 5 min after the start count as a Remote Desktop session's.
    ASSERT_EQ(Reasons().Rows.size(), 3u);
    EXPECT_EQ(Reasons().Rows[2].Cells[0], "Remote Desktop session");
    EXPECT_EQ(Reasons().Rows[0].Cells[0].substr(0, 24), "Waiting for a recording ");
    EXPECT_EQ(Reasons().Rows[1].Cells[0], "Program running: Recorder.exe");
    EXPECT_EQ(Reasons().Rows[1].Cells[1], "Listed under Non Idle Applications");
    // The window shows every column of the row, not only the first.
    cSimSettingsView* view = Sim.Windowing().SettingsView();
    ASSERT_NE(view, nullptr);
    const cViewControlState shown = view->State("ListViewReasons");
    ASSERT_EQ(shown.Rows.size(), 3u);
    EXPECT_EQ(shown.Rows[1].Text, "Program running: Recorder.exe");
    ASSERT_EQ(shown.Rows[1].SubItems.size(), 2u);
    EXPECT_EQ(shown.Rows[1].SubItems[0], "Listed under Non Idle Applications");
    EXPECT_EQ(shown.Rows[1].SubItems[1], Reasons().Rows[1].Cells[2]);
    EXPECT_EQ(Control("StaticTextStatusMain").Caption, "Program running: Recorder.exe");
    const cNotifyIconData* tip = nullptr;
    for (const cSimShell::cCall& call : Sim.Shell().Calls())
        if (call.Message == NIM_MODIFY && call.Data.Flags == NIF_TIP)
            tip = &call.Data;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(std::string(tip->Tip.data()), "Slumberhold\nProgram running: Recorder.exe");
    // The same text a second later modifies nothing.
    const size_t calls = Sim.Shell().Calls().size();
    RunFor(SECOND);
    EXPECT_EQ(Sim.Shell().Calls().size(), calls);

    const cAwakeReport published = ReadEngineReasons(Sim.SharedMemory().Contents(ENGINE_STATUS_BLOCK_NAME));
    ASSERT_TRUE(published.Published);
    ASSERT_EQ(published.Rows.size(), 3u);
    EXPECT_EQ(published.Rows[1].What, "Program running: Recorder.exe");
    EXPECT_EQ(published.Main, "Program running: Recorder.exe");
}

TEST_F(AwakeStatusWindow, BesideAnEngineThePageShowsItsReasonsOrThatItPublishesNone)
{
    Start();
    EXPECT_EQ(Model().GetVisiblePages().front()->GetName(), STATUS_PAGE_NAME);
    std::vector<uint8_t> block(ENGINE_STATUS_MAPPING_SIZE);
    InitialiseEngineStatus(block);
    WriteEngineStatus(block, {"0:00.04", "Not running", "None", 0});
    Sim.SharedMemory().WriteBlock(ENGINE_STATUS_BLOCK_NAME, block);
    Sim.Windowing().AddWindow("TApplication", "Slumberhold - Engine mode", 0x700);
    RunFor(SECOND);
    EXPECT_EQ(Control("StaticTextStatusMain").Caption,
              "The engine does not publish its reasons (an older version)");
    EXPECT_TRUE(Reasons().Rows.empty());

    cAwakeReport report;
    report.Main = "Program running: Recorder.exe";
    report.SleepWhen = "Sleeps as soon as none of these holds";
    report.LastWake = "02:00, unattended";
    report.Rows = {{"Program running: Recorder.exe", "Listed under Non Idle Applications", "02:01"}};
    WriteEngineReasons(block, report);
    Sim.SharedMemory().WriteBlock(ENGINE_STATUS_BLOCK_NAME, block);
    RunFor(SECOND);
    EXPECT_EQ(Control("StaticTextStatusMain").Caption, "Program running: Recorder.exe");
    EXPECT_EQ(Control("StaticTextSleepWhen").Caption, "Sleeps as soon as none of these holds");
    EXPECT_EQ(Control("StaticTextLastWake").Caption, "02:00, unattended");
    ASSERT_EQ(Reasons().Rows.size(), 1u);
    EXPECT_EQ(Reasons().Rows[0].Cells,
              (std::vector<std::string>{"Program running: Recorder.exe", "Listed under Non Idle Applications", "02:01"}));
}

}  // namespace
