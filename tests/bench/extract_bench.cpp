// extract_bench MODULE FOLDER ROUNDS [--no-hold]: writes the package resource (type
// "QUOR_INSTALLER", id 103) of MODULE, a resource file loaded as data, into FOLDER the way the
// installer extracts its package (WriteInstallerResource: 8 KiB writes, then the hold with its
// read-back comparison), ROUNDS times, and prints "extract ms: N" for each round. --no-hold
// leaves out the hold, to tell its share. A benchmark tool, not a test.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "base/Tstrings.h"
#include "cache/HeldPackage.h"
#include "cache/PackageExtraction.h"

namespace {

const int kPackageResourceId = 103;

double elapsedMs(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool hold = !(argc == 5 && std::wcscmp(argv[4], L"--no-hold") == 0);
    if (argc != 4 && hold) {
        std::fprintf(stderr, "usage: extract_bench MODULE FOLDER ROUNDS [--no-hold]\n");
        return 2;
    }
    const HMODULE module = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) {
        std::fprintf(stderr, "cannot load %ls: error %lu\n", argv[1], GetLastError());
        return 1;
    }
    const std::string path = tstrings::toUtf8(argv[2]) + "\\package.msi";
    const int rounds = static_cast<int>(std::wcstol(argv[3], nullptr, 10));
    for (int round = 0; round < rounds; ++round) {
        LARGE_INTEGER start, end;
        QueryPerformanceCounter(&start);
        HeldPackage held;
        std::string failedStep;
        const PackageWriteResult result =
            WriteInstallerResource(module, kPackageResourceId, path, hold ? &held : nullptr, failedStep);
        held.release();
        QueryPerformanceCounter(&end);
        if (result != kPackageWritten) {
            std::fprintf(stderr, "extraction failed (%d) at %s: error %lu\n", result, failedStep.c_str(), GetLastError());
            return 1;
        }
        std::printf("extract ms: %.1f\n", elapsedMs(start, end));
        std::fflush(stdout);
        DeleteFileW(tstrings::toUtf16(path).c_str());
    }
    FreeLibrary(module);
    return 0;
}
