#pragma once
// The checks every text from outside the game passes (the remote configuration, the exit
// page, the word, item-mission and rival replies) before it reaches a store link, a download
// or a page. One home for the rules, so a store identifier means the same thing everywhere.
#include <cstddef>
#include <string>
#include <string_view>

namespace outside {

// Upper bounds on what the game accepts from its services, in bytes.
constexpr size_t kMaxTimeReply = 256;
constexpr size_t kMaxConfigReply = 256 * 1024;
constexpr size_t kMaxShortReply = 4 * 1024;       // word, item mission, score post, install count
constexpr size_t kMaxScoreListReply = 64 * 1024;
constexpr size_t kMaxPicture = 4 * 1024 * 1024;
constexpr size_t kMaxExitPage = 256 * 1024;
constexpr size_t kMaxText = 2048;                 // one text field of a document
constexpr size_t kMaxListEntries = 64;            // one list of a document

// A store identifier: letters, digits, '_' and '.', at most 255 of them.
inline bool IsStoreIdentifier(std::string_view s) {
    if (s.empty() || s.size() > 255) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.')) return false;
    return true;
}

// An http or https address with a host, no white space or control characters, within kMaxText.
inline bool IsWebAddress(std::string_view s) {
    size_t scheme = s.substr(0, 7) == "http://" ? 7 : s.substr(0, 8) == "https://" ? 8 : 0;
    if (!scheme || s.size() <= scheme || s.size() > kMaxText) return false;
    if (s[scheme] == '/' || s[scheme] == '?' || s[scheme] == '#') return false;
    for (unsigned char c : s)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '<' || c == '>' || c == '\\') return false;
    return true;
}

// Printable text of at most `max` bytes (tabs and line breaks allowed); a reply to show.
inline bool IsPlainText(std::string_view s, size_t max = kMaxText) {
    if (s.size() > max) return false;
    for (unsigned char c : s)
        if ((c < ' ' && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
    return true;
}

} // namespace outside
