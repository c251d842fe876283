#pragma once

#include <memory>
#include <string>

#include "settings/ConfigPath.h"
#include "settings/IConfigParser.h"
#include "settings/IParserCursor.h"

namespace settings_impl {

class IConfigParserCallback;

// Reads the line-oriented settings text: blank lines are skipped, '#' lines are comments, any
// other line is "key" alone or "key = value" / "key : value" split at the first '=' or ':'.
// Lines break at CR, LF or CR LF.
class PlainTextFileConfigParser : public IConfigParser {
public:
    class Cursor : public IParserCursor {};

    // A source of the whole text.
    class IBuffer {
    public:
        virtual ~IBuffer() = default;
        virtual std::string read() const = 0;
    };

    // A text given in memory; it must be plain text (314).
    class StringBuffer : public IBuffer {
    public:
        explicit StringBuffer(std::string text) : text_(std::move(text)) {}
        std::string read() const override;

    private:
        std::string text_;
    };

    // A file, read again on each read(): 304 when it does not open, 307 on a read error, 315
    // when it has 1,048,576 bytes or more, 314 when it is not plain text.
    class FileBuffer : public IBuffer {
    public:
        static const size_t kMaxFileSize = 1048576;

        explicit FileBuffer(ConfigPath path) : path_(std::move(path)) {}
        std::string read() const override;

    private:
        ConfigPath path_;
    };

    explicit PlainTextFileConfigParser(std::unique_ptr<IBuffer> buffer) : buffer_(std::move(buffer)) {}

    void setValidator(const ConfigValidator* validator) override { validator_ = validator; }
    void setKeyMapper(const KeyMapperChain* mappers) override { mappers_ = mappers; }
    void setErrorListener(IParserErrorListener* listener) override { listener_ = listener; }
    void setStopOnError(bool stop) override { stopOnError_ = stop; }
    void setAllowKeysWithoutValue(bool allow) override { allowKeysWithoutValue_ = allow; }

    // Buffer failures leave with their settings::Exception before any callback. In stop-on-error
    // mode the first malformed line ends the parse (null result), and an exception raised while
    // a line is handled leaves parse(); otherwise such lines are skipped.
    std::unique_ptr<Config> parse() override;

    // Drives `callback` through `text` as parse() does; false when a line failed.
    bool parseText(const std::string& text, IConfigParserCallback& callback) const;

private:
    // True when the line succeeded.
    bool handleLine(const std::string& line, Cursor& cursor, IConfigParserCallback& callback) const;
    bool guardedLine(const std::string& line, Cursor& cursor, IConfigParserCallback& callback) const;

    std::unique_ptr<IBuffer> buffer_;
    const ConfigValidator* validator_ = nullptr;
    const KeyMapperChain* mappers_ = nullptr;
    IParserErrorListener* listener_ = nullptr;
    bool stopOnError_ = true;
    bool allowKeysWithoutValue_ = false;
};

}  // namespace settings_impl
