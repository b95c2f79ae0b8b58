/*
 * Estimates the size of a text without drawing it. The markup is parsed, the plain text is split
 * into paragraphs and each paragraph is wrapped with the same width function that then measures
 * its lines. Render and Measure both go through RenderInto, so a measured size matches a rendered
 * one.
 */
#include "platform/ui/NullTextRasterizer.h"

#include <algorithm>

#include "platform/ui/RichText.h"
#include "platform/ui/TextWrap.h"

namespace engine {

float NullTextRasterizer::Advance(char32_t c) {
    // Combining marks sit on the letter before them and take no width.
    if (c >= 0x300 && c <= 0x36F) return 0.0f;
    if (TextWrap::IsCjk(c) || (c >= 0xAC00 && c <= 0xD7AF)) return 1.0f;
    if (c == ' ') return 0.26f;
    return 0.55f;
}

RenderedText NullTextRasterizer::Render(std::string_view text, const TextStyle& style) {
    RenderedText out;
    RenderInto(text, style, out);
    return out;
}

void NullTextRasterizer::RenderInto(std::string_view text, const TextStyle& style, RenderedText& out) {
    // Per thread, not per instance: Shared() serves every world of the process.
    thread_local RichText rich;
    thread_local std::vector<TextWrap::Line> paragraphs, lines;
    RichText::ParseInto(text, style.color, rich);
    // Size 20 at spacing 1 gives 27.2 per line; a negative spacing counts as 0.
    float lineHeight = style.pixelSize * 1.36f * std::max(style.lineSpacing, 0.0f);
    float widest = 0;
    int lineCount = 0;
    TextWrap::ParagraphsInto(rich.text, paragraphs);
    for (const TextWrap::Line& para : paragraphs) {
        // Line indices from the wrapping are relative to this slice, not to the whole text.
        std::u32string_view p = std::u32string_view(rich.text).substr(para.begin, para.end - para.begin);
        // Captures two references: small enough for std::function to hold without allocating.
        auto width = [&p, &style](size_t b, size_t e) {
            float w = 0;
            for (size_t k = b; k < e; ++k) w += Advance(p[k]);
            return w * style.pixelSize;
        };
        TextWrap::BreakParagraphInto(p, style.wrapWidth, width, lines);
        // The next paragraph reuses this vector, so its lines must be measured here.
        for (const TextWrap::Line& line : lines) {
            widest = std::max(widest, width(line.begin, line.end));
            ++lineCount;
        }
    }
    // The caller may pass in a used result, so what an earlier text left in it is cleared.
    out.texture.reset();
    out.inkMin = out.inkMax = vec2(0.0f);
    out.missingGlyphs.clear();
    out.runs.clear();
    out.lineCount = lineCount;
    float pad = 2 * style.Padding();
    // A widest line of 38.2 with a pad of 2 rounds up to 41. Text that is empty after parsing gets
    // no padding either.
    out.size = rich.text.empty() ? vec2(0.0f) : vec2(std::ceil(widest + pad), std::ceil(lineCount * lineHeight + pad));
}

vec2 NullTextRasterizer::Measure(std::string_view text, const TextStyle& style) { return Render(text, style).size; }

NullTextRasterizer& NullTextRasterizer::Shared() {
    static NullTextRasterizer instance;
    return instance;
}

} // namespace engine
