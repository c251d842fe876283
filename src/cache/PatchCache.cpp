#include "PatchCache.h"

#include <stdexcept>

#include "base/Logger.h"
#include "base/SystemErrorText.h"
#include "base/VekError.h"
#include "system/HeldFolders.h"
#include "system/SysInfo.h"

namespace {

const char* const kBaseImage = "baseimage8";

}  // namespace

std::string getPatchCache(int arch) {
    if (arch != 32 && arch != 64) QRT_THROW(std::runtime_error("getPatchCache() failed, invalid arch passed"));
    return SysInfo::getCommonAppDataDir() + "\\Ostrane\\Quor\\" + (arch == 32 ? "installcache" : "installcache_x64");
}

void DeletePatchCacheBaseImages() {
    for (const int arch : {32, 64}) {
        // ProgramData lets ordinary users create folders: the image is deleted only in the real
        // cache folder, never through a link (a refusal is logged, and nothing is deleted).
        const std::string cache = getPatchCache(arch);
        HeldFolders folders;
        if (folders.holdPath(cache) != ERROR_SUCCESS) continue;
        const DWORD result = folders.deleteFile(kBaseImage);
        if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND || result == HeldFolders::kLinkRefused) continue;
        QRT_LOG_ERROR("DeleteFile(" << cache << "\\" << kBaseImage << ")" << " failed with " << systemErrorText(result));
        throw std::runtime_error("DeleteFile failed");
    }
}
