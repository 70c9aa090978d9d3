#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TestPrefix.h"
#include "WineRegistry.h"

// The powrprof.dll stand-in (tests/helpers/SlhPowrprof.cpp) in a test's
// prefix: Wine's own lacks the power-setting functions and the power-policy
// levels. Only a test that installs it has it; the others keep Wine's, and
// with it the program's failure path. The prefix must outlive this object.
class cPowerLibraryStandIn {
public:
    // The active scheme the stand-in starts with (the balanced scheme).
    static constexpr const char* SCHEME = "381b4222-f694-41f0-9685-ff5bb260df2e";

    explicit cPowerLibraryStandIn(const cTestPrefix& prefix) : Prefix(prefix) {}

    // Puts the DLL (a Linux path) into the prefix's system directory, makes
    // Wine load it instead of its own, and gives it a Windows 7 desktop
    // machine: S1, S3, S4 and hybrid sleep, the balanced scheme's settings,
    // AC and DC policies, no administrator override, the legacy scheme 0.
    // False when a step failed.
    bool Install(const std::string& dllPath, const cWineRegistry& registry) const;

    // Every call it recorded, one a line: "NAME ARGUMENTS -> RESULT".
    std::vector<std::string> Calls() const;
    void ClearCalls() const;
    // A power setting of the active scheme (GUIDs in lower case); nothing
    // when it is not stored.
    std::optional<uint32_t> Setting(bool ac, const std::string& subgroup, const std::string& setting) const;
    void SetSetting(bool ac, const std::string& subgroup, const std::string& setting, uint32_t value) const;
    // From now on every call whose line (without its result) begins with
    // callStart fails as the system refuses it.
    void Refuse(const std::string& callStart) const;

private:
    const cTestPrefix& Prefix;
};
