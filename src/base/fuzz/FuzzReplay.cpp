// A fuzz target without the fuzzing engine: runs each input file given (every file of a folder
// given) once, or -repeat=N times, through the target. The native build runs the corpora this
// way under its sanitizers, and a profiler sees one input's path without the engine's own work.
//   NAME_replay [-repeat=N] FILE_OR_FOLDER...
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::string> inputFiles(int argc, char** argv, long& repeat) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-repeat=", 8) == 0) {
            repeat = std::strtol(argv[i] + 8, nullptr, 10);
            continue;
        }
        const std::filesystem::path path(argv[i]);
        if (!std::filesystem::is_directory(path)) {
            files.push_back(path.string());
            continue;
        }
        for (const auto& entry : std::filesystem::directory_iterator(path))
            if (entry.is_regular_file()) files.push_back(entry.path().string());
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    long repeat = 1;
    const std::vector<std::string> files = inputFiles(argc, argv, repeat);
    if (files.empty() || repeat < 1) {
        std::fprintf(stderr, "usage: %s [-repeat=N] FILE_OR_FOLDER...\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (long round = 0; round < repeat; ++round)
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("%zu inputs run %ld times\n", files.size(), repeat);
    return 0;
}
