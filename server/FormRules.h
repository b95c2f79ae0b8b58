#pragma once
// The checks every form field and query value passes before the server uses it. Each returns
// false (or nothing) for anything outside its rule; the route then answers 400 and stores
// nothing. The rules keep the reply formats intact as well as the data clean: no ";" or line
// break can get into a stored name or avatar, since rival lists are ";"-separated lines.
#include <cstdint>
#include <optional>
#include <string_view>

namespace server::FormRules {

// A game or store identifier: [A-Za-z0-9._]+, at most `maxLength` characters.
bool IsIdentifier(std::string_view s, size_t maxLength = 100);
// An installation's id: [A-Za-z0-9._-], 1 to 64 characters.
bool IsUserId(std::string_view s);
// A display name: valid UTF-8, 1 to 32 characters (at most 128 bytes), no control character,
// no ";", no line or paragraph separator. Quotes, apostrophes and the rest are plain data.
bool IsDisplayName(std::string_view s);
// "Null" or an http/https address of at most 512 printable ASCII characters without spaces,
// ";", quotes or angle brackets.
bool IsAvatar(std::string_view s);
// "Null" or a country code: [A-Za-z0-9_-], 1 to 16 characters.
bool IsCountry(std::string_view s);
// An unsigned decimal integer of at most 13 digits (no sign, no spaces) not above `max`.
std::optional<std::int64_t> ParseCount(std::string_view s, std::int64_t max);
// An absolute http or https address of at most `maxLength` characters, printable ASCII
// without spaces, quotes or angle brackets; what the exit page may link a picture from.
bool IsWebAddress(std::string_view s, size_t maxLength = 512);

} // namespace server::FormRules
