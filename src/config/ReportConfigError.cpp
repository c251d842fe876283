/*
 * Maps a result code to a stored message, fills in the failing text and line where the message
 * takes them, then logs it and, for most kinds, prompts. The message's argument kind decides the
 * path: unknown codes and log-only messages return before any prompt.
 */
#include "ReportConfigError.h"

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "config/ConfigErrorMessages.h"
#include "locale/StringResource.h"

namespace {

const size_t kMaxTitle = 255;
const size_t kMaxText = 1023;

std::wstring truncatedTo(std::wstring text, size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

std::wstring fill(const std::wstring& message, const std::vector<std::string>& arguments) {
    return tstrings::toUtf16(tstrings::fillPlaceholders(tstrings::toUtf8(message), arguments));
}

}  // namespace

bool ReportConfigError(HINSTANCE module, int code, const std::string& text, Prompts& prompts,
                       const std::vector<unsigned>& errorLines) {
    // Success must leave here, because the message table has no entry for 0 and it would be logged
    // as an unknown code.
    if (code == 0) return true;
    const ConfigErrorMessage message = configErrorMessageFor(code);
    if (message.arguments == ConfigErrorMessage::kNone) {
        logit(tstrings::format("Unknown Error code %d", code));
        return false;
    }
    const std::wstring stored = StringResource(message.messageId, module).wide();
    if (message.arguments == ConfigErrorMessage::kLoggedOnly) {
        logit(tstrings::toUtf8(stored));
        return false;
    }
    std::wstring body = stored;
    if (message.arguments == ConfigErrorMessage::kText) body = fill(stored, {text});
    if (message.arguments == ConfigErrorMessage::kTextAndLine) body = fill(stored, {text, malformedLineText(errorLines)});
    // Cut after filling, so a long inserted text counts towards the limit, and before logging, so
    // log and prompt carry the same body.
    body = truncatedTo(body, kMaxText);
    logit(tstrings::toUtf8(body));
    const std::wstring title = truncatedTo(StringResource(IDS_CONFIG_ERROR_TITLE, module).wide(), kMaxTitle);
    prompts.tell(Prompts::Kind::kError, tstrings::toUtf8(title), tstrings::toUtf8(body));
    return false;
}
