#include "LatestQrtKey.h"

#include "base/Logger.h"
#include "version/ThisBuild.h"
#include "runtimes/QuorEnvironment.h"

bool GetLatestQrtKey(int arch, std::string& out) {
    try {
        return latestOtherRuntime(QuorEnvironment::installedQrt(arch), ThisBuild::kVersion, out);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return false;
}
