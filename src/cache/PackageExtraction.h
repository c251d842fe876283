#pragma once

#include <windows.h>

#include <string>

class HeldPackage;

// Writes the package resource `resourceId` of type "QUOR_INSTALLER" in `instance` to `path`
// (replaced when it exists), in writes of at most 8192 bytes. Returns 1 when written, 0 when
// the resource is missing. Any other failure ends the process through FailWithSystemError
// with `silent`.
// With `held`, the written file is then held (see HeldPackage) and checked to be exactly the
// resource; a file that cannot be held or differs also ends the process. Keep `held` until
// the package is installed.
int ExtractInstallerResource(HINSTANCE instance, int resourceId, const std::string& path, bool silent,
                             HeldPackage* held = nullptr);
