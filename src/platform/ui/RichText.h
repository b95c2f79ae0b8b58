#pragma once
// A label's text split into code points with a colour per character. Understands the inline
// "<color=NAME>", "<color=#RRGGBB>", "<color=#RRGGBBAA>" ... "</color>" spans (they nest) and
// line breaks written either as a real line feed or as the two characters "\n", which the
// language table uses. Any other "<...>" is ordinary text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Mathf.h"

namespace engine {

class RichText {
public:
    // Bad spans are logged (tag "Text") and their text keeps the surrounding colour.
    static RichText Parse(std::string_view utf8, const vec4& baseColor);
    // Parses into `out`, reusing its buffers (a label re-laid out every change allocates
    // nothing once they have grown).
    static void ParseInto(std::string_view utf8, const vec4& baseColor, RichText& out);
    // A colour name of the markup ("lime", "red" ...) or "#RRGGBB[AA]"; nullopt when unknown.
    static std::optional<vec4> ParseColor(std::string_view value);
    // The text with every colour span removed and "\n" escapes turned into line feeds.
    static std::string StripMarkup(std::string_view utf8);

    std::u32string text;            // line feeds separate paragraphs
    std::vector<uint16_t> colorOf;  // palette index per character of `text`
    std::vector<vec4> palette;      // [0] is the base colour
    bool hasColorSpans = false;
};

} // namespace engine
