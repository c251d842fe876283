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

// Wizard dialog templates.
#define IDD_WELCOME 110
#define IDD_CHANGE_FOLDER 113
#define IDD_SETUP_PROGRESS 4003

// Bitmaps of the wizard: header, success and error marks, default progress banner.
#define IDB_HEADER 2041
#define IDB_SUCCESS_MARK 3036
#define IDB_ERROR_MARK 3066
#define IDB_PROGRESS_BANNER 4007

// Controls shared by the wizard templates.
#define IDC_HEADER 2040
#define IDC_BODY_BAND 1014

// Welcome page.
#define IDC_WELCOME_TITLE 1016
#define IDC_WELCOME_TEXT 1017
#define IDC_WELCOME_NOTE 1019
#define IDC_CHANGE_FOLDER_CHECK 1025
#define IDC_DATA_LINK 487001
#define IDC_LICENSE_LINK 487002

// Destination-folder page; Back is also the page's end code.
#define IDC_CHANGE 1028
#define IDC_BACK 1029
#define IDC_FOLDER_TITLE 1031
#define IDC_FOLDER_HINT 1032
#define IDC_FOLDER_LABEL 1033
#define IDC_FOLDER_PATH 1034

// Progress page.
#define IDC_BANNER 4004
#define IDC_PROGRESS_BAR 4005
#define IDC_STATUS_TEXT 4006

// Strings of the wizard.
#define IDS_LICENSE_URL 2035
#define IDS_DATA_URL 2036
#define IDS_WELCOME_TITLE 2037
#define IDS_WELCOME_TEXT 2039
#define IDS_CANCEL_QUESTION 2042
#define IDS_SETUP_CAPTION 2043
#define IDS_BROWSE_FOLDER_TITLE 2046

// Final pages: complete, incomplete, browser plug-in disabled, restore security prompts.
#define IDD_SETUP_COMPLETE 117
#define IDD_SETUP_COMPLETE_ERROR 118
#define IDD_QUOR_PLUGIN 119
#define IDD_RESTORE_SECURITY 120

// Complete page. The alternative titles and marks are kept hidden.
#define IDC_SUCCESS_MARK 3035
#define IDC_COMPLETE_TITLE 3037
#define IDC_COMPLETE_UPDATE_TEXT 3038
#define IDC_VERIFY_TEXT 3039
#define IDC_UPDATE_LINK 3041
#define IDC_RESTART_NOTE 3043
#define IDC_RESTART_CHECK 3044
#define IDC_SECURITY_TEXT 3045
#define IDC_SECURITY_LINK 3046
#define IDC_COMPLETE_ALT_TITLE 3049
#define IDC_COMPLETE_ALT_MARK 3050
#define IDC_COMPLETE_ALT_TITLE2 3051
#define IDC_COMPLETE_ALT_MARK2 3052
// Shown when the install needs Windows to restart.
#define IDC_WINDOWS_RESTART_TEXT 3053

// Incomplete page.
#define IDC_ERROR_MARK 3065
#define IDC_ERROR_TITLE 3067
#define IDC_ERROR_HELP_TEXT 3068
#define IDC_HELP_LINK 3069
#define IDC_ERROR_CODE 3071

// Browser plug-in disabled page.
#define IDC_PLUGIN_TITLE 5001
#define IDC_PLUGIN_TEXT 5002

// Restore security prompts page.
#define IDC_RESTORE_CHECK 6001
#define IDC_RESTORE_TITLE 6002
#define IDC_RESTORE_TEXT 6003
#define IDC_RESTORE_LINK 6005

// Strings of the final pages.
#define IDS_COMPLETE_TITLE 2056
#define IDS_RESTART_CAPTION 2061
#define IDS_RESTART_QUESTION 2062
#define IDS_UPDATE_SETTINGS_URL 2063
#define IDS_HELP_CENTER_URL 3070
#define IDS_ERROR_CODE 3072
#define IDS_RESTORE_PROMPTS_URL 6006
