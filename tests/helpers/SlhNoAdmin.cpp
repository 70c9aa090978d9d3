// slhnoadmin PROGRAM [ARGUMENTS...]
//
// Runs PROGRAM, a program in this program's folder (Slumberhold.exe), as a
// user without administrator rights: its token keeps the Administrators
// group for deny only, so an access check against that group fails. Waits
// for its end and exits with its exit code.
// Exit codes besides the program's: 3 usage, 4 failed (the reason on
// standard error).
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr int EXIT_USAGE = 3;
constexpr int EXIT_FAILED = 4;

int Failed(const char* step)
{
    std::fprintf(stderr, "slhnoadmin: %s failed, error %lu\n", step, GetLastError());
    return EXIT_FAILED;
}

std::string OwnFolder()
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    const size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
}

std::string Quoted(const std::string& argument)
{
    return argument.find_first_of(" \t") == std::string::npos ? argument : "\"" + argument + "\"";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: slhnoadmin PROGRAM [ARGUMENTS...]\n");
        return EXIT_USAGE;
    }
    std::string commandLine = Quoted(OwnFolder() + argv[1]);
    for (int i = 2; i < argc; ++i)
        commandLine += " " + Quoted(argv[i]);

    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &token))
        return Failed("OpenProcessToken");
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0,
                                  0, 0, &administrators))
        return Failed("AllocateAndInitializeSid");
    SID_AND_ATTRIBUTES denyOnly = {administrators, 0};
    HANDLE restricted = nullptr;
    if (!CreateRestrictedToken(token, 0, 1, &denyOnly, 0, nullptr, 0, nullptr, &restricted))
        return Failed("CreateRestrictedToken");

    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessAsUserA(restricted, nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process))
        return Failed("CreateProcessAsUser");
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = EXIT_FAILED;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    CloseHandle(restricted);
    FreeSid(administrators);
    CloseHandle(token);
    return static_cast<int>(exitCode);
}
