#include "ReportConfigError.h"

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "config/ConfigErrorMessages.h"
#include "base/StrictUtf8.h"

namespace {

const size_t kMaxTitle = 255;
const size_t kMaxText = 1023;

// The text as the wide box shows it. A message naming a text that is not valid UTF-8 (an
// argument refused for that) shows U+FFFD for its faulty bytes: such a text has no wide form.
std::string boxText(const std::string& text, size_t units) {
    return strict_utf8::cutToUtf16Units(strict_utf8::withReplacements(text), units);
}

}  // namespace

bool ReportConfigError(const ConfigMessages& messages, int code, const std::string& text, Prompts& prompts,
                       const std::vector<unsigned>& errorLines) {
    if (code == 0) return true;
    const ConfigErrorMessage message = configErrorMessageFor(code);
    if (message.arguments == ConfigErrorMessage::kNone) {
        logit(tstrings::format("Unknown Error code %d", code));
        return false;
    }
    const std::string stored = messages.text(message.messageId);
    if (message.arguments == ConfigErrorMessage::kLoggedOnly) {
        logit(stored);
        return false;
    }
    std::string body = stored;
    if (message.arguments == ConfigErrorMessage::kText) body = tstrings::fillPlaceholders(stored, {text});
    if (message.arguments == ConfigErrorMessage::kTextAndLine)
        body = tstrings::fillPlaceholders(stored, {text, malformedLineText(errorLines)});
    body = boxText(body, kMaxText);
    logit(body);
    prompts.tell(Prompts::Kind::kError, boxText(messages.text(IDS_CONFIG_ERROR_TITLE), kMaxTitle), body);
    return false;
}
