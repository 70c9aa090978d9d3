// The Vista and Windows 7 path on the real Windows backend with a power
// library that has what Windows has since Vista (the stand-in in place of
// Wine's): the engine starts without a box, and the settings window writes
// and reads the power settings through the library.
#include <algorithm>
#include <thread>

#include "LogFile.h"
#include "WineTest.h"

namespace {

using namespace std::chrono_literals;

const std::string ENGINE_TITLE = "Slumberhold - Engine mode";
const std::string TITLE = "Slumberhold";
const std::string LOG_FOLDER = "C:\\slhtest";
const std::string LOG_FILE = LOG_FOLDER + "\\SLH Log.txt";
constexpr auto LOG_TIMEOUT = 30s;
constexpr auto UI_TIMEOUT = 30s;
constexpr auto CHANGE_TIMEOUT = 20s;

const std::string SUB_NONE = "fea3413e-7e05-4911-9a71-700331f1c294";
const std::string SUB_BUTTONS = "4f971e89-eebd-4455-a8de-9e59040e7347";
const std::string SUB_USB = "2a737441-1930-4402-8d77-b2bebba308a3";
const std::string SUB_SLEEP = "238c9fa8-0aad-41ed-83f4-97be242c8f20";
const std::string POWER_BUTTON = "7648efa3-dd9c-4e3e-b566-50f929386280";
const std::string SLEEP_AFTER = "29f6c1db-86da-48c5-9fdb-f2b67b1f44da";
const std::string HIBERNATE_AFTER = "9d7815a6-7ee4-497e-8888-515a05f02364";
const std::string ALLOW_AWAY_MODE = "25dfa149-5dd1-4736-b5ab-e8a37b5b8187";
const std::string UNATTENDED_TIMEOUT = "7bc4a2f9-d8fc-4469-b07b-33eb785aaca0";
const std::string AWAY_MODE_KEY = "HKLM\\System\\CurrentControlSet\\Control\\Session Manager\\Power";
const std::string HYBRID = "SUB_SLEEP 94ac6d29-73ce-41a6-809f-6363ba21b47e ";

struct cSettingWrite {
    std::string Subgroup;
    std::string Setting;
    uint32_t Index;
};

// What every sleep state writes after its timeouts: the buttons and the
// lid, the start menu button, USB selective suspend, the password on wake
// and the unattended sleep timeout.
const cSettingWrite BUTTONS_AND_FIXES[] = {
    {SUB_BUTTONS, POWER_BUTTON, 1},
    {SUB_BUTTONS, "5ca83367-6e45-459f-a27b-476b1d01c936", 1},
    {SUB_BUTTONS, "96996bc0-ad50-47ec-923b-6f41874dd9eb", 1},
    {SUB_BUTTONS, "a7066653-8d6c-40a8-910e-a1f54b84c7e5", 0},
    {SUB_USB, "48e6b7a6-50f5-4782-a5d4-53bb8f07e226", 0},
    {SUB_NONE, "0e796bdb-100d-47d6-a2d5-f7d2daa51f51", 0},
    {SUB_SLEEP, UNATTENDED_TIMEOUT, 360},
};

std::string WriteCall(bool ac, const cSettingWrite& write)
{
    return std::string(ac ? "PowerWriteACValueIndex " : "PowerWriteDCValueIndex ") + cPowerLibraryStandIn::SCHEME +
           " " + write.Subgroup + " " + write.Setting + " " + std::to_string(write.Index) + " -> 0";
}

// The write calls the stand-in records for these writes: the ones given
// alone, then AC and DC of each of the buttons and fixes.
std::vector<std::string> ExpectedWrites(const std::vector<std::pair<bool, cSettingWrite>>& timeouts)
{
    std::vector<std::string> calls;
    for (const auto& [ac, write] : timeouts)
        calls.push_back(WriteCall(ac, write));
    for (const cSettingWrite& write : BUTTONS_AND_FIXES) {
        calls.push_back(WriteCall(true, write));
        calls.push_back(WriteCall(false, write));
    }
    return calls;
}

std::vector<std::string> Writes(const std::vector<std::string>& calls)
{
    std::vector<std::string> writes;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(writes),
                 [](const std::string& call) { return call.starts_with("PowerWrite"); });
    return writes;
}

// The lines of a summary section, from its header to the empty line.
std::vector<std::string> Section(const std::vector<std::string>& lines, const std::string& header)
{
    auto from = std::find(lines.begin(), lines.end(), header);
    if (from == lines.end())
        return {};
    return {from + 1, std::find(from, lines.end(), std::string())};
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class cPowerLibraryWineTest : public cSlumberholdWineTest {
protected:
    void SetUp() override
    {
        cSlumberholdWineTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(UsePowerLibraryStandIn());
    }

    cRunResult Ui(std::vector<std::string> arguments)
    {
        arguments.insert(arguments.begin(), TITLE);
        return RunHelper("slhui.exe", arguments, UI_TIMEOUT);
    }

    // The text a control shows (a combo box's chosen item); empty when
    // slhui could not read it.
    std::string Shown(const std::string& control)
    {
        const cRunResult read = Ui({"read", control});
        const std::vector<std::string> lines = TextLines(read.Output);
        return read.ExitCode == 0 && !lines.empty() ? lines[0].substr(0, lines[0].find('\t')) : std::string();
    }

    // The text of the box with this caption (its first line), which is then
    // answered OK; empty when none came within the seconds.
    std::string Answer(const std::string& caption, int seconds)
    {
        const cRunResult answered = Ui({"answer", caption, "OK", std::to_string(seconds)});
        const std::vector<std::string> lines = TextLines(answered.Output);
        return answered.ExitCode == 0 && !lines.empty() ? lines[0] : std::string();
    }

    template <typename tCheck>
    bool Eventually(tCheck check)
    {
        const auto deadline = std::chrono::steady_clock::now() + CHANGE_TIMEOUT;
        while (!check()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(200ms);
        }
        return true;
    }
};

}  // namespace

// Windows 7 with its power library: no box at all, and the log's summary
// shows the capabilities and policies the library holds.
TEST_F(cPowerLibraryWineTest, AWindows7EngineStartsWithoutABoxAndSummarisesThePowerPolicies)
{
    ASSERT_TRUE(Registry().SetDword(SETTINGS_KEY, "LogMode", 1));
    ASSERT_TRUE(Registry().SetString(SETTINGS_KEY, "LogPath", LOG_FOLDER));
    cBoxWatcher& boxes = WatchMessageBoxes();
    cSlumberholdProcess& program = StartSlumberhold({"ENGINE"});
    ASSERT_TRUE(program.WaitForWindow(ENGINE_TITLE, WINDOW_TIMEOUT));
    const std::optional<cLogContent> log = WaitForLogFile(
        HostPath(LOG_FILE),
        [](const cLogContent& log) { return !Section(log.Lines, "--- SystemPowerPolicyDc ---").empty(); },
        LOG_TIMEOUT);
    ASSERT_TRUE(log) << "no summary in the log";

    EXPECT_TRUE(Contains(Section(log->Lines, "--- SystemPowerCapabilities ---"),
                         "System states supported : S1 S3 S4 S5 "));
    EXPECT_TRUE(Contains(Section(log->Lines, "--- AdministratorPowerPolicy ---"), "Admin override not set"));
    const std::vector<std::string> ac = Section(log->Lines, "--- SystemPowerPolicyAc ---");
    const std::vector<std::string> dc = Section(log->Lines, "--- SystemPowerPolicyDc ---");
    for (const char* line : {"Structure revision      : 1", "MinSleep                : S3 - Standby",
                                    "ReducedLatencySleep     : S1 - Standby", "IdleSensitivity         : 80"}) {
        EXPECT_TRUE(Contains(ac, line)) << line;
        EXPECT_TRUE(Contains(dc, line)) << line;
    }
    EXPECT_TRUE(Contains(ac, "IdleTimeout             : 1800 Seconds"));
    EXPECT_TRUE(Contains(dc, "IdleTimeout             : 900 Seconds"));
    EXPECT_TRUE(Contains(ac, "VideoTimeout            : 600 Seconds"));

    // The Windows 7 configuration found every function and probed the
    // power settings.
    const std::vector<std::string> calls = PowerLibrary().Calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.starts_with("PowerReadDescription "); }));
    ASSERT_TRUE(program.Close(ENGINE_TITLE));
    EXPECT_EQ(program.WaitForExit(EXIT_TIMEOUT), 0);
    EXPECT_EQ(boxes.Stop(), std::vector<cBoxRecord>{});
}

// S3 and then hybrid sleep chosen in the settings window: each writes its
// row of the sleep-state table as power settings, runs powercfg, is stored
// and confirmed, and the window shows what the library then holds. Away
// mode "Always" likewise. A write the library refuses is reported, and the
// choice is neither stored nor confirmed.
TEST_F(cPowerLibraryWineTest, SleepStatesChosenInTheWindowAreWrittenAsPowerSettingsAndARefusedOneIsNotConfirmed)
{
    const cPowerLibraryStandIn library = PowerLibrary();
    // Sleep after never on AC: S3 makes it an hour; DC's quarter stays.
    library.SetSetting(true, SUB_SLEEP, SLEEP_AFTER, 0);
    // The Auto tasks page, with the unattended timeout, needs Media Center.
    ASSERT_TRUE(Registry().SetDword(SETTINGS_KEY, "eHome_FakeTarget", 1));
    ASSERT_TRUE(StartSlumberhold({}).WaitForWindow(TITLE, WINDOW_TIMEOUT));
    ASSERT_EQ(Ui({"wait", "30"}).ExitCode, 0);
    ASSERT_EQ(Ui({"page", "Sleep state"}).ExitCode, 0);
    EXPECT_EQ(Shown("ComboBox7"), "2 minutes (OS default)");

    library.ClearCalls();
    Powercfg().ClearRecord();
    ASSERT_EQ(Ui({"choose", "ComboBox1", "S3 - Standby"}).ExitCode, 0);
    EXPECT_EQ(Answer("New sleep state", 60), "Powermanagement configuration updated.");
    EXPECT_EQ(Writes(library.Calls()), ExpectedWrites({{true, {SUB_SLEEP, SLEEP_AFTER, 3600}}}));
    EXPECT_EQ(Powercfg().Runs(),
              (std::vector<std::string>{"/hibernate off", "-setacvalueindex SCHEME_CURRENT " + HYBRID + "0",
                                        "-setdcvalueindex SCHEME_CURRENT " + HYBRID + "0",
                                        "-setactive SCHEME_CURRENT"}));
    EXPECT_EQ(library.Setting(false, SUB_SLEEP, SLEEP_AFTER), 900u);
    EXPECT_EQ(Registry().Read(SETTINGS_KEY, "SleepState"), DwordEntry(4));
    EXPECT_EQ(Shown("ComboBox1"), "S3 - Standby");
    EXPECT_EQ(Shown("ComboBox7"), "6 minutes (SLH default)");

    library.ClearCalls();
    Powercfg().ClearRecord();
    ASSERT_EQ(Ui({"choose", "ComboBox1", "S3+4 - Hybrid sleep"}).ExitCode, 0);
    EXPECT_EQ(Answer("New sleep state", 60), "Powermanagement configuration updated.");
    // Sleep after is an hour now and stays; hibernate after becomes never.
    EXPECT_EQ(Writes(library.Calls()), ExpectedWrites({{true, {SUB_SLEEP, HIBERNATE_AFTER, 0}},
                                                       {false, {SUB_SLEEP, HIBERNATE_AFTER, 0}}}));
    EXPECT_EQ(Powercfg().Runs(),
              (std::vector<std::string>{"/hibernate on", "/hibernate on",
                                        "-setacvalueindex SCHEME_CURRENT " + HYBRID + "1",
                                        "-setdcvalueindex SCHEME_CURRENT " + HYBRID + "1",
                                        "-setactive SCHEME_CURRENT"}));
    EXPECT_EQ(Registry().Read(SETTINGS_KEY, "SleepState"), DwordEntry(101));
    EXPECT_EQ(Shown("ComboBox1"), "S3+4 - Hybrid sleep");

    ASSERT_EQ(Ui({"choose", "ComboBox5", "Always"}).ExitCode, 0);
    EXPECT_TRUE(Eventually([&] {
        return library.Setting(true, SUB_SLEEP, ALLOW_AWAY_MODE) == 1u &&
               library.Setting(false, SUB_SLEEP, ALLOW_AWAY_MODE) == 1u;
    }));
    EXPECT_TRUE(Eventually([&] { return Shown("ComboBox5") == "Always"; }));
    EXPECT_EQ(Registry().Read(AWAY_MODE_KEY, "AwayModeEnabled"), DwordEntry(1));

    // The unattended timeout chosen from its list, AC and DC.
    library.ClearCalls();
    ASSERT_EQ(Ui({"choose", "ComboBox7", "30 minutes"}).ExitCode, 0);
    EXPECT_TRUE(Eventually([&] {
        return library.Setting(true, SUB_SLEEP, UNATTENDED_TIMEOUT) == 1800u &&
               library.Setting(false, SUB_SLEEP, UNATTENDED_TIMEOUT) == 1800u;
    }));
    EXPECT_EQ(Writes(library.Calls()), (std::vector<std::string>{
                                           WriteCall(true, {SUB_SLEEP, UNATTENDED_TIMEOUT, 1800}),
                                           WriteCall(false, {SUB_SLEEP, UNATTENDED_TIMEOUT, 1800}),
                                       }));
    EXPECT_EQ(Shown("ComboBox7"), "30 minutes");

    // The library refuses the power button's DC value.
    library.Refuse("PowerWriteDCValueIndex " + std::string(cPowerLibraryStandIn::SCHEME) + " " + SUB_BUTTONS + " " +
                   POWER_BUTTON);
    ASSERT_EQ(Ui({"choose", "ComboBox1", "S3 - Standby"}).ExitCode, 0);
    EXPECT_EQ(Answer("Error!", 60), "Failed to set PowerValue.");
    EXPECT_EQ(Answer("New sleep state", 5), "") << "a refused choice was confirmed";
    EXPECT_EQ(Registry().Read(SETTINGS_KEY, "SleepState"), DwordEntry(101));
    EXPECT_TRUE(Eventually([&] { return Shown("ComboBox1") == "Profiles updated, reselect"; }));
}
