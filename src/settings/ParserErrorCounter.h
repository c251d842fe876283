#pragma once

#include "settings/IParserErrorListener.h"

namespace settings_impl {

// Counts the reports and forwards each to an optional inner listener (after counting it, so
// a listener that throws still leaves the report counted).
class ParserErrorCounter : public IParserErrorListener {
public:
    explicit ParserErrorCounter(IParserErrorListener* inner = nullptr) : inner_(inner) {}

    void reportError(const IParserCursor& cursor, const std::string& message) override {
        ++count_;
        if (inner_) inner_->reportError(cursor, message);
    }
    unsigned count() const { return count_; }

private:
    IParserErrorListener* inner_;
    unsigned count_ = 0;
};

}  // namespace settings_impl
