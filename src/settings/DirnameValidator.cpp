#include "settings/DirnameValidator.h"

#include <vector>

#include "base/VekError.h"
#include "settings/ConfigPath.h"
#include "settings/ConfigValidator.h"
#include "settings/ConfigValue.h"

namespace settings_impl {

std::unique_ptr<ConfigValue> DirnameValidator::validate(const char* text) const {
    if (!text) QRT_THROW(ConfigValidator::InavlidValueError());
    if (rule_ != PathRule::kAny) {
        const ConfigPath path(text);
        const std::vector<std::string> parts = ConfigPath::components(path.text());
        const bool fromDrive = !parts.empty() && ConfigPath::isDrive(parts.front());
        const bool onShare = rule_ == PathRule::kFromDriveOrShare && ConfigPath::isOnShare(path.text());
        if (!fromDrive && !onShare) QRT_THROW(ConfigValidator::InavlidValueError());
    }
    return ConfigValue::fromText(kPathTextValue, text);
}

}  // namespace settings_impl
