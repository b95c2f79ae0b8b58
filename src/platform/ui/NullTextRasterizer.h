#pragma once
// The headless text back end: lays text out with estimated advances (half an em for most
// letters, a full em for CJK) so sizes, wrapping and best fit behave plausibly, but draws no
// pixels.
#include "platform/ui/TextRasterizer.h"

namespace engine {

class NullTextRasterizer : public TextRasterizer {
public:
    RenderedText Render(std::string_view text, const TextStyle& style) override;
    // Allocation-free once its per-thread scratch has grown.
    void RenderInto(std::string_view text, const TextStyle& style, RenderedText& out) override;
    vec2 Measure(std::string_view text, const TextStyle& style) override;
    // The estimated advance of one character in ems.
    static float Advance(char32_t c);
    // The one instance used when a world has no text back end.
    static NullTextRasterizer& Shared();
};

} // namespace engine
