/*
 * Splits text into paragraphs and paragraphs into lines, working only with index ranges and never
 * copying characters. BreakParagraphInto steps from one break opportunity to the next, measures
 * from the line's start each time, and ends the line at the last stretch that fitted. The
 * character tests decide where those opportunities lie. The vector-returning versions just call
 * the Into versions.
 */
#include "platform/ui/TextWrap.h"

namespace engine {
namespace {

// Characters that must not start a line (closing marks, small kana, prolonged sound mark).
bool NoBreakBefore(char32_t c) {
    switch (c) {
    case U'。': case U'、': case U'，': case U'．': case U'！': case U'？': case U'：': case U'；':
    case U'」': case U'』': case U'）': case U'〉': case U'》': case U'】': case U'〕': case U'ー':
    case U'々': case U'…': case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ':
    case U'ゃ': case U'ゅ': case U'ょ': case U'ァ': case U'ィ': case U'ゥ': case U'ェ': case U'ォ':
    case U'ッ': case U'ャ': case U'ュ': case U'ョ': case U'・':
    case '.': case ',': case '!': case '?': case ':': case ';': case ')': case ']': case '}': case '%':
        return true;
    default:
        return false;
    }
}

// Characters that must not end a line (opening marks).
bool NoBreakAfter(char32_t c) {
    switch (c) {
    case U'「': case U'『': case U'（': case U'〈': case U'《': case U'【': case U'〔':
    case '(': case '[': case '{':
        return true;
    default:
        return false;
    }
}

} // namespace

// The ideographic space 0x3000 is also inside the IsCjk ranges, so callers must test for a space
// first.
bool TextWrap::IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool TextWrap::IsCjk(char32_t c) {
    // Hangul syllables (from U+AC00) are outside these ranges, so Korean text wraps at its spaces.
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// True if a line may start at index i. In a run of spaces only the index after the last one
// counts, so the whole run stays with the line before it.
bool TextWrap::IsBreakOpportunity(std::u32string_view s, size_t i) {
    if (i == 0 || i >= s.size()) return false;
    char32_t a = s[i - 1], b = s[i];
    if (IsSpace(b)) return false;
    if (IsSpace(a)) return true;
    if (NoBreakBefore(b) || NoBreakAfter(a)) return false;
    return IsCjk(a) || IsCjk(b);
}

std::vector<TextWrap::Line> TextWrap::Paragraphs(std::u32string_view text) {
    std::vector<Line> out;
    ParagraphsInto(text, out);
    return out;
}

void TextWrap::ParagraphsInto(std::u32string_view text, std::vector<Line>& out) {
    out.clear();
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        // The end of the text closes a paragraph too: empty text gives one empty paragraph, and
        // "a\n" gives [0, 1) and [2, 2).
        if (i == text.size() || text[i] == '\n') {
            out.push_back({start, i});
            start = i + 1;
        }
    }
}

std::vector<TextWrap::Line> TextWrap::BreakParagraph(std::u32string_view p, float maxWidth, const WidthFn& width) {
    std::vector<Line> lines;
    BreakParagraphInto(p, maxWidth, width, lines);
    return lines;
}

void TextWrap::BreakParagraphInto(std::u32string_view p, float maxWidth, const WidthFn& width, std::vector<Line>& lines) {
    lines.clear();
    auto trimEnd = [&](size_t b, size_t e) {
        while (e > b && IsSpace(p[e - 1])) --e;
        return e;
    };
    // The width function is not called on this path.
    if (maxWidth <= 0 || p.empty()) {
        lines.push_back({0, trimEnd(0, p.size())});
        return;
    }
    size_t lineStart = 0;
    // With characters 10 wide and maxWidth 50, "aa bb cc" measures 20, then 50, which still fits,
    // then 80. The line falls back to lastFit = 6 and is stored as [0, 5); the next starts at 6.
    while (lineStart < p.size()) {
        size_t lastFit = lineStart;  // end of the longest stretch known to fit
        size_t pos = lineStart;
        bool overflow = false;
        while (pos < p.size()) {
            size_t next = pos + 1;
            while (next < p.size() && !IsBreakOpportunity(p, next)) ++next;
            size_t e = trimEnd(lineStart, next);
            // Trailing spaces are trimmed before measuring, so they never push a word to the next
            // line, and a stretch of spaces alone is not measured.
            if (e > lineStart && width(lineStart, e) > maxWidth) {
                overflow = true;
                break;
            }
            lastFit = next;
            pos = next;
        }
        if (!overflow) {
            lines.push_back({lineStart, trimEnd(lineStart, p.size())});
            break;
        }
        size_t end = lastFit;
        // With characters 10 wide and maxWidth 35, "abcdef" is cut into [0, 3) and [3, 6).
        if (end == lineStart) {
            // One word wider than the line: cut it where it stops fitting, keeping at least one
            // character so the loop always advances.
            end = lineStart + 1;
            while (end < p.size() && !IsSpace(p[end]) && width(lineStart, end + 1) <= maxWidth) ++end;
        }
        lines.push_back({lineStart, trimEnd(lineStart, end)});
        lineStart = end;
        while (lineStart < p.size() && IsSpace(p[lineStart])) ++lineStart;
    }
    if (lines.empty()) lines.push_back({0, 0});
}

} // namespace engine
