/*
 * Tests text from a request against fixed rules, without changing or storing it. Identifiers are
 * checked byte by byte, while display names are decoded from UTF-8 first so that their limit
 * counts characters. The length is tested before the content, which bounds the work on long input.
 * An avatar reuses the web address rule.
 */
#include "server/FormRules.h"

#include <cstdint>

namespace server::FormRules {

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Decodes one UTF-8 sequence at `s[i]`; the code point, or -1 for a malformed, overlong or
// surrogate sequence. `i` moves past it.
std::int32_t NextCodePoint(std::string_view s, size_t& i) {
    // On -1 `i` stays where it was, so the caller must stop there; IsDisplayName does, because -1
    // is below 0x20.
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra;
    std::int32_t cp;
    if (b0 < 0x80) { ++i; return b0; }
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else return -1;
    // With two more bytes needed at i = 1, a 3-byte text gives 3 >= 3 and fails here, before s[i +
    // k] could read past the end.
    if (i + extra >= s.size()) return -1;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Indexed by `extra`: the bytes C0 AF decode to 0x2F, below the 0x80 a two-byte form must
    // reach, so they are refused as overlong.
    static constexpr std::int32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += extra + 1;
    return cp;
}

bool IsPlainUrlChar(char c) {
    return c > 0x20 && c < 0x7F && c != ';' && c != '"' && c != '\'' && c != '<' && c != '>' && c != '\\' && c != '`';
}

} // namespace

bool IsIdentifier(std::string_view s, size_t maxLength) {
    if (s.empty() || s.size() > maxLength) return false;
    for (char c : s)
        if (!IsAsciiAlnum(c) && c != '.' && c != '_') return false;
    return true;
}

bool IsUserId(std::string_view s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!IsAsciiAlnum(c) && c != '.' && c != '_' && c != '-') return false;
    return true;
}

bool IsDisplayName(std::string_view s) {
    // 128 bytes are 32 characters of four bytes, the longest UTF-8 form.
    if (s.empty() || s.size() > 128) return false;
    size_t i = 0, count = 0;
    while (i < s.size()) {
        const std::int32_t cp = NextCodePoint(s, i);
        if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || cp == ';' || cp == 0x2028 || cp == 0x2029)
            return false;
        ++count;
    }
    return count <= 32;
}

bool IsAvatar(std::string_view s) { return s == "Null" || IsWebAddress(s, 512); }

bool IsCountry(std::string_view s) {
    if (s.empty() || s.size() > 16) return false;
    for (char c : s)
        if (!IsAsciiAlnum(c) && c != '_' && c != '-') return false;
    return true;
}

std::optional<std::int64_t> ParseCount(std::string_view s, std::int64_t max) {
    // Thirteen digits stay below 10^13, so the sum cannot overflow 64 bits; leading zeros count
    // towards the length.
    if (s.empty() || s.size() > 13) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > max) return std::nullopt;
    return v;
}

bool IsWebAddress(std::string_view s, size_t maxLength) {
    if (s.size() > maxLength) return false;
    size_t start;
    if (s.starts_with("https://")) start = 8;
    else if (s.starts_with("http://")) start = 7;
    else return false;
    if (s.size() == start || s[start] == '/') return false;  // a host is needed
    for (char c : s)
        if (!IsPlainUrlChar(c)) return false;
    return true;
}

} // namespace server::FormRules
