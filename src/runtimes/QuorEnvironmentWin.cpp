/*
 * Turns registry keys into a list of installed products. list() goes through the 32-bit view
 * before the 64-bit one and, within a view, runtimes before kits. For each selected pair
 * detectQuor() opens the family's key and passes its subkey names to readVersionKey(). All groups
 * append to one vector, so findVersion() later meets the entries in group order and, inside a
 * group, in enumeration order.
 */
#include <stdexcept>

#include "QuorEnvironment.h"
#include "base/Logger.h"
#include "base/Tstrings.h"
#include "base/VekError.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"
#include "system/SysInfo.h"

namespace {

enum Kind { kRuntime = 0, kDevelopmentKit = 1 };

const RegKey& viewRoot(int arch) {
    if (arch == 32) return RegKey::hklm32();
    if (arch == 64) return RegKey::hklm64();
    QRT_THROW(std::runtime_error("unexpected arch: " + std::to_string(arch)));
}

InstalledQuor readVersionKey(const RegKey& productKey, const std::string& name, int arch, int kind) {
    const RegKey versionKey = RegKey::open(productKey, name);
    const std::string home = versionKey.queryString("QuorHome");
    bool isStatic = kind == kDevelopmentKit;
    std::string versionText = name;
    // The MSI subkey is optional. A non-empty FullVersion is parsed instead of the key name, so
    // the key 1.8.0_51 with FullVersion 1.8.0_51-b16 gives an entry with build 16.
    if (RegKey::exists(versionKey, "MSI")) {
        const RegKey msi = RegKey::open(versionKey, "MSI");
        const std::string fullVersion = msi.queryStringOr("FullVersion", "");
        if (!fullVersion.empty()) versionText = fullVersion;
        if (tstrings::equalsText(msi.queryStringOr("MODE", ""), "S", tstrings::kIgnoreCase)) isStatic = true;
    }
    return InstalledQuor{ProductId(kind == kRuntime, arch, QuorVersionDetails(versionText)), home, isStatic};
}

// One kind of product in one registry view; a version key that cannot be read is left out.
void detectQuor(const std::string& softwareKey, int arch, int kind, std::vector<InstalledQuor>& found) {
    // This check and viewRoot() stand outside the try below, so a wrong kind or arch reaches the
    // caller instead of being logged.
    if (kind != kRuntime && kind != kDevelopmentKit)
        QRT_THROW(std::runtime_error("unexpected type: " + std::to_string(kind)));
    const RegKey& root = viewRoot(arch);
    const std::string path =
        softwareKey + "\\" + (kind == kRuntime ? regnames::kRuntimeFamily : regnames::kDevelopmentKitFamily);
    if (!RegKey::exists(root, path)) return;
    const RegKey productKey = RegKey::open(root, path);
    for (const std::string& name : productKey.enumSubkeys()) {
        // A name such as 1.8 is dropped before the try, so it leaves no log line.
        if (name.size() < 4) continue;
        // The try sits inside the loop so that a key without QuorHome, or with a version that does
        // not parse, costs only its own entry.
        try {
            found.push_back(readVersionKey(productKey, name, arch, kind));
        } catch (const std::exception& error) {
            QRT_LOG_CAUGHT(error);
        } catch (...) {
            QRT_LOG_UNKNOWN_EXCEPTION();
        }
    }
}

}  // namespace

QuorEnvironment::Source QuorEnvironment::Source::machine() { return Source{regnames::kProductKey, IsNativeAmd64()}; }

std::vector<InstalledQuor> QuorEnvironment::installedQrt(int arch) {
    if (arch == 32) return list(kRuntimes | kView32);
    if (arch == 64) return list(kRuntimes | kView64);
    QRT_THROW(std::runtime_error("unexpected arch: " + std::to_string(arch)));
}

std::vector<InstalledQuor> QuorEnvironment::list(unsigned flags) { return list(flags, Source::machine()); }

std::vector<InstalledQuor> QuorEnvironment::list(unsigned flags, const Source& source) {
    std::vector<InstalledQuor> found;
    for (const int arch : {32, 64}) {
        if (!(flags & (arch == 32 ? kView32 : kView64))) continue;
        // Asking for the 64-bit view on a machine without one is no error; it adds nothing.
        if (arch == 64 && !source.has64BitView) continue;
        if (flags & kRuntimes) detectQuor(source.softwareKey, arch, kRuntime, found);
        if (flags & kDevelopmentKits) detectQuor(source.softwareKey, arch, kDevelopmentKit, found);
    }
    return found;
}
