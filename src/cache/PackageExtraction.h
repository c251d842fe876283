#pragma once

#include <windows.h>

#include <string>

#include "cache/SystemFailure.h"

class HeldPackage;

// What became of a package resource written to a file.
enum PackageWriteResult {
    kPackageWriteFailed = -2,  // the file could not be written or held; see WriteInstallerResource
    kPackageLinkRefused = -1,  // the file or its folder is a link (logged; see HeldFolders)
    kPackageResourceMissing = 0,
    kPackageWritten = 1,
};

// Writes the package resource `resourceId` of type "QUOR_INSTALLER" in `instance` to `path`
// (emptied first when it exists), in writes of at most 8192 bytes, never through a link in the
// place of the file or its folder. With `held`, the written file is then held (see HeldPackage)
// and checked to be exactly the resource; keep `held` until the package is installed.
// Never ends the process: on kPackageWriteFailed, `failedStep` names the step that failed
// ("Installer : Wrapper.CreateFile ", "...WriteFile (In small chunks) ", "...CloseHandle ",
// "...HoldPackage ") and GetLastError() gives its system error.
PackageWriteResult WriteInstallerResource(HINSTANCE instance, int resourceId, const std::string& path,
                                          HeldPackage* held, std::string& failedStep);

// WriteInstallerResource for a package without which the run cannot go on: 1 when written, 0
// when the resource is missing, kPackageLinkRefused for a link, kPackageWriteFailed for any other
// failure, with its step and system error in `failure` (logged here; the run decides the rest).
int ExtractInstallerResource(HINSTANCE instance, int resourceId, const std::string& path, SystemFailure& failure,
                             HeldPackage* held = nullptr);
