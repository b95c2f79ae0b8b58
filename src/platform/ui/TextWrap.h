#pragma once
// Greedy line breaking shared by the rasterizers. Lines break after spaces and between CJK
// characters (never before closing or after opening punctuation); a word wider than the line
// is cut between characters. The caller supplies the width of a stretch of text, so shaping
// and kerning are measured by the real font.
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

class TextWrap {
public:
    struct Line {
        size_t begin = 0, end = 0;  // [begin, end) of the paragraph, trailing spaces excluded
    };
    using WidthFn = std::function<float(size_t begin, size_t end)>;

    // maxWidth <= 0 keeps the paragraph on one line. An empty paragraph is one empty line.
    static std::vector<Line> BreakParagraph(std::u32string_view paragraph, float maxWidth, const WidthFn& width);
    // Splits at line feeds: [begin, end) of each paragraph.
    static std::vector<Line> Paragraphs(std::u32string_view text);
    // The same into a caller's vector (cleared first), so a label laid out every change keeps
    // its storage.
    static void BreakParagraphInto(std::u32string_view paragraph, float maxWidth, const WidthFn& width, std::vector<Line>& out);
    static void ParagraphsInto(std::u32string_view text, std::vector<Line>& out);

    static bool IsSpace(char32_t c);
    // Ideographs, kana, fullwidth forms: scripts that break between any two characters.
    static bool IsCjk(char32_t c);
    static bool IsBreakOpportunity(std::u32string_view s, size_t i);
};

} // namespace engine
