#pragma once

#include <set>
#include <string>
#include <vector>

#include "config/ConfigFiles.h"

// Files for tests: the readable ones are named by the test; the paths asked about and the
// deletions are recorded.
class RecordingConfigFiles : public ConfigFiles {
public:
    bool opensForReading(const std::string& path) const override {
        asked.push_back(path);
        return readable.count(path) != 0;
    }
    void deleteFile(const std::string& path) override { deleted.push_back(path); }

    std::set<std::string> readable;
    mutable std::vector<std::string> asked;
    std::vector<std::string> deleted;
};
