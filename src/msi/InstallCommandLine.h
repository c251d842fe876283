#pragma once

#include <string>

#include "msi/InstallAction.h"

namespace msi {

// A property value as the package engine's command line takes it: quotes doubled, empty as "",
// and enclosed in quotes when it holds a blank or a tab.
std::string quotePropertyValue(const std::string& value);

// The extra command line, a blank, then ` NAME=value` for every property in name order.
std::string commandLine(const InstallAction& action);

}  // namespace msi
