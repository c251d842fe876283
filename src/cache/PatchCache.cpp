#include "PatchCache.h"

#include <stdexcept>

#include "base/VekError.h"
#include "system/FileUtils.h"
#include "system/SysInfo.h"

std::string getPatchCache(int arch) {
    if (arch != 32 && arch != 64) QRT_THROW(std::runtime_error("getPatchCache() failed, invalid arch passed"));
    return SysInfo::getCommonAppDataDir() + "\\Ostrane\\Quor\\" + (arch == 32 ? "installcache" : "installcache_x64");
}

void DeletePatchCacheBaseImages() {
    for (const int arch : {32, 64}) {
        const std::string image = getPatchCache(arch) + "\\baseimage8";
        if (FileUtils::exists(image)) FileUtils::deleteFile(image);
    }
}
