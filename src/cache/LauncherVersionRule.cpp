/*
 * Compares the major and third fields: 8.0.20 and 9.0.0 match, 8.0.19 does not.
 */
#include "LauncherVersionRule.h"

bool isStrayLauncherVersion(const FileUtils::FileVersion& version) {
    return (version.major >= 8 && version.third >= 20) || version.major >= 9;
}
