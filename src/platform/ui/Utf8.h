#pragma once
// UTF-8 <-> code points for the text code. Malformed bytes decode as U+FFFD so a broken string
// from a table or a server still shows something instead of vanishing.
#include <string>
#include <string_view>

namespace engine::Utf8 {

std::u32string Decode(std::string_view s);
// Decodes into `out` (cleared first), keeping its storage: for code that decodes every change.
void DecodeInto(std::string_view s, std::u32string& out);
std::string Encode(std::u32string_view s);
void Append(std::string& out, char32_t c);

} // namespace engine::Utf8
