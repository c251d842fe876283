/*
 * Fetches a message by its id and converts it to UTF-8.
 */
#include "config/ModuleConfigMessages.h"

#include "base/Tstrings.h"
#include "locale/StringResource.h"

std::string ModuleConfigMessages::text(unsigned id) const {
    return tstrings::toUtf8(StringResource(id, module_).wide());
}
