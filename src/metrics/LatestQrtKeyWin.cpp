/*
 * Runs the search for the newest other runtime on the registry view that fits the run, 32 or 64,
 * and turns exceptions into a log entry and false.
 */
#include "LatestQrtKey.h"

#include "base/Logger.h"
#include "version/ThisBuild.h"
#include "runtimes/QuorEnvironment.h"
#include "system/SysInfo.h"

bool GetLatestQrtKey(std::string& out) {
    try {
        return latestOtherRuntime(QuorEnvironment::installedQrt(IsRunning32Bit() ? 32 : 64), ThisBuild::kVersion, out);
    } catch (const std::exception& error) {
        QRT_LOG_CAUGHT(error);
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
    }
    return false;
}
