// The main job: plays a scenario of a home-theatre night on the simulated
// Windows and prints the log the program wrote.
//   slumberhold-sim [--report DIR] [SCENARIO]
// With --report it also keeps the log as DIR/"SLH Log.txt" and writes the
// night report of it beside it, naming the report's path on stderr.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "diagnostics/NightReport.h"
#include "tools/runner/Scenario.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    return static_cast<bool>(file.flush());
}

}  // namespace

int main(int argc, char** argv)
{
    std::string script = DEFAULT_SCENARIO;
    std::string reportFolder;
    int arg = 1;
    if (arg + 1 < argc && std::string(argv[arg]) == "--report") {
        reportFolder = argv[arg + 1];
        arg += 2;
    }
    if (arg < argc) {
        std::ifstream file(argv[arg]);
        if (!file) {
            std::cerr << "cannot read " << argv[arg] << "\n";
            return 2;
        }
        std::ostringstream text;
        text << file.rdbuf();
        script = text.str();
    }
    cScenarioPlayer player;
    player.Play(script);
    player.Finish();
    player.Report(std::cout);
    for (const std::string& failure : player.Failures())
        std::cerr << "scenario: " << failure << "\n";
    if (!reportFolder.empty()) {
        const std::filesystem::path folder(reportFolder);
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::string log = player.LogText();
        const std::filesystem::path report = folder / NIGHT_REPORT_FILE_NAME;
        if (WriteFile(folder / "SLH Log.txt", log) && WriteFile(report, BuildNightReportHtml(log)))
            std::cerr << "Night report: " << report.string() << "\n";
        else
            std::cerr << "cannot write the night report into " << reportFolder << "\n";
    }
    return player.Failures().empty() ? 0 : 1;
}
