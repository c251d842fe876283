/*
 * Maps a configuration result code to its string-table message and the way its text is filled in.
 * Codes without an entry, such as 0 for success and 303 for a missing key, give message id 0 with
 * kNone, so a caller has to look at the kind of arguments before it loads a string.
 */
#include "ConfigErrorMessages.h"

ConfigErrorMessage configErrorMessageFor(int code) {
    using A = ConfigErrorMessage;
    switch (code) {
        case 200: return {IDS_CONFIG_INTERNAL_ERROR, A::kEmpty};
        case 300: return {IDS_CONFIG_INVALID_PARAMETER, A::kLoggedOnly};
        case 304: return {IDS_CONFIG_CANNOT_OPEN, A::kText};
        case 305: return {IDS_CONFIG_NO_PERMISSION, A::kText};
        case 306: return {IDS_CONFIG_WRITE_FAILED, A::kEmpty};
        case 307: return {IDS_CONFIG_READ_ERROR, A::kText};
        case 308: return {IDS_CONFIG_RENAME_ERROR, A::kLoggedOnly};
        case 309: return {IDS_CONFIG_REMOVE_ERROR, A::kLoggedOnly};
        case 310: return {IDS_CONFIG_PATH_TOO_LONG, A::kEmpty};
        case 311: return {IDS_CONFIG_PATH_INVALID, A::kEmpty};
        case 312: return {IDS_CONFIG_PATH_NOT_PLAIN_TEXT, A::kEmpty};
        case 313: return {IDS_CONFIG_MALFORMED, A::kTextAndLine};
        case 314: return {IDS_CONFIG_NOT_PLAIN_TEXT, A::kText};
        case 315: return {IDS_CONFIG_TOO_LONG, A::kText};
        case 3090: return {IDS_CONFIG_BAD_SWITCHES, A::kText};
        default: return {0, A::kNone};
    }
}

std::string malformedLineText(const std::vector<unsigned>& errorLines) {
    if (errorLines.empty()) return "<line number>";
    // Widened before adding one, so that the largest index does not wrap round to 0. Index 0 gives
    // "1".
    return std::to_string(static_cast<unsigned long long>(errorLines.front()) + 1);
}
