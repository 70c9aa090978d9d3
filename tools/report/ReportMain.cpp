// slumberhold-report: the night report of a "SLH Log.txt" someone sent, on
// Linux, from the same code the program uses on Windows.
//   slumberhold-report LOG [-o FILE] [--json]
// Writes the HTML report (or with --json the JSON form) beside the log as
// "SLH Sleep history.html" (".json"), or to FILE ("-" for the standard
// output), and prints the path of the file written.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "diagnostics/NightReport.h"
#include "diagnostics/NightReportHtml.h"
#include "diagnostics/NightReportJson.h"

namespace {

constexpr size_t CHUNK = 1 << 20;

int Usage()
{
    std::cerr << "usage: slumberhold-report LOG [-o FILE] [--json]\n";
    return 2;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

int main(int argc, char** argv)
{
    std::string log, output;
    bool json = false;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--json")
            json = true;
        else if (arg == "-o" && a + 1 < argc)
            output = argv[++a];
        else if (log.empty() && !arg.empty() && (arg[0] != '-' || arg == "-"))
            log = arg;
        else
            return Usage();
    }
    if (log.empty())
        return Usage();

    FILE* in = log == "-" ? stdin : std::fopen(log.c_str(), "rb");
    if (!in) {
        std::cerr << "slumberhold-report: cannot read " << log << "\n";
        return 1;
    }
    cNightReportReader reader;
    std::vector<char> buffer(CHUNK);
    size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0)
        reader.Feed(std::string_view(buffer.data(), got));
    const bool failed = std::ferror(in) != 0;
    if (in != stdin)
        std::fclose(in);
    if (failed) {
        std::cerr << "slumberhold-report: error reading " << log << "\n";
        return 1;
    }
    const cSleepHistory history = reader.Finish();
    const std::vector<cNight> nights = CutIntoNights(history);
    const std::string report = json ? WriteNightReportJson(nights) : WriteNightReportHtml(nights, history);

    if (output.empty()) {
        std::string name = NIGHT_REPORT_FILE_NAME;
        if (json)
            name = name.substr(0, name.rfind('.')) + ".json";
        output = FolderOf(log == "-" ? std::string("./-") : log) + "/" + name;
    }
    if (output == "-") {
        std::fwrite(report.data(), 1, report.size(), stdout);
        return 0;
    }
    FILE* out = std::fopen(output.c_str(), "wb");
    if (!out || std::fwrite(report.data(), 1, report.size(), out) != report.size() || std::fclose(out) != 0) {
        std::cerr << "slumberhold-report: cannot write " << output << "\n";
        return 1;
    }
    std::cout << output << "\n";
    return 0;
}
