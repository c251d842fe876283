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
