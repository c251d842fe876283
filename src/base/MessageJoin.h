#pragma once

#include <string>

// Joins two message parts into one sentence sequence: "first. second", or "first second" when
// the first already ends with punctuation. Empty parts add nothing.
std::string joinMessages(const std::string& first, const std::string& second);
