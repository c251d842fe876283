#pragma once

#include <string>

// The path and query of a request as they go on the request line. An address that an
// administrator or a document gives may hold UTF-8 text and blanks; sent as they are, the system
// would turn them into the ANSI code page (other bytes, or "?", on every code page but one) and
// the server would be asked for another path. Each byte 0x80 and above, each blank and each
// control character becomes "%XX" (upper-case hex), as does a "%" that starts no "%XX"; an
// existing "%XX" and every other character, the reserved ones included, stay as they are, so a
// target encoded once is not encoded again.
std::string percentEncodeRequestTarget(const std::string& target);
