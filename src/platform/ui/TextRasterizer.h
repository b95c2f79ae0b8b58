#pragma once
// Turns a label's text into pixels. The UI asks through this interface so it runs the same with
// real fonts (SdlTextRasterizer in platform/text) and headless (NullTextRasterizer: sizes only).
// Text may carry "<color=NAME>" / "<color=#RRGGBB>" ... "</color>" spans and line breaks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Texture.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// Everything besides the text that decides the pixels; equal styles and text give equal pixels.
struct TextStyle {
    // Language code of the label ("EN", "JP", "KR", "CN", "SA"...): picks the CJK face and the
    // default paragraph direction. Scripts are still detected per character.
    std::string language = "EN";
    float pixelSize = 24;          // em size in output pixels
    bool bold = false;
    vec4 color{1.0f};              // colour of text outside colour spans
    TextAlign align = TextAlign::Left;
    float wrapWidth = 0;           // in output pixels; 0 keeps each paragraph on one line
    float lineSpacing = 1;         // multiplies the font's line height
    float outlineWidth = 0;        // output pixels around every glyph, 0 for none
    vec4 outlineColor{0, 0, 0, 1};
    // A drop shadow drawn into the same pixels (offset in output pixels, y up); none while
    // its alpha is 0.
    vec2 shadowOffset{0.0f};
    vec4 shadowColor{0.0f};

    // Empty texels kept around the text for the outline and the shadow.
    float Padding() const;

    bool operator==(const TextStyle&) const = default;
};

// One drawn run of a line, in visual order (left to right), for inspection and tests.
struct TextRunInfo {
    std::string text;              // UTF-8, logical order
    std::string fontName;          // file name of the face used ("NotoSansArabic-Regular.ttf")
    bool rightToLeft = false;
    int line = 0;
    float x = 0, width = 0;        // in output pixels
};

inline float TextStyle::Padding() const {
    float p = outlineWidth > 0 ? outlineWidth : 0.0f;
    if (shadowColor.a > 0) p += std::max(std::fabs(shadowOffset.x), std::fabs(shadowOffset.y));
    return std::ceil(p);
}

struct RenderedText {
    TexturePtr texture;            // null when nothing was drawn (empty text, headless)
    vec2 size{0.0f};               // laid-out size in output pixels (the texture's size)
    // The part of the texture with any coverage, in texture pixels from its top left; drawing
    // only this part saves blending the empty line box around the letters.
    vec2 inkMin{0.0f}, inkMax{0.0f};
    int lineCount = 0;
    // Characters the chosen face does not provide; they show as the font's empty box.
    std::vector<char32_t> missingGlyphs;
    std::vector<TextRunInfo> runs;
};
using RenderedTextPtr = std::shared_ptr<const RenderedText>;

class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;
    // Lays out and draws the text. Never throws; unknown characters are reported in
    // missingGlyphs and drawn as the face's box.
    virtual RenderedText Render(std::string_view text, const TextStyle& style) = 0;
    // Render into `out`, which may hold an earlier result nobody else uses: back ends that can
    // reuse its buffers (vectors, the texture's pixels) do, so a label that changes every frame
    // need not allocate. Every field of `out` is replaced.
    virtual void RenderInto(std::string_view text, const TextStyle& style, RenderedText& out) { out = Render(text, style); }
    // The size Render would produce, without drawing.
    virtual vec2 Measure(std::string_view text, const TextStyle& style) = 0;
    // True when Render gives real pixels (false for the headless stand-in).
    virtual bool DrawsPixels() const { return false; }
};

} // namespace engine
