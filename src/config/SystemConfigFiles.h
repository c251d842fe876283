#pragma once

#include "config/ConfigFiles.h"

// The configuration's files on this machine.
class SystemConfigFiles : public ConfigFiles {
public:
    bool opensForReading(const std::string& path) const override;
    // The file in its folder held from the root of its drive: a link on the way is refused
    // (logged), never followed.
    void deleteFile(const std::string& path) override;
};
