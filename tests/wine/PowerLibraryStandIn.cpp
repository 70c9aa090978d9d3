#include "PowerLibraryStandIn.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "PowercfgStandIn.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* FOLDER = "C:\\powrprof";
constexpr const char* CALLS = "C:\\powrprof\\calls.log";
constexpr const char* REFUSE = "C:\\powrprof\\refuse.txt";
constexpr const char* SETTINGS = "C:\\powrprof\\settings.txt";
constexpr const char* LIBRARY = "C:\\windows\\system32\\powrprof.dll";
constexpr const char* OVERRIDES = "HKCU\\Software\\Wine\\DllOverrides";

// The balanced scheme of a Windows 7 desktop machine: subgroup, setting, AC
// and DC index.
struct cStoredSetting {
    const char* Subgroup;
    const char* Setting;
    uint32_t Ac;
    uint32_t Dc;
};
const cStoredSetting BALANCED_SETTINGS[] = {
    {"fea3413e-7e05-4911-9a71-700331f1c294", "0e796bdb-100d-47d6-a2d5-f7d2daa51f51", 1, 1},     // password on wake
    {"fea3413e-7e05-4911-9a71-700331f1c294", "245d8541-3943-4422-b025-13a784f679b7", 2, 2},     // personality
    {"4f971e89-eebd-4455-a8de-9e59040e7347", "7648efa3-dd9c-4e3e-b566-50f929386280", 3, 3},     // power button
    {"4f971e89-eebd-4455-a8de-9e59040e7347", "5ca83367-6e45-459f-a27b-476b1d01c936", 1, 1},     // lid
    {"4f971e89-eebd-4455-a8de-9e59040e7347", "96996bc0-ad50-47ec-923b-6f41874dd9eb", 1, 1},     // sleep button
    {"4f971e89-eebd-4455-a8de-9e59040e7347", "a7066653-8d6c-40a8-910e-a1f54b84c7e5", 0, 0},     // start menu
    {"2a737441-1930-4402-8d77-b2bebba308a3", "48e6b7a6-50f5-4782-a5d4-53bb8f07e226", 1, 1},     // USB suspend
    {"238c9fa8-0aad-41ed-83f4-97be242c8f20", "29f6c1db-86da-48c5-9fdb-f2b67b1f44da", 1800, 900},  // sleep after
    {"238c9fa8-0aad-41ed-83f4-97be242c8f20", "9d7815a6-7ee4-497e-8888-515a05f02364", 0, 0},     // hibernate after
    {"238c9fa8-0aad-41ed-83f4-97be242c8f20", "94ac6d29-73ce-41a6-809f-6363ba21b47e", 1, 1},     // hybrid sleep
    {"238c9fa8-0aad-41ed-83f4-97be242c8f20", "25dfa149-5dd1-4736-b5ab-e8a37b5b8187", 0, 0},     // away mode
    {"238c9fa8-0aad-41ed-83f4-97be242c8f20", "7bc4a2f9-d8fc-4469-b07b-33eb785aaca0", 120, 120},  // unattended
    {"238c9fa8-0aad-41ed-83f4-97be242c8f20", "b7a27025-e569-46c2-a504-2b96cad225a1", 1, 1},     // prevent sleep
    {"238c9fa8-0aad-41ed-83f4-97be242c8f20", "81cd32e0-7833-44f3-8737-7081f38d1f70", 80, 80},   // idle threshold
};

// Power-information levels and the offsets in their Windows records.
constexpr int POLICY_AC = 0;
constexpr int POLICY_DC = 1;
constexpr int CAPABILITIES = 4;
constexpr int BATTERY_STATE = 5;
constexpr int ADMINISTRATOR_POLICY = 9;
constexpr int POWER_INFORMATION = 12;

using cRecord = std::vector<uint8_t>;

void Put(cRecord& record, size_t offset, uint32_t value)
{
    std::memcpy(record.data() + offset, &value, sizeof value);
}

// SYSTEM_POWER_CAPABILITIES, 76 bytes.
cRecord Capabilities()
{
    cRecord record(76, 0);
    record[0] = 1;   // PowerButtonPresent
    record[1] = 1;   // SleepButtonPresent
    record[3] = 1;   // SystemS1
    record[5] = 1;   // SystemS3
    record[6] = 1;   // SystemS4
    record[7] = 1;   // SystemS5
    record[8] = 1;   // HiberFilePresent
    record[17] = 1;  // FastSystemS4: hybrid sleep
    Put(record, 56, 4);  // AcOnLineWake: S3
    Put(record, 64, 4);  // RtcWake
    Put(record, 68, 4);  // MinDeviceWakeState
    return record;
}

// SYSTEM_POWER_POLICY, 232 bytes.
cRecord Policy(uint32_t idleTimeout, uint32_t videoTimeout)
{
    cRecord record(232, 0);
    Put(record, 0, 1);             // Revision
    Put(record, 4, 6);             // PowerButton.Action: shut down
    Put(record, 16, 2);            // SleepButton.Action: sleep
    Put(record, 48, 2);            // Idle.Action: sleep
    Put(record, 60, idleTimeout);  // IdleTimeout
    record[64] = 80;               // IdleSensitivity
    Put(record, 68, 4);            // MinSleep: S3
    Put(record, 72, 4);            // MaxSleep: S3
    Put(record, 76, 2);            // ReducedLatencySleep: S1
    Put(record, 192, videoTimeout);
    return record;
}

// ADMINISTRATOR_POWER_POLICY as Windows has it without an override.
cRecord AdministratorPolicy()
{
    cRecord record(24, 0);
    Put(record, 0, 2);
    Put(record, 4, 5);
    Put(record, 12, 0xFFFFFFFF);
    Put(record, 20, 0xFFFFFFFF);
    return record;
}

// POWER_POLICY of the legacy scheme 0, 144 bytes: the user and the machine
// part, each of revision 1.
cRecord LegacyScheme()
{
    cRecord record(144, 0);
    Put(record, 0, 1);
    Put(record, 80, 1);
    return record;
}

std::string Key(bool ac, const std::string& subgroup, const std::string& setting)
{
    return std::string(ac ? "ac " : "dc ") + subgroup + " " + setting + " ";
}

bool WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << content;
    return static_cast<bool>(file.flush());
}

}  // namespace

bool cPowerLibraryStandIn::Install(const std::string& dllPath, const cWineRegistry& registry) const
{
    // The prefix's DLL is a link to the template's: replace the link, never
    // write through it.
    const fs::path library = Prefix.LinuxPath(LIBRARY);
    std::error_code error;
    fs::remove(library, error);
    if (!fs::copy_file(dllPath, library, error))
        return false;
    fs::create_directories(Prefix.LinuxPath(FOLDER), error);

    std::string settings;
    for (const cStoredSetting& stored : BALANCED_SETTINGS) {
        settings += Key(true, stored.Subgroup, stored.Setting) + std::to_string(stored.Ac) + "\r\n";
        settings += Key(false, stored.Subgroup, stored.Setting) + std::to_string(stored.Dc) + "\r\n";
    }
    cRecord battery(32, 0);
    battery[0] = 1;  // AcOnLine
    cRecord information(16, 0);
    Put(information, 0, 80);  // MaxIdlenessAllowed
    const std::pair<int, cRecord> levels[] = {
        {POLICY_AC, Policy(1800, 600)},        {POLICY_DC, Policy(900, 300)},
        {CAPABILITIES, Capabilities()},        {BATTERY_STATE, battery},
        {ADMINISTRATOR_POLICY, AdministratorPolicy()}, {POWER_INFORMATION, information},
    };
    const cRecord legacy = LegacyScheme();
    bool written = WriteFile(Prefix.LinuxPath(SETTINGS), settings) &&
                   WriteFile(Prefix.LinuxPath(std::string(FOLDER) + "\\legacy-0.bin"),
                             std::string(legacy.begin(), legacy.end()));
    for (const auto& [level, record] : levels)
        written = written && WriteFile(Prefix.LinuxPath(std::string(FOLDER) + "\\level-" + std::to_string(level) +
                                                        ".bin"),
                                       std::string(record.begin(), record.end()));
    return written && registry.SetString(OVERRIDES, "powrprof", "native");
}

std::vector<std::string> cPowerLibraryStandIn::Calls() const
{
    return TextLines(ReadWholeFile(Prefix.LinuxPath(CALLS)));
}

void cPowerLibraryStandIn::ClearCalls() const
{
    std::filesystem::remove(Prefix.LinuxPath(CALLS));
}

std::optional<uint32_t> cPowerLibraryStandIn::Setting(bool ac, const std::string& subgroup,
                                                      const std::string& setting) const
{
    const std::string key = Key(ac, subgroup, setting);
    for (const std::string& line : TextLines(ReadWholeFile(Prefix.LinuxPath(SETTINGS))))
        if (line.starts_with(key))
            return static_cast<uint32_t>(std::stoul(line.substr(key.size())));
    return std::nullopt;
}

void cPowerLibraryStandIn::SetSetting(bool ac, const std::string& subgroup, const std::string& setting,
                                      uint32_t value) const
{
    const std::string key = Key(ac, subgroup, setting);
    std::string settings;
    bool replaced = false;
    for (const std::string& line : TextLines(ReadWholeFile(Prefix.LinuxPath(SETTINGS)))) {
        replaced = replaced || line.starts_with(key);
        settings += (line.starts_with(key) ? key + std::to_string(value) : line) + "\r\n";
    }
    if (!replaced)
        settings += key + std::to_string(value) + "\r\n";
    WriteFile(Prefix.LinuxPath(SETTINGS), settings);
}

void cPowerLibraryStandIn::Refuse(const std::string& callStart) const
{
    std::ofstream(Prefix.LinuxPath(REFUSE), std::ios::binary | std::ios::app) << callStart << "\r\n";
}
