#pragma once
#include <cstdint>

#include "platform/PowerPolicy.h"

// The texts of the power configuration, every family. The user sees them
// and quotes them in support requests: they stay exactly as they are,
// spelling included. Only the osconfig sources include this.
namespace OSConfigurationText {

inline constexpr const char* NAME_BASE = "Unidentified Windows version";
inline constexpr const char* NAME_XP = "Windows XP";
inline constexpr const char* NAME_XP_MCE = "Windows XP MCE";
inline constexpr const char* NAME_SERVER2003 = "Windows server 2003";
inline constexpr const char* NAME_VISTA = "Windows Vista";
inline constexpr const char* NAME_VISTA_MC = "Windows Vista MC";
inline constexpr const char* NAME_WINDOWS7 = "Windows 7";
inline constexpr const char* NAME_WINDOWS7_MC = "Windows 7 MC";

inline constexpr const char* UNKNOWN_STATE = "??";
// Hybrid sleep has names only in the families that offer it.
inline constexpr const char* HYBRID_SHORT = "S3+4";
inline constexpr const char* HYBRID_LONG = "S3+4 - Hybrid sleep";

inline constexpr const char* CAPTION_ERROR = "Error";
inline constexpr const char* CAPTION_POWRPROF = "powrprof.dll";
inline constexpr const char* CAPTION_NO_ADMINISTRATOR = "No administrator rights";
inline constexpr const char* CAPTION_READ_SCHEME = "ReadPwrScheme";
inline constexpr const char* CAPTION_WRITE_SCHEME = "WritePwrScheme";

inline constexpr const char* CANNOT_LOAD_DLL = "Cannot load dll.";
inline constexpr const char* GET_PROC_ADDRESS_FAILED = "GetProcAddress failed.";

// By status: access denied, buffer too small, anything else.
inline constexpr const char* READ_CAPABILITIES[] = {
    "Reading power capabilities failed, you need administrator rights for this!",
    "Reading power capabilities failed, buffer too small.",
    "Reading power capabilities failed, unknown error.",
};
inline constexpr const char* READ_POWER_INFORMATION[] = {
    "Reading PowerInformation failed, you need administrator rights for this!",
    "Reading PowerInformation failed, buffer too small.",
    "Reading PowerInformation failed, unknown error.",
};
inline constexpr const char* READ_POWER_POLICY[] = {
    "Reading power policy failed, you need administrator rights for this!",
    "Reading power policy failed, buffer too small.",
    "Reading power policy failed, unknown error.",
};
inline constexpr const char* WRITE_POWER_POLICY[] = {
    "Writing power policy failed, you need administrator rights for this!",
    "Writing power policy failed, buffer too small.",
    "Writing power policy failed, unknown error.",
};

inline constexpr const char* INSTALL_FIX_FAILED = "Installing the fix failed, unsufficient rights?";
inline constexpr const char* REMOVE_FIX_FAILED = "Removing the fix failed, unsufficient rights?";
inline constexpr const char* REMOVE_USBBIOSHACKS_FAILED = "Removing USBBIOSHACKS failed, unsufficient rights?";
inline constexpr const char* REMOVE_SELECTIVE_SUSPEND_FAILED =
    "Removing DisableSelectiveSuspend failed, unsufficient rights?";
inline constexpr const char* REMOVE_FORCE_ENUMERATION_FAILED =
    "Removing DisableForceEnumeration failed, unsufficient rights?";

// For an error the system has no text for.
inline constexpr const char* ERROR_CODE = "Error ";

inline constexpr const char* NO_ACTIVE_SCHEME = "Unable to get active power scheme.";
inline constexpr const char* RELOAD_SCHEME_FAILED = "Reloading active power scheme failed.";

inline constexpr const char* NO_ADMINISTRATOR =
    "Changing this setting requires administrator rights.\rPlease logon using an administrator account.\r\r"
    "After configuring, SLH will run on limited accounts.";
inline constexpr const char* NO_ADMINISTRATOR_VISTA =
    "Changing this setting requires administrator rights.\r\rPlease start SLH by right-clicking the executable\r"
    "or shortcut and choose \"Run as administrator\".";

inline constexpr const char* CAPTION_DESCRIPTION = "PowerReadDescription";
inline constexpr const char* DESCRIPTION_FAILED = "FAILED!";
inline constexpr const char* CAPTION_APPLY_FAILED = "Error!";
inline constexpr const char* APPLY_FAILED = "Failed to set PowerValue.";
inline constexpr const char* CAPTION_AWAY_MODE = "Away mode";
inline constexpr const char* CAPTION_ALLOW_PREVENT_SLEEP = "Allow prevent sleep";
inline constexpr const char* READ_AC_FAILED = "PowerReadACValueIndex failed";
inline constexpr const char* WRITE_AC_FAILED = "PowerWriteACValueIndex failed";
inline constexpr const char* WRITE_DC_FAILED = "PowerWriteDCValueIndex failed";

// The commands the families run.
inline constexpr const char* POWERCFG = "powercfg.exe";
inline constexpr const char* HIBERNATE_ON = "/hibernate on";
inline constexpr const char* HIBERNATE_OFF = "/hibernate off";
inline constexpr const char* RESUME_PASSWORD_ON = "/GLOBALPOWERFLAG on /OPTION RESUMEPASSWORD";
inline constexpr const char* RESUME_PASSWORD_OFF = "/GLOBALPOWERFLAG off /OPTION RESUMEPASSWORD";
inline constexpr const char* HYBRID_AC =
    "-setacvalueindex SCHEME_CURRENT SUB_SLEEP 94ac6d29-73ce-41a6-809f-6363ba21b47e ";
inline constexpr const char* HYBRID_DC =
    "-setdcvalueindex SCHEME_CURRENT SUB_SLEEP 94ac6d29-73ce-41a6-809f-6363ba21b47e ";
inline constexpr const char* SET_ACTIVE = "-setactive SCHEME_CURRENT";
inline constexpr const char* USER_ACCOUNTS_SHELL = "\\CMD.EXE";
inline constexpr const char* USER_ACCOUNTS_PARAMETERS =
    "/c start /wait rundll32.exe SHELL32.DLL,Control_RunDLL nusrmgr.cpl,,0";
inline constexpr const char* NETPLWIZ = "\\Netplwiz.exe";
inline constexpr const char* SHUTDOWN_PRIVILEGE = "SeShutdownPrivilege";

// The text of a status of CallNtPowerInformation, out of one of the
// three-text tables above.
inline const char* ForStatus(const char* const (&texts)[3], uint32_t status)
{
    if (status == POWER_STATUS_ACCESS_DENIED)
        return texts[0];
    if (status == POWER_STATUS_BUFFER_TOO_SMALL)
        return texts[1];
    return texts[2];
}

}  // namespace OSConfigurationText
