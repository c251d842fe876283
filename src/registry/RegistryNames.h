#pragma once

// The registry keys and values the installer shares with the runtime's package, the
// auto-update component and the install counters, each spelled here once. Paths are below
// HKEY_LOCAL_MACHINE unless said otherwise; the view each is read in is the caller's choice.
namespace regnames {

// The vendor's key: the package's status values and browser restart requests, and the parent of
// the installed products' keys.
constexpr const char* kProductKey = "SOFTWARE\\QuorSoft";
// The installed products' family keys below kProductKey, one version key each below them.
constexpr const char* kRuntimeFamily = "Quor Runtime Environment";
constexpr const char* kDevelopmentKitFamily = "Quor Development Kit";
// kProductKey\kRuntimeFamily in one piece.
constexpr const char* kRuntimeKey = "SOFTWARE\\QuorSoft\\Quor Runtime Environment";
// Sub-key of kProductKey that exists while a silent install runs.
constexpr const char* kSilentInstallMarker = "SilentInstall";

// The auto-update component's policy values (below HKLM, and below HKCU for the user's own).
constexpr const char* kPolicyKey = "SOFTWARE\\QuorSoft\\Quor Update\\Policy";
// Sub-key of kPolicyKey with the component's check settings.
constexpr const char* kPolicyCheckSubkey = "qucheck";
// The auto-update component's own registration (32-bit view).
constexpr const char* kAutoUpdateKey = "SOFTWARE\\QuorSoft\\Auto Update";
// The install counters (32-bit view).
constexpr const char* kMetricsKey = "Software\\QrtMetrics";

// Values of kProductKey.
constexpr const char* kInstallStatus = "InstallStatus";
constexpr const char* kInstallerXmlUrl = "InstallerXmlURL";
constexpr const char* kMsiStatusError = "MSIStatusError";
constexpr const char* kMsiStatusExtendedError = "MSIStatusExtendedError";
constexpr const char* kIeRestart = "IERESTART";
constexpr const char* kFirefoxRestart = "FIREFOXRESTART";
// Value of kPolicyKey.
constexpr const char* kPostStatusUrl = "PostStatusUrl";
// Value of kAutoUpdateKey.
constexpr const char* kAutoUpdateVersion = "AUVersion";
// Value of kMetricsKey that the package leaves.
constexpr const char* kDeployStatus = "RegDeployStatus";

}  // namespace regnames
