#pragma once

#include <string>
#include <vector>

// The welcome banner that passed its digest check. The file lies in the user's cache folder,
// which the user can write while the elevated installer runs; the dialog that shows the banner
// draws these bytes, the very ones that were checked, never the file as it is later.
class VerifiedBanner {
public:
    // A banner is a small picture; anything larger is not one (the download's limit too).
    static constexpr size_t kMaxSize = 1048576;

    // Downloaded bytes: checked in memory against `expectedDigest`; only when they match are they
    // kept and written to `path` (replacing what is there). Bytes that do not match are never
    // written. True when kept.
    static bool acceptDownload(const std::vector<char>& bytes, const std::string& path,
                               const std::string& expectedDigest);
    // A banner file already there: checked against `expectedDigest` while held against writers;
    // its bytes are kept when it matches, the file is deleted when it does not. True when kept.
    static bool checkAndKeep(const std::string& path, const std::string& expectedDigest);
    // The kept bytes (empty when no banner passed).
    static const std::vector<char>& bytes();
    static void clear();
};
