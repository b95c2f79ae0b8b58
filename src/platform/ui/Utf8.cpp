/*
 * Converts text between UTF-8 bytes and code points. Neither direction reports an error: whatever
 * cannot be converted turns into U+FFFD and the conversion carries on.
 */
#include "platform/ui/Utf8.h"

namespace engine::Utf8 {

std::u32string Decode(std::string_view s) {
    std::u32string out;
    DecodeInto(s, out);
    return out;
}

void DecodeInto(std::string_view s, std::u32string& out) {
    out.clear();
    // The byte count is an upper bound, since each round takes at least one byte and adds one code
    // point.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) { cp = b; }
        else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; }
        else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; }
        else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; extra = 3; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= s.size()) { ok = false; break; }
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) { ok = false; break; }
            // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms and surrogates are rejected like any other malformed sequence.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // The bytes C0 80 would give 0, below the two-byte minimum of 0x80, and are refused.
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips the lead byte alone, so a valid character right after a broken sequence
            // survives. A cut-off E2 82 yields two replacement characters.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
}

// The replacement is made before the length is chosen, so a bad value is written as the three
// bytes of U+FFFD.
void Append(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Encode(std::u32string_view s) {
    std::string out;
    // Counts one byte per code point, so text beyond ASCII may grow the string further.
    out.reserve(s.size());
    for (char32_t c : s) Append(out, c);
    return out;
}

} // namespace engine::Utf8
