// The Status page's "Sleep history": the night report of the log, written
// beside it and opened in the browser, and the boxes when it cannot be.
#include <gtest/gtest.h>

#include <string>

#include "ConfiguratorTestBench.h"
#include "diagnostics/NightReport.h"

namespace {

constexpr uint64_t SECOND = 1000;
constexpr const char* BUTTON = "ButtonSleepHistory";
const std::string REPORT = std::string("C:\\Logs\\") + NIGHT_REPORT_FILE_NAME;

class SleepHistoryButton : public cConfiguratorTestBench {
protected:
    void RunFor(uint64_t milliseconds) { Sim.Windowing().RunUntil(Sim.Clock().Now() + milliseconds); }
    std::string Report()
    {
        std::string text;
        Sim.Files().ReadWholeFile(REPORT, text);
        return text;
    }
};

TEST_F(SleepHistoryButton, WritesTheReportOfTheLogBesideItAndOpensIt)
{
    Start({"TRAY"});
    RunFor(90 * SECOND);
    ASSERT_NE(Log().find("AwakeState: "), std::string::npos);

    ASSERT_TRUE(Model().UserPress(BUTTON));
    EXPECT_EQ(BoxCount(), 0u);
    ASSERT_EQ(Sim.Shell().OpenedDocuments(), std::vector<std::string>{REPORT});
    const std::string report = Report();
    EXPECT_EQ(report.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(report.find("Sleep history"), std::string::npos);
    // A running engine's present state lasts until now: one lane, no
    // scripts, nothing fetched.
    EXPECT_EQ(report.find("<script"), std::string::npos);
    EXPECT_EQ(report.find("http://"), report.find("http://www.w3.org/2000/svg"));
}

TEST_F(SleepHistoryButton, WithoutALogTellsHowToStartOne)
{
    SetHklm("LogMode", 0);
    Start({"TRAY"});
    RunFor(5 * SECOND);

    ASSERT_TRUE(Model().UserPress(BUTTON));
    ASSERT_EQ(BoxCount(), 1u);
    EXPECT_EQ(LastBox().Caption, "Sleep history");
    EXPECT_EQ(LastBox().Text.rfind("There is no log to read yet.", 0), 0u) << LastBox().Text;
    EXPECT_TRUE(Sim.Shell().OpenedDocuments().empty());
    EXPECT_FALSE(Sim.Files().FileExists(REPORT));
}

TEST_F(SleepHistoryButton, WhenNoProgramOpensItTheWrittenReportIsNamed)
{
    Sim.Shell().FailOpening(true);
    Start({"TRAY"});
    RunFor(5 * SECOND);

    ASSERT_TRUE(Model().UserPress(BUTTON));
    ASSERT_EQ(BoxCount(), 1u);
    EXPECT_EQ(LastBox().Caption, "Sleep history");
    EXPECT_NE(LastBox().Text.find(REPORT), std::string::npos) << LastBox().Text;
    EXPECT_FALSE(Report().empty());
}

}  // namespace
