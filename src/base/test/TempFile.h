#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

// A uniquely named file in the temporary folder, removed when the object goes.
class TempFile {
public:
    explicit TempFile(const std::string& stem) {
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(random()) + ".tmp");
    }
    ~TempFile() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // A copy would delete the file while the other object still uses it.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::string path() const { return path_.string(); }
    std::string read() const { return readFile(path_.string()); }
    static std::string readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};
