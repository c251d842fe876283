/*
 * Answers the process-wide locale for handlers that do not override it.
 */
#include "WindowHandler.h"

#include "UISettings.h"

namespace ui {

std::string WindowHandler::getLocale() { return UISettings::processWide().locale; }

}  // namespace ui
