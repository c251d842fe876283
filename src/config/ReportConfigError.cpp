#include "ReportConfigError.h"

#include "base/Logger.h"
#include "base/Tstrings.h"
#include "config/ConfigErrorMessages.h"
#include "settings/StrictUtf8.h"

namespace {

const size_t kMaxTitle = 255;
const size_t kMaxText = 1023;

// The text as the wide box shows it: invalid UTF-8 has no wide form and shows as nothing.
std::string boxText(const std::string& text, size_t units) {
    std::u32string points;
    if (!strict_utf8::decode(text, points)) return std::string();
    return strict_utf8::cutToUtf16Units(text, units);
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
