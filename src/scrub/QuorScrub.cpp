#include "QuorScrub.h"

#include "QCleaner.h"
#include "version/Version.h"

namespace qscrub {

namespace {

// Runtimes from 1.4.2 up to 1.6.0_9 were only ever registered under the usual code.
bool hasOnlyTheUsualCode(const QuorVersionDetails& version) {
    return QuorVersionDetails("1.4.2") <= version && version < QuorVersionDetails("1.6.0_10");
}

}  // namespace

std::vector<std::string> QuorScrub::productCodesToTry(const std::string& version, int arch) {
    std::vector<std::string> codes{QCleaner::getProductGUID(version, arch, false)};
    const QuorVersionDetails parsed(version);
    if (hasOnlyTheUsualCode(parsed)) return codes;
    const std::string release = std::to_string(parsed.major()) + "." + std::to_string(parsed.minor()) + "." +
                                std::to_string(parsed.micro()) + "_";
    for (int32_t update = parsed.update(); update >= 0; --update)
        codes.push_back(QCleaner::getProductGUID(release + std::to_string(update), arch, true));
    return codes;
}

std::string QuorScrub::uninstallArguments(const std::string& productCode) {
    return "REBOOT=Suppress /x " + productCode + " /qn";
}

bool QuorScrub::isSuccessExitCode(int32_t exitCode) { return exitCode == 0 || exitCode == 3010; }

}  // namespace qscrub
