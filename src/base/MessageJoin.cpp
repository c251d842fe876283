/*
 * Trims both parts, then picks the separator from the last character of the first.
 */
#include "MessageJoin.h"

#include <cstring>

namespace {
const char* const kWhiteSpace = " \t\r\n\v\f";
}

std::string joinMessages(const std::string& first, const std::string& second) {
    std::string head = first;
    // For a blank text npos + 1 is 0, so everything is erased.
    head.erase(head.find_last_not_of(kWhiteSpace) + 1);
    std::string tail = second;
    tail.erase(tail.find_last_not_of(kWhiteSpace) + 1);
    tail.erase(0, tail.find_first_not_of(kWhiteSpace));
    if (head.empty()) return tail;
    if (tail.empty()) return head;
    if (std::strchr(";.,:!?", head.back())) return head + " " + tail;
    return head + ". " + tail;
}
