#pragma once

#include <string>
#include <vector>

// Which string-table message reports a configuration result code, and how it is filled.
struct ConfigErrorMessage {
    enum Arguments {
        kNone,          // no message: success (code 0) or an unknown code
        kEmpty,         // shown as it stands
        kText,          // one %s: the file path, key or argument list
        kTextAndLine,   // two %s: the file path and the malformed line's number
        kLoggedOnly,    // logged as it stands, never shown
    };
    unsigned messageId;
    Arguments arguments;
};

ConfigErrorMessage configErrorMessageFor(int code);

// The line number shown for a malformed file: the first recorded zero-based line index plus
// one, or "<line number>" when none was recorded.
std::string malformedLineText(const std::vector<unsigned>& errorLines);

enum ConfigMessageIds : unsigned {
    IDS_CONFIG_ERROR_TITLE = 3073,
    IDS_CONFIG_PATH_TOO_LONG = 3074,
    IDS_CONFIG_CANNOT_OPEN = 3075,
    IDS_CONFIG_NOT_PLAIN_TEXT = 3076,
    IDS_CONFIG_PATH_INVALID = 3077,
    IDS_CONFIG_NO_PERMISSION = 3078,
    IDS_CONFIG_MALFORMED = 3079,
    IDS_CONFIG_WRITE_FAILED = 3080,
    IDS_CONFIG_READ_ERROR = 3081,
    IDS_CONFIG_INTERNAL_ERROR = 3082,
    IDS_CONFIG_RENAME_ERROR = 3083,
    IDS_CONFIG_REMOVE_ERROR = 3084,
    IDS_CONFIG_INVALID_PARAMETER = 3086,
    IDS_CONFIG_PATH_NOT_PLAIN_TEXT = 3087,
    IDS_CONFIG_TOO_LONG = 3088,
    IDS_CONFIG_BAD_SWITCHES = 3089,
};
