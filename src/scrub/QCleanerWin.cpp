#include "QCleaner.h"
#include "registry/RegKey.h"

namespace qscrub {

bool QCleaner::isRegistered(const std::string& version, bool view64) {
    return RegKey::exists(view64 ? RegKey::hklm64() : RegKey::hklm32(),
                          "Software\\QuorSoft\\Quor Runtime Environment\\" + version);
}

}  // namespace qscrub
