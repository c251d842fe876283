/*
 * Checks text one sequence at a time: the lead byte's high bits give the sequence length, and the
 * announced bytes are tested before the scan jumps past them.
 */
#include "settings/PlainText.h"

namespace settings_impl {
namespace {

// Continuation bytes announced by a lead byte, or -1 when the byte cannot start a sequence.
int continuationCount(unsigned char lead) {
    if (lead < 0x80) return 0;
    if ((lead & 0xE0) == 0xC0) return 1;
    if ((lead & 0xF0) == 0xE0) return 2;
    if ((lead & 0xF8) == 0xF0) return 3;
    if ((lead & 0xFC) == 0xF8) return 4;
    if ((lead & 0xFE) == 0xFC) return 5;
    return -1;
}

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

size_t isPlainText(const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const int following = continuationCount(static_cast<unsigned char>(text[at]));
        if (following < 0) return at;
        // Keeps the loop below inside the text: for E2 82 at the very end, 2 bytes are announced
        // but 1 remains, so the offset of E2 is returned.
        if (text.size() - at - 1 < static_cast<size_t>(following)) return at;
        for (int i = 1; i <= following; ++i) {
            if (!isContinuation(static_cast<unsigned char>(text[at + i]))) return at;
        }
        at += static_cast<size_t>(following) + 1;
    }
    return text.size();
}

}  // namespace settings_impl
