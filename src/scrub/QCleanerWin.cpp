/*
 * Tests whether a version's runtime key exists in the chosen registry view, without reading its
 * values.
 */
#include "QCleaner.h"
#include "registry/RegKey.h"
#include "registry/RegistryNames.h"

namespace qscrub {

bool QCleaner::isRegistered(const std::string& version, bool view64) {
    return RegKey::exists(view64 ? RegKey::hklm64() : RegKey::hklm32(),
                          std::string(regnames::kRuntimeKey) + "\\" + version);
}

}  // namespace qscrub
