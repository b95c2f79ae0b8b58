/*
 * Turns marked-up UTF-8 into code points plus a parallel array of palette indices, so text and
 * colorOf have equal length. ParseInto decodes the source and scans it once, keeping a stack of
 * palette indices whose top colours each character it emits. Colour tags change only that stack
 * and emit nothing. ParseColor resolves tag values and can also be called on its own; Parse and
 * StripMarkup are thin wrappers over the same scan.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t rgb;
};

constexpr std::array<NamedColor, 23> kNamedColors{{
    {"aqua", 0x00ffff},     {"black", 0x000000},  {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},     {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},     {"gray", 0x808080},   {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff},  {"maroon", 0x800000}, {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500},   {"purple", 0x800080}, {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},     {"white", 0xffffff},  {"yellow", 0xffff00},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Only the source side is folded to lower case, so the ASCII pattern must already be lower case. A
// pattern running past the end is simply no match.
bool StartsWith(std::u32string_view s, size_t at, std::string_view ascii) {
    if (at + ascii.size() > s.size()) return false;
    for (size_t k = 0; k < ascii.size(); ++k) {
        char32_t c = s[at + k];
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
        if (c != static_cast<unsigned char>(ascii[k])) return false;
    }
    return true;
}

} // namespace

std::optional<vec4> RichText::ParseColor(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) return std::nullopt;
        // Alpha starts at 1 and is replaced only by an eight-digit value. "#FF8000" gives 1, 128 /
        // 255 (about 0.502), 0 and alpha 1.
        float ch[4] = {1, 1, 1, 1};
        for (size_t k = 0; k < value.size(); k += 2) {
            int hi = HexDigit(value[k]), lo = HexDigit(value[k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            ch[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return vec4(ch[0], ch[1], ch[2], ch[3]);
    }
    // Table names are lower case, so folding the input makes names case-insensitive.
    std::string lower(value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const NamedColor& n : kNamedColors)
        if (n.name == lower)
            return vec4(((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1.0f);
    return std::nullopt;
}

RichText RichText::Parse(std::string_view utf8, const vec4& baseColor) {
    RichText out;
    ParseInto(utf8, baseColor, out);
    return out;
}

void RichText::ParseInto(std::string_view utf8, const vec4& baseColor, RichText& out) {
    // Per-thread scratch: the decoded source and the span stack keep their storage.
    thread_local std::u32string src;
    thread_local std::vector<uint16_t> stack;
    out.text.clear();
    out.colorOf.clear();
    out.palette.clear();
    out.hasColorSpans = false;
    out.palette.push_back(baseColor);
    Utf8::DecodeInto(utf8, src);
    out.text.reserve(src.size());
    out.colorOf.reserve(src.size());
    // The bottom entry is palette index 0, the base colour. It is never popped, so stack.back() is
    // valid throughout the scan.
    stack.assign(1, 0);

    // Reuses the index of an exactly equal colour, so repeated spans do not grow the palette; a
    // span in the base colour gets index 0. Indices are 16 bits wide, which limits a text to 65536
    // distinct colours.
    auto paletteIndex = [&](const vec4& c) -> uint16_t {
        for (size_t k = 0; k < out.palette.size(); ++k)
            if (out.palette[k] == c) return static_cast<uint16_t>(k);
        out.palette.push_back(c);
        return static_cast<uint16_t>(out.palette.size() - 1);
    };

    for (size_t i = 0; i < src.size(); ++i) {
        char32_t c = src[i];
        if (c == '<') {
            if (StartsWith(src, i, "</color>")) {
                if (stack.size() > 1) stack.pop_back();
                else LOGD("Text") << "stray </color> ignored";
                // The tag has eight characters; the loop's own increment skips the last.
                i += 7;
                continue;
            }
            if (StartsWith(src, i, "<color=")) {
                size_t close = src.find(U'>', i);
                // Without a closing '>' the tag falls through and is emitted as ordinary text.
                if (close != std::u32string::npos) {
                    // The value starts after the seven characters of the opening. For
                    // "<color=red>" close is i + 10, which leaves a length of 3.
                    std::string value = Utf8::Encode(std::u32string_view(src).substr(i + 7, close - i - 7));
                    std::optional<vec4> color = ParseColor(value);
                    if (!color) {
                        LOGW("Text") << "unknown colour \"" << value << "\" in markup; keeping the surrounding colour";
                        // Duplicates the current colour so that this span's own closing tag has an
                        // entry to pop; otherwise it would end the enclosing span early.
                        stack.push_back(stack.back());
                    } else {
                        stack.push_back(paletteIndex(*color));
                        out.hasColorSpans = true;
                    }
                    i = close;
                    continue;
                }
            }
        }
        if (c == '\\' && i + 1 < src.size() && src[i + 1] == 'n') {
            c = '\n';
            ++i;
        } else if (c == '\r') {
            // Dropping carriage returns makes a CR LF pair a single line break.
            continue;
        }
        out.text.push_back(c);
        out.colorOf.push_back(stack.back());
    }
}

std::string RichText::StripMarkup(std::string_view utf8) {
    // The base colour has no effect here because only the text is used.
    return Utf8::Encode(Parse(utf8, vec4(1.0f)).text);
}

} // namespace engine
