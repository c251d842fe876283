/*
 * Builds the property text for a package install from an action's free text and its property map.
 */
#include "msi/InstallCommandLine.h"

#include "base/Tstrings.h"

namespace msi {

std::string quotePropertyValue(const std::string& value) {
    // Doubling must come before enclosing, or the outer quotes would be doubled too.
    std::string quoted = tstrings::replaceAll(value, "\"", "\"\"");
    if (quoted.empty()) return "\"\"";
    if (quoted.find_first_of(" \t") != std::string::npos) quoted = "\"" + quoted + "\"";
    return quoted;
}

std::string commandLine(const InstallAction& action) {
    const std::string extra = tstrings::trim(action.extraCommandLine, " \t");
    std::string properties;
    for (const auto& property : action.properties)
        properties += " " + property.first + "=" + quotePropertyValue(property.second);
    // Removes the blank before the first property; a value ending in a blank keeps it, since its
    // closing quote comes last.
    properties = tstrings::trim(properties, " \t");
    if (!extra.empty() && !properties.empty()) return extra + " " + properties;
    return extra + properties;
}

}  // namespace msi
