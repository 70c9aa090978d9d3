// powrprof.dll for the Wine tests
//
// Stands in for the Windows power library, whose Wine version lacks the
// power-setting functions and the power-policy levels: a test that opts in
// puts it into the prefix's system directory with a DLL override. It keeps
// its state in files of the prefix that the test sets and reads, and
// records every call:
//   C:\powrprof\calls.log     one line per call: the function, its
//                             arguments (GUIDs in lower case) and " -> "
//                             with its result;
//   C:\powrprof\refuse.txt    when a call's line (without its result)
//                             begins with one of its lines, the call fails:
//                             ERROR_ACCESS_DENIED, STATUS_ACCESS_DENIED or
//                             FALSE with that last error;
//   C:\powrprof\scheme.txt    the active scheme's GUID (the balanced scheme
//                             without the file);
//   C:\powrprof\settings.txt  the power settings of the active scheme, one a
//                             line: "ac|dc SUBGROUP SETTING VALUE"; a setting
//                             not listed does not exist (ERROR_FILE_NOT_FOUND);
//   C:\powrprof\level-N.bin   what CallNtPowerInformation answers for level
//                             N (its output bytes); a call with input writes
//                             it; without the file the call goes to the
//                             system (NtPowerInformation);
//   C:\powrprof\legacy-active.txt, C:\powrprof\legacy-N.bin
//                             the legacy active scheme index and the
//                             POWER_POLICY record of scheme N.
// SetSuspendState is recorded and returns TRUE without sleeping.
#include <windows.h>

#include <powrprof.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "WholeFile.h"

namespace {

constexpr const char* FOLDER = "C:\\powrprof";
constexpr const char* CALLS = "C:\\powrprof\\calls.log";
constexpr const char* REFUSE = "C:\\powrprof\\refuse.txt";
constexpr const char* SCHEME = "C:\\powrprof\\scheme.txt";
constexpr const char* SETTINGS = "C:\\powrprof\\settings.txt";
constexpr const char* LEGACY_ACTIVE = "C:\\powrprof\\legacy-active.txt";
constexpr const char* BALANCED = "381b4222-f694-41f0-9685-ff5bb260df2e";
constexpr LONG STATUS_ACCESS_DENIED_ = static_cast<LONG>(0xC0000022);
constexpr LONG STATUS_BUFFER_TOO_SMALL_ = static_cast<LONG>(0xC0000023);
constexpr LONG STATUS_NOT_FOUND_ = static_cast<LONG>(0xC0000225);

bool WriteFileBytes(const std::string& path, const void* data, size_t size)
{
    CreateDirectoryA(FOLDER, nullptr);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

std::vector<std::string> Lines(const std::string& path)
{
    std::string text;
    AppendWholeFile(path, text);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

// Opened per line, so that the line is on disk even if the process is killed;
// appends of several processes do not mix within a line.
void Record(const std::string& line)
{
    CreateDirectoryA(FOLDER, nullptr);
    HANDLE file = CreateFileA(CALLS, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

bool Refused(const std::string& call)
{
    for (const std::string& line : Lines(REFUSE))
        if (call.compare(0, line.size(), line) == 0)
            return true;
    return false;
}

std::string Text(const GUID* guid)
{
    if (!guid)
        return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  static_cast<unsigned long>(guid->Data1), guid->Data2, guid->Data3, guid->Data4[0], guid->Data4[1],
                  guid->Data4[2], guid->Data4[3], guid->Data4[4], guid->Data4[5], guid->Data4[6], guid->Data4[7]);
    return text;
}

bool ParseGuid(const std::string& text, GUID& guid)
{
    unsigned long data1 = 0;
    unsigned data2 = 0, data3 = 0, bytes[8] = {};
    if (std::sscanf(text.c_str(), "%8lx-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x", &data1, &data2, &data3, &bytes[0],
                    &bytes[1], &bytes[2], &bytes[3], &bytes[4], &bytes[5], &bytes[6], &bytes[7]) != 11)
        return false;
    guid.Data1 = data1;
    guid.Data2 = static_cast<unsigned short>(data2);
    guid.Data3 = static_cast<unsigned short>(data3);
    for (int i = 0; i < 8; ++i)
        guid.Data4[i] = static_cast<unsigned char>(bytes[i]);
    return true;
}

std::string Number(unsigned long value)
{
    return std::to_string(value);
}

std::string Hex(unsigned long value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%lX", value);
    return text;
}

// Ends a call: records it with its result and hands the result back.
template <typename tResult>
tResult Done(const std::string& call, tResult result, const std::string& shown)
{
    Record(call + " -> " + shown);
    return result;
}

DWORD Done(const std::string& call, DWORD result)
{
    return Done(call, result, Number(result));
}

std::string ActiveScheme()
{
    const std::vector<std::string> lines = Lines(SCHEME);
    return lines.empty() ? BALANCED : lines.front();
}

std::string SettingKey(bool ac, const GUID* subgroup, const GUID* setting)
{
    return std::string(ac ? "ac " : "dc ") + Text(subgroup) + " " + Text(setting) + " ";
}

DWORD ReadIndex(const char* name, bool ac, const GUID* scheme, const GUID* subgroup, const GUID* setting,
                LPDWORD index)
{
    const std::string call = std::string(name) + " " + Text(scheme) + " " + Text(subgroup) + " " + Text(setting);
    if (Refused(call))
        return Done(call, ERROR_ACCESS_DENIED);
    if (!index)
        return Done(call, ERROR_INVALID_PARAMETER);
    if (!scheme || Text(scheme) != ActiveScheme())
        return Done(call, ERROR_FILE_NOT_FOUND);
    const std::string key = SettingKey(ac, subgroup, setting);
    for (const std::string& line : Lines(SETTINGS)) {
        if (line.compare(0, key.size(), key) == 0) {
            *index = std::strtoul(line.c_str() + key.size(), nullptr, 10);
            return Done(call, ERROR_SUCCESS, "0 " + Number(*index));
        }
    }
    return Done(call, ERROR_FILE_NOT_FOUND);
}

DWORD WriteIndex(const char* name, bool ac, const GUID* scheme, const GUID* subgroup, const GUID* setting,
                 DWORD index)
{
    const std::string call =
        std::string(name) + " " + Text(scheme) + " " + Text(subgroup) + " " + Text(setting) + " " + Number(index);
    if (Refused(call))
        return Done(call, ERROR_ACCESS_DENIED);
    if (!scheme || Text(scheme) != ActiveScheme())
        return Done(call, ERROR_FILE_NOT_FOUND);
    const std::string key = SettingKey(ac, subgroup, setting);
    std::string text;
    bool replaced = false;
    for (const std::string& line : Lines(SETTINGS)) {
        if (line.compare(0, key.size(), key) == 0) {
            text += key + Number(index) + "\r\n";
            replaced = true;
        } else {
            text += line + "\r\n";
        }
    }
    // Windows knows every setting; a new one is stored as any other.
    if (!replaced)
        text += key + Number(index) + "\r\n";
    if (!WriteFileBytes(SETTINGS, text.data(), text.size()))
        return Done(call, ERROR_WRITE_FAULT);
    return Done(call, ERROR_SUCCESS);
}

std::string LevelFile(int level)
{
    return std::string(FOLDER) + "\\level-" + Number(level) + ".bin";
}

std::string LegacyFile(UINT index)
{
    return std::string(FOLDER) + "\\legacy-" + Number(index) + ".bin";
}

BOOLEAN Legacy(const std::string& call, bool succeeded)
{
    if (!succeeded) {
        SetLastError(Refused(call) ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
        return Done(call, static_cast<BOOLEAN>(FALSE), "FALSE " + Number(GetLastError()));
    }
    return Done(call, static_cast<BOOLEAN>(TRUE), "TRUE");
}

using tNtPowerInformation = LONG(WINAPI*)(POWER_INFORMATION_LEVEL, PVOID, ULONG, PVOID, ULONG);

LONG AskTheSystem(POWER_INFORMATION_LEVEL level, PVOID input, ULONG inputLength, PVOID output,
                            ULONG outputLength)
{
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    const auto call = reinterpret_cast<tNtPowerInformation>(
        reinterpret_cast<void*>(ntdll ? GetProcAddress(ntdll, "NtPowerInformation") : nullptr));
    if (!call)
        return STATUS_NOT_FOUND_;
    return call(level, input, inputLength, output, outputLength);
}

}  // namespace

extern "C" {

// NTSTATUS, which the header defines as LONG for its declarations only.
LONG WINAPI CallNtPowerInformation(POWER_INFORMATION_LEVEL level, PVOID input, ULONG inputLength, PVOID output,
                                       ULONG outputLength)
{
    const int number = static_cast<int>(level);
    const std::string call = "CallNtPowerInformation " + Number(number) + " " + Number(inputLength) + " " +
                             Number(outputLength);
    const auto done = [&](LONG status) { return Done(call, status, Hex(static_cast<unsigned long>(status))); };
    if (Refused(call))
        return done(STATUS_ACCESS_DENIED_);
    const std::string file = LevelFile(number);
    std::string stored;
    if (input && inputLength > 0) {
        if (!AppendWholeFile(file, stored))
            return done(AskTheSystem(level, input, inputLength, output, outputLength));
        if (!WriteFileBytes(file, input, inputLength))
            return done(STATUS_ACCESS_DENIED_);
        return done(0);
    }
    if (!AppendWholeFile(file, stored))
        return done(AskTheSystem(level, input, inputLength, output, outputLength));
    if (!output || outputLength < stored.size())
        return done(STATUS_BUFFER_TOO_SMALL_);
    std::memcpy(output, stored.data(), stored.size());
    return done(0);
}

DWORD WINAPI PowerGetActiveScheme(HKEY, GUID** active)
{
    const std::string call = "PowerGetActiveScheme";
    if (Refused(call))
        return Done(call, ERROR_ACCESS_DENIED);
    GUID scheme{};
    if (!active || !ParseGuid(ActiveScheme(), scheme))
        return Done(call, ERROR_INVALID_PARAMETER);
    // The caller frees it with LocalFree, as Windows' own.
    *active = static_cast<GUID*>(LocalAlloc(LMEM_FIXED, sizeof(GUID)));
    if (!*active)
        return Done(call, ERROR_NOT_ENOUGH_MEMORY);
    **active = scheme;
    return Done(call, ERROR_SUCCESS, "0 " + Text(*active));
}

DWORD WINAPI PowerSetActiveScheme(HKEY, const GUID* scheme)
{
    const std::string call = "PowerSetActiveScheme " + Text(scheme);
    if (Refused(call))
        return Done(call, ERROR_ACCESS_DENIED);
    if (!scheme)
        return Done(call, ERROR_INVALID_PARAMETER);
    // Only the one scheme exists: setting it active again is what the
    // program does after its writes.
    if (Text(scheme) != ActiveScheme())
        return Done(call, ERROR_FILE_NOT_FOUND);
    return Done(call, ERROR_SUCCESS);
}

DWORD WINAPI PowerReadACValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, LPDWORD index)
{
    return ReadIndex("PowerReadACValueIndex", true, scheme, subgroup, setting, index);
}

DWORD WINAPI PowerReadDCValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, LPDWORD index)
{
    return ReadIndex("PowerReadDCValueIndex", false, scheme, subgroup, setting, index);
}

DWORD WINAPI PowerWriteACValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, DWORD index)
{
    return WriteIndex("PowerWriteACValueIndex", true, scheme, subgroup, setting, index);
}

DWORD WINAPI PowerWriteDCValueIndex(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, DWORD index)
{
    return WriteIndex("PowerWriteDCValueIndex", false, scheme, subgroup, setting, index);
}

// The description is the setting's GUID in UTF-16 with its terminator; a
// null buffer asks for the size.
DWORD WINAPI PowerReadDescription(HKEY, const GUID* scheme, const GUID* subgroup, const GUID* setting, PUCHAR buffer,
                                  LPDWORD size)
{
    const std::string call = "PowerReadDescription " + Text(scheme) + " " + Text(subgroup) + " " + Text(setting) +
                             " " + (size ? Number(*size) : std::string("null"));
    if (Refused(call))
        return Done(call, ERROR_ACCESS_DENIED);
    if (!size)
        return Done(call, ERROR_INVALID_PARAMETER);
    const std::string text = "Setting " + Text(setting);
    std::vector<WCHAR> wide(text.begin(), text.end());
    wide.push_back(0);
    const DWORD needed = static_cast<DWORD>(wide.size() * sizeof(WCHAR));
    if (!buffer) {
        *size = needed;
        return Done(call, ERROR_SUCCESS);
    }
    if (*size < needed) {
        *size = needed;
        return Done(call, ERROR_MORE_DATA);
    }
    std::memcpy(buffer, wide.data(), needed);
    *size = needed;
    return Done(call, ERROR_SUCCESS);
}

BOOLEAN WINAPI GetActivePwrScheme(PUINT index)
{
    const std::string call = "GetActivePwrScheme";
    if (Refused(call) || !index)
        return Legacy(call, false);
    const std::vector<std::string> lines = Lines(LEGACY_ACTIVE);
    *index = lines.empty() ? 0 : static_cast<UINT>(std::strtoul(lines.front().c_str(), nullptr, 10));
    return Legacy(call + " " + Number(*index), true);
}

BOOLEAN WINAPI SetActivePwrScheme(UINT index, PGLOBAL_POWER_POLICY global, PPOWER_POLICY policy)
{
    const std::string call = "SetActivePwrScheme " + Number(index) + (global ? " global" : " null") +
                             (policy ? " policy" : " null");
    if (Refused(call))
        return Legacy(call, false);
    const std::string text = Number(index);
    return Legacy(call, WriteFileBytes(LEGACY_ACTIVE, text.data(), text.size()));
}

BOOLEAN WINAPI ReadPwrScheme(UINT index, PPOWER_POLICY policy)
{
    const std::string call = "ReadPwrScheme " + Number(index);
    std::string stored;
    if (Refused(call) || !policy || !AppendWholeFile(LegacyFile(index), stored) ||
        stored.size() != sizeof(POWER_POLICY))
        return Legacy(call, false);
    std::memcpy(policy, stored.data(), sizeof(POWER_POLICY));
    return Legacy(call, true);
}

BOOLEAN WINAPI WritePwrScheme(PUINT index, LPTSTR name, LPTSTR description, PPOWER_POLICY policy)
{
    const std::string call = "WritePwrScheme " + (index ? Number(*index) : std::string("null")) +
                             (name ? " name" : " null") + (description ? " description" : " null");
    if (Refused(call) || !index || !policy)
        return Legacy(call, false);
    return Legacy(call, WriteFileBytes(LegacyFile(*index), policy, sizeof(POWER_POLICY)));
}

BOOLEAN WINAPI SetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeEventsDisabled)
{
    const std::string call = "SetSuspendState " + Number(hibernate) + " " + Number(force) + " " +
                             Number(wakeEventsDisabled);
    return Legacy(call, !Refused(call));
}

}  // extern "C"
