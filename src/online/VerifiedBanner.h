#pragma once

#include <string>
#include <vector>

// The welcome banner that passed its digest check. The file lies in the user's cache folder,
// which the user can write while the elevated installer runs; the dialog that shows the banner
// draws these bytes, the very ones that were checked, never the file as it is later.
class VerifiedBanner {
public:
    // Checks the file against `expectedDigest` while holding it against writers: keeps its bytes
    // when it matches, deletes it when it does not. True when kept.
    static bool checkAndKeep(const std::string& path, const std::string& expectedDigest);
    // The kept bytes (empty when no banner passed).
    static const std::vector<char>& bytes();
    static void clear();
};
