/*
 * Builds a Config on a RegData store of the requested storage format, with the default random
 * source.
 */
#include "Config.h"
#include "RegData.h"

namespace au {

Config::Config(bool newFormat) : Config(std::make_unique<RegData>(newFormat)) {}

}  // namespace au
