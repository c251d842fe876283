#pragma once

#include <cstddef>
#include <string>

// The XML text of one metrics report: "<?xml ...?> <request> ", one element per field, then
// "</request>". The collector reads it as a fixed-size record, so the whole text never exceeds
// kMaxLength characters; every value is escaped ("&", "<", ">") so that it stays one element,
// whatever a registry value or a command line put in it.
class ReportDocument {
public:
    static constexpr size_t kMaxLength = 2047;
    // Longest written form of one free-text value (after escaping). With these, the fixed fields
    // of a report always fit, and what is left belongs to the removal summary.
    static constexpr size_t kMaxTextValue = 64;

    ReportDocument();

    // A value the installer itself produced (numbers, fixed words, versions).
    void add(const std::string& name, const std::string& value);
    void add(const std::string& name, long long value) { add(name, std::to_string(value)); }
    // A value from outside (registry, command line, network): cut to kMaxTextValue written characters.
    void addText(const std::string& name, const std::string& value);
    // The removal summary ("line;line;...;uninstaller~code~XX"): whole when it fits; otherwise its
    // leading lines that fit, followed by its closing status item; left out when not even the
    // status item fits. Returns what was written (empty when nothing).
    std::string addRemovalSummary(const std::string& name, const std::string& summary);

    // The finished text; adds "</request>" once.
    const std::string& finish();
    const std::string& text() const { return text_; }

    // "&" "<" ">" as entities; all other text unchanged.
    static std::string escape(const std::string& value);
    // The longest start of `value` (whole characters) whose escaped form has at most `limit` characters.
    static std::string cut(const std::string& value, size_t limit);
    // The escaped value cut to at most `limit` characters without splitting an entity.
    static std::string escapeWithin(const std::string& value, size_t limit);
    // What the log shows of a report: "$name#value..." with the report password removed.
    static std::string pingValues(const std::string& document);

private:
    // Room left for one more element's value, keeping space for "</request>".
    size_t roomForValue(const std::string& name) const;
    void append(const std::string& name, const std::string& escaped);

    std::string text_;
    bool finished_ = false;
};
