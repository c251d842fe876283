#include "settings/PlainTextFileConfigParser.h"

#include <cstdio>
#include <memory>

#include "base/Logger.h"
#include "base/StrictUtf8.h"
#include "base/VekError.h"
#include "settings/ConfigBuilder.h"
#include "settings/Exception.h"
#include "settings/ParserErrorCounter.h"
#include "settings/PlainText.h"
#include "settings/SettingsPlatform.h"

namespace settings_impl {
namespace {

const char* const kBlanks = " \t";

std::string withoutTrailingBlanks(const std::string& text) {
    const size_t last = text.find_last_not_of(kBlanks);
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string withoutBlanks(const std::string& text) {
    // A text of blanks alone must be caught here, because substr with npos as its start would
    // throw std::out_of_range.
    const size_t first = text.find_first_not_of(kBlanks);
    return first == std::string::npos ? std::string() : withoutTrailingBlanks(text.substr(first));
}

[[noreturn]] void fail(int32_t code) { QRT_THROW(settings::Exception(code)); }

}  // namespace

std::string PlainTextFileConfigParser::StringBuffer::read() const {
    if (!passesPlainText(text_)) fail(settings::kTextNotPlainText);
    return text_;
}

std::string PlainTextFileConfigParser::FileBuffer::read() const {
    const auto file = settings_platform::openForReading(path_);
    if (!file) fail(settings::kInvalidValue);
    // One read of at most the limit: a file that fills it is too long. The buffer is not
    // cleared first: a megabyte of zeros for every file loaded cost more than the whole parse.
    const std::unique_ptr<char[]> buffer(new char[kMaxFileSize]);
    const size_t count = std::fread(buffer.get(), 1, kMaxFileSize, file.get());
    if (std::ferror(file.get())) fail(settings::kReadFailed);
    if (count >= kMaxFileSize) fail(settings::kFileTooLong);
    // Editors that save "UTF-8" often put a byte-order mark first: it is no part of the text.
    // A UTF-16 mark is not plain text and fails below, as does the rest of such a file.
    const size_t start = strict_utf8::byteOrderMarkLength(buffer.get(), count);
    std::string text(buffer.get() + start, count - start);
    if (!passesPlainText(text)) fail(settings::kTextNotPlainText);
    return text;
}

std::unique_ptr<Config> PlainTextFileConfigParser::parse() {
    const std::string text = buffer_->read();
    ParserErrorCounter counter(listener_);
    ConfigBuilder builder(validator_, mappers_, &counter);
    parseText(text, builder);
    // The result of parseText is not used; errors that reached the counter decide. Without
    // stop-on-error the config is returned even when lines failed.
    if (counter.count() != 0 && stopOnError_) return nullptr;
    return builder.getConfig();
}

bool PlainTextFileConfigParser::parseText(const std::string& text, IConfigParserCallback& callback) const {
    bool allSucceeded = true;
    Cursor cursor;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find_first_of("\r\n", start);
        // After a closing line break start equals text.size(), which substr accepts; the result is
        // one last empty line that handleLine skips.
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!guardedLine(line, cursor, callback)) {
            allSucceeded = false;
            if (stopOnError_) break;
        }
        if (end == std::string::npos) break;
        start = end + 1;
        // CR LF counts as one break: in "a\r\nb" the CR is at 1, start moves to 2 and then past
        // the LF to 3, so no empty line is counted between a and b.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
        ++cursor.line;
    }
    return allSucceeded;
}

// The bare throw passes on the original exception object, so a settings::Exception keeps its code
// on the way out.
bool PlainTextFileConfigParser::guardedLine(const std::string& line, Cursor& cursor,
                                            IConfigParserCallback& callback) const {
    try {
        return handleLine(line, cursor, callback);
    } catch (const std::exception& e) {
        QRT_LOG_CAUGHT(e);
        if (stopOnError_) throw;
    } catch (...) {
        QRT_LOG_UNKNOWN_EXCEPTION();
        if (stopOnError_) throw;
    }
    return false;
}

bool PlainTextFileConfigParser::handleLine(const std::string& line, Cursor& cursor,
                                           IConfigParserCallback& callback) const {
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string::npos) return true;
    // Errors anywhere in the line are reported at this column, the zero-based byte offset of its
    // first non-blank character.
    cursor.character = static_cast<unsigned>(first);
    if (line[first] == '#') {
        if (callback.onComment(cursor, line.substr(first))) return true;
        callback.onError(cursor, settings::kInvalidComment);
        return false;
    }
    const size_t separator = line.find_first_of("=:", first);
    if (separator == std::string::npos) {
        const std::string key = withoutTrailingBlanks(line.substr(first));
        if (allowKeysWithoutValue_) {
            // A null value marks a bare key; "key =" passes a pointer to an empty string instead.
            callback.onEntry(cursor, key, nullptr);
            return true;
        }
        callback.onError(cursor, settings::kKeyWithoutValue);
        return false;
    }
    // For "  port : 80 = x", first is 2 and separator is 7, so the key is "port" and the value
    // below becomes "80 = x".
    const std::string key = withoutTrailingBlanks(line.substr(first, separator - first));
    if (key.empty()) {
        callback.onError(cursor, settings::kEmptyKey);
        return false;
    }
    const std::string value = withoutBlanks(line.substr(separator + 1));
    const int32_t status = callback.onEntry(cursor, key, &value);
    if (status == settings::kAccepted) return true;
    callback.onError(cursor, status);
    return false;
}

}  // namespace settings_impl
