#pragma once

#include <string>

namespace qscrub {

// What the uninstaller needs to know about an installed runtime version.
class QCleaner {
public:
    // The Windows Installer product code (with braces) of a runtime version and architecture;
    // `familyForm` gives the code shared by the versions of one family. Versions below 1.4.2
    // throw std::runtime_error.
    static std::string getProductGUID(const std::string& version, int arch, bool familyForm);

#ifdef _WIN32
    // Whether regnames::kRuntimeKey\<version> exists in that HKLM view.
    static bool isRegistered(const std::string& version, bool view64);
#endif
};

}  // namespace qscrub
