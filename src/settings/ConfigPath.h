#pragma once

#include <string>
#include <vector>

namespace settings_impl {

// A checked path: its UTF-8 text, the wide text the system's file calls take, and whether it is
// in canonical form (absolute, from a drive, '/'-separated, without '.' and '..').
class ConfigPath {
public:
    static const size_t kMaxLength = 260;

    // Checks a UTF-8 path (an empty one is not checked): not plain text 312, 260 UTF-16 units or
    // more (the system's own count of the wide path) 310, a reserved device name or a forbidden byte in a component other than a leading drive
    // 311; a text the system cannot convert 200.
    explicit ConfigPath(const std::string& text);

    const std::string& text() const { return text_; }
    const std::wstring& wideText() const { return wide_; }
    bool canonical() const { return canonical_; }

    // The canonical form: a path on a share keeps its "//server/share" root; any other path
    // without drive is put after the current directory's components; then each ".." removes
    // the component before it. A ".." that would climb above the drive or the share (or above
    // the first component) gives 311, as does a path with nothing left, and a path that starts
    // with two separators but names no share ("\\.\x", "\\server"); a current directory that
    // cannot be read or has no drive gives 200.
    ConfigPath makeCanonical() const;

    // Split at every '\' and '/', "." components dropped.
    static std::vector<std::string> components(const std::string& text);
    // Exactly two bytes: an ASCII letter and ':'.
    static bool isDrive(const std::string& component);
    // Two separators, a server and a share name ("\\server\share" or "//server/share"), then
    // nothing or a separator; neither name empty, "." or "..".
    static bool isOnShare(const std::string& text);

private:
    ConfigPath(const std::string& text, bool canonical);
    static void check(const std::string& text);

    std::string text_;
    std::wstring wide_;
    bool canonical_ = false;
};

}  // namespace settings_impl
