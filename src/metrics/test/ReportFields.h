#pragma once

#include <string>
#include <utility>
#include <vector>

// The elements of a report document in order, as (name, value) pairs; the text before
// "<request>" and after "</request>" is checked apart.
inline std::vector<std::pair<std::string, std::string>> reportFields(const std::string& document) {
    std::vector<std::pair<std::string, std::string>> fields;
    const std::string start = "<request> ";
    size_t at = document.find(start);
    if (at == std::string::npos) return fields;
    at += start.size();
    for (;;) {
        if (document.compare(at, 2, "</") == 0 || document[at] != '<') break;
        const size_t nameEnd = document.find('>', at);
        const std::string name = document.substr(at + 1, nameEnd - at - 1);
        const std::string close = "</" + name + ">";
        const size_t valueEnd = document.find(close, nameEnd);
        fields.emplace_back(name, document.substr(nameEnd + 1, valueEnd - nameEnd - 1));
        at = valueEnd + close.size();
    }
    return fields;
}
