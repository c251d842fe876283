#pragma once

#include <cstdint>
#include <string>
#include <vector>

// SHA-256 digests of downloaded files, as 64 lower-case hexadecimal digits.

// The digest bytes as lower-case hexadecimal, high nibble first.
std::string hexDigest(const std::vector<uint8_t>& bytes);

#ifdef _WIN32
// The digest of the file's content; false (logged at ERROR) when it cannot be read or hashed.
bool getCheckSum(const std::string& fileName, std::string& digest);
// True when the file's digest is exactly `expected` (same length, same lower-case digits).
bool verifyCheckSum(const std::string& fileName, const std::string& expected);
// The same check over bytes in memory; `name` (the file they are meant for) names them in the log.
bool verifyCheckSumOfBytes(const std::vector<char>& bytes, const std::string& name, const std::string& expected);
// The same check over the bytes read while the file is held open against writers; on success
// `contents` holds exactly the bytes that were checked (at most `maxSize`, else false).
bool verifyCheckSumAndRead(const std::string& fileName, const std::string& expected, std::vector<char>& contents,
                           size_t maxSize);
#endif
