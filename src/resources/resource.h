#pragma once

// Resource type and ids of the embedded packages.
#define QRT_PACKAGE_RESOURCE_TYPE "QUOR_INSTALLER"
#define IDR_RUNTIME_PACKAGE 103
#define IDR_AUTO_UPDATE_PACKAGE 105

// Strings of the entry sequence.
#define IDS_WARNING_CAPTION 115
#define IDS_INSTALL_IN_PROGRESS_CAPTION 116
#define IDS_INSTALL_IN_PROGRESS_TEXT 117
#define IDS_OLD_WINDOWS_TEXT 120

// Strings of the existing-installation checks.
#define IDS_UNABLE_TO_REINSTALL_TEXT 2047
#define IDS_NEWER_BUILD_EXISTS_TEXT 2048
#define IDS_NEWER_BUILD_EXISTS_CAPTION 2049
#define IDS_UNABLE_TO_REINSTALL_CAPTION 2050

// The SHA-256 digest (64 lower-case hexadecimal digits) of this language's welcome banner.
#define IDS_BANNER_DIGEST 4008
