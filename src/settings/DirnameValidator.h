#pragma once

#include "settings/IConfigValueValidator.h"

namespace settings_impl {

// Which paths a path key takes.
enum class PathRule {
    kFromDrive,         // a valid ConfigPath that starts with a drive ("C:\...")
    kAny,               // any text
    kFromDriveOrShare,  // as kFromDrive, or a valid ConfigPath on a share ("\\server\share\...")
};

// Accepts a folder or file path as path text (type 101): the text must follow the key's rule
// (a ConfigPath's checks raise 310, 311 or 312).
class DirnameValidator : public IConfigValueValidator {
public:
    explicit DirnameValidator(PathRule rule) : rule_(rule) {}
    std::unique_ptr<ConfigValue> validate(const char* text) const override;

private:
    PathRule rule_;
};

}  // namespace settings_impl
