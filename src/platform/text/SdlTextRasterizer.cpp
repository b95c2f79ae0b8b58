/*
 * Draws styled, possibly mixed-direction text into an RGBA texture. RenderInto parses the markup
 * into characters and colours, has DoLayout pick faces, levels, line breaks and run positions, and
 * then has Compose draw the runs in layers through Blit. Measure runs the same layout without
 * drawing. DoLayout opens a new font pass, and Compose has to follow within that pass so that the
 * fonts it asks for stay open together. The font library, the scratch text and the set of reported
 * characters are shared between calls, so one object must not be used from two threads at once.
 */
#include "platform/text/SdlTextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/core/Log.h"
#include "platform/text/BidiRuns.h"
#include "platform/text/UnicodeScript.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextWrap.h"
#include "platform/ui/Utf8.h"

namespace engine {
namespace {

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 would give where char is signed.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Compares the whole code, ignoring case: "ar" matches, while a longer code such as "ar-EG" does
// not. The answer only decides the direction of paragraphs without a strong letter.
bool IsRtlLanguage(const std::string& code) {
    std::string u = Upper(code);
    return u == "SA" || u == "AR" || u == "FA" || u == "UR" || u == "HE" || u == "IW";
}

// Han characters are shared between languages but drawn differently, so the paragraph's own
// letters decide first. Kana means Japanese, even beside Hangul, and Hangul means Korean, whatever
// the language setting. Only a paragraph with neither uses the language code, and an unlisted code
// gives Simplified.
FontFace CjkFaceFor(std::u32string_view paragraph, const std::string& language) {
    bool kana = false, hangul = false;
    for (char32_t c : paragraph) {
        Script s = UnicodeScript::Of(c);
        kana |= s == Script::Hiragana || s == Script::Katakana;
        hangul |= s == Script::Hangul;
    }
    if (kana) return FontFace::CjkJapanese;
    if (hangul) return FontFace::CjkKorean;
    std::string u = Upper(language);
    if (u == "JP" || u == "JA") return FontFace::CjkJapanese;
    if (u == "KR" || u == "KO") return FontFace::CjkKorean;
    if (u == "TW" || u == "HK" || u == "ZH-TW" || u == "ZH-HANT") return FontFace::CjkTraditional;
    return FontFace::CjkSimplified;
}

FontFace StrongFace(Script s, FontFace cjk) {
    switch (s) {
    case Script::Arabic: return FontFace::Arabic;
    case Script::Hebrew: return FontFace::Hebrew;
    case Script::Devanagari: return FontFace::Devanagari;
    case Script::Thai: return FontFace::Thai;
    case Script::Han: case Script::Hiragana: case Script::Katakana: case Script::Hangul: case Script::CjkSymbol: return cjk;
    default: return FontFace::Sans;
    }
}

// Script tag for a run without any strong letter, such as one of digits or punctuation only. It
// follows from the face chosen for the run, so the shaper is still told a definite script.
const char* DefaultScriptOf(FontFace f) {
    switch (f) {
    case FontFace::Arabic: return "Arab";
    case FontFace::Hebrew: return "Hebr";
    case FontFace::Devanagari: return "Deva";
    case FontFace::Thai: return "Thai";
    case FontFace::CjkJapanese: case FontFace::CjkKorean: case FontFace::CjkSimplified: case FontFace::CjkTraditional: return "Hani";
    default: return "Latn";
    }
}

// Common and Inherited characters do not name a face themselves; DoLayout finds one for them from
// their neighbours.
bool IsStrong(Script s) { return s != Script::Common && s != Script::Inherited; }

// Straight-alpha "over" of one converted RGBA32 surface into the texture.
void Blit(const SDL_Surface* src, Texture& dst, int x0, int y0, const vec4& tint) {
    for (int y = 0; y < src->h; ++y) {
        int dy = y0 + y;
        // Pixels outside the texture are dropped on both axes, so a shadow or outline that reaches
        // past the padding is cut off and does not write out of bounds.
        if (dy < 0 || dy >= dst.height) continue;
        const uint8_t* row = static_cast<const uint8_t*>(src->pixels) + static_cast<size_t>(y) * src->pitch;
        for (int x = 0; x < src->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* s = row + x * 4;
            float sa = s[3] / 255.0f * tint.a;
            // Skipping empty source pixels leaves the background colour underneath untouched and
            // keeps oa above zero for the division below.
            if (sa <= 0) continue;
            uint8_t* d = &dst.rgba[(static_cast<size_t>(dy) * dst.width + dx) * 4];
            float da = d[3] / 255.0f;
            float oa = sa + da * (1 - sa);
            for (int k = 0; k < 3; ++k) {
                float sc = s[k] / 255.0f * tint[k];
                float dc = d[k] / 255.0f;
                // The colours are weighted by their alphas and divided by the resulting alpha,
                // because the texture stores colour that is not premultiplied. White at alpha 0.5
                // over black at alpha 0.5 gives oa = 0.75 and oc = 0.5 / 0.75, about 0.67, stored
                // as 170.
                float oc = (sc * sa + dc * da * (1 - sa)) / oa;
                d[k] = static_cast<uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255));
            }
            d[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255));
        }
    }
}

} // namespace

SdlTextRasterizer::SdlTextRasterizer(std::vector<std::string> fontDirs) : fonts_(std::make_unique<FontLibrary>(std::move(fontDirs))) {
    if (!fonts_->Available()) LOGE("Text") << "no usable font: labels will be laid out but not drawn";
}

SdlTextRasterizer::~SdlTextRasterizer() = default;

// Shapes the run as it will be drawn and returns its advance in whole pixels, without outline or
// padding. An empty run, a missing font or a failed measurement counts as width 0, so layout
// carries on.
float SdlTextRasterizer::RunWidth(const std::u32string& text, const Run& run, bool bold, int px) {
    if (run.end <= run.begin) return 0;
    TTF_Font* font = fonts_->Get(run.face, bold, px);
    if (!font) return 0;
    // Open fonts are shared between runs and keep their last settings, so direction and script
    // must be set before each measurement or drawing.
    TTF_SetFontDirection(font, run.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, run.script);
    std::string utf8 = Utf8::Encode(std::u32string_view(text).substr(run.begin, run.end - run.begin));
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

// Works paragraph by paragraph: choose a face for each character, compute bidi levels, break into
// lines, then place each line's runs from left to right. The arrays faceOf, levelOf and scriptOf
// are indexed by position in the whole text, while the paragraph loops count from its start, hence
// the pb + k. Alignment comes last because it needs the width of the widest line.
SdlTextRasterizer::Layout SdlTextRasterizer::DoLayout(const RichText& rich, const TextStyle& style) {
    Layout layout;
    fonts_->BeginPass();
    const std::u32string& text = rich.text;
    const int px = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
    const bool preferRtl = IsRtlLanguage(style.language);
    std::vector<FontFace> faceOf(text.size(), FontFace::Sans);
    std::vector<uint8_t> levelOf(text.size(), 0);
    std::vector<const char*> scriptOf(text.size(), nullptr);

    for (const TextWrap::Line& para : TextWrap::Paragraphs(text)) {
        const size_t pb = para.begin, pe = para.end;
        std::u32string_view p = std::u32string_view(text).substr(pb, pe - pb);
        FontFace cjk = CjkFaceFor(p, style.language);

        // Faces: strong letters by script, then neutrals and marks from their surroundings.
        std::vector<Script> scripts(p.size());
        // Strong letters must all be settled before the next loop, which looks ahead to the face
        // of the following strong letter.
        for (size_t k = 0; k < p.size(); ++k) {
            scripts[k] = UnicodeScript::Of(p[k]);
            if (IsStrong(scripts[k])) {
                faceOf[pb + k] = StrongFace(scripts[k], cjk);
                scriptOf[pb + k] = UnicodeScript::Tag(scripts[k]);
            }
        }
        for (size_t k = 0; k < p.size(); ++k) {
            if (IsStrong(scripts[k])) continue;
            char32_t c = p[k];
            std::optional<FontFace> prev = k > 0 ? std::optional<FontFace>(faceOf[pb + k - 1]) : std::nullopt;
            // A combining mark has to be shaped together with its base, so it takes the face
            // before it without a coverage test. A mark at the start of a paragraph has no base
            // and is treated like a neutral.
            if (scripts[k] == Script::Inherited && prev) {
                faceOf[pb + k] = *prev;
                continue;
            }
            std::optional<FontFace> next;
            for (size_t j = k + 1; j < p.size(); ++j)
                if (IsStrong(scripts[j])) {
                    next = faceOf[pb + j];
                    break;
                }
            FontFace chosen = FontFace::Sans;
            bool found = false;
            // Staying with a neighbour's face avoids extra runs, so the other faces are tried only
            // if neither neighbour has the glyph. Between a Latin and a Thai letter the order is
            // Sans, Thai, Sans again, the paragraph's CJK face and Arabic.
            for (std::optional<FontFace> candidate : {prev, next, std::optional<FontFace>(FontFace::Sans), std::optional<FontFace>(cjk),
                                                      std::optional<FontFace>(FontFace::Arabic)}) {
                if (candidate && fonts_->Provides(*candidate, style.bold, c)) {
                    chosen = *candidate;
                    found = true;
                    break;
                }
            }
            // No candidate has the glyph, so the character stays in the run before it; at the
            // start of a paragraph it falls to Sans.
            if (!found && prev) chosen = *prev;
            faceOf[pb + k] = chosen;
        }
        // Without a usable font Provides is false for everything, and each visible character would
        // be listed as missing.
        if (fonts_->Available()) {
            std::string unreported;
            for (size_t k = 0; k < p.size(); ++k) {
                char32_t c = p[k];
                if (UnicodeScript::IsInvisible(c) || TextWrap::IsSpace(c)) continue;
                if (fonts_->Provides(faceOf[pb + k], style.bold, c) ||
                    std::find(layout.missing.begin(), layout.missing.end(), c) != layout.missing.end())
                    continue;
                layout.missing.push_back(c);
                // layout.missing lists a character once per layout, while reportedMissing_
                // outlives the call and only limits the log. A label drawn again therefore still
                // returns its missing characters but logs nothing new.
                if (reportedMissing_.insert(c).second) {
                    char buf[24];
                    std::snprintf(buf, sizeof buf, " U+%04X", static_cast<unsigned>(c));
                    unreported += buf;
                }
            }
            // Each character is reported once per run of the game, all of a label's in one line.
            if (!unreported.empty()) LOGW("Text") << "no glyph in the chosen font for" << unreported << " (shown as boxes)";
        }

        uint8_t baseLevel = 0;
        // Levels are computed for the whole paragraph before it is broken, because the direction
        // of a neutral can depend on letters that end up on another line.
        std::vector<uint8_t> levels = BidiRuns::Levels(p, preferRtl, &baseLevel);
        for (size_t k = 0; k < p.size(); ++k) levelOf[pb + k] = levels[k];

        // Splits [b, e) into runs of one face, level and (optionally) colour, logical order.
        auto splitRuns = [&](size_t b, size_t e, bool byColor) {
            std::vector<Run> runs;
            for (size_t k = b; k < e; ++k) {
                size_t i = pb + k;
                bool same = !runs.empty() && runs.back().face == faceOf[i] && runs.back().level == levelOf[i] &&
                            (!byColor || runs.back().color == rich.colorOf[i]);
                if (!same) {
                    Run r;
                    r.begin = i;
                    r.face = faceOf[i];
                    r.level = levelOf[i];
                    r.color = rich.colorOf[i];
                    // The script stays open until the first strong letter of the run supplies it,
                    // so a leading bracket or digit does not fix it too early. Script is not a
                    // reason to split: Han followed by kana in the same face is one run and keeps
                    // the tag of the Han letter.
                    r.script = nullptr;
                    runs.push_back(r);
                }
                runs.back().end = i + 1;
                if (!runs.back().script && scriptOf[i]) runs.back().script = scriptOf[i];
            }
            for (Run& r : runs)
                if (!r.script) r.script = DefaultScriptOf(r.face);
            return runs;
        };
        // Line widths are sums of word widths, each shaped once, so wrapping a long paragraph
        // costs one shaping call per word rather than one per word per line tried.
        std::map<std::pair<size_t, size_t>, float> wordWidths;
        auto width = [&](size_t b, size_t e) {
            float w = 0;
            size_t wb = b;
            while (wb < e) {
                // Starting one past wb makes every word at least one character long, so the loop
                // always advances.
                size_t we = wb + 1;
                while (we < e && !TextWrap::IsBreakOpportunity(p, we)) ++we;
                auto [it, fresh] = wordWidths.try_emplace({wb, we}, 0.0f);
                if (fresh)
                    for (const Run& r : splitRuns(wb, we, false)) it->second += RunWidth(text, r, style.bold, px);
                w += it->second;
                wb = we;
            }
            return w;
        };

        for (const TextWrap::Line& lr : TextWrap::BreakParagraph(p, style.wrapWidth, width)) {
            // Rule L1: whitespace at the end of a line takes the paragraph's level.
            for (size_t k = lr.end; k > lr.begin && TextWrap::IsSpace(p[k - 1]); --k) levelOf[pb + k - 1] = baseLevel;
            Line line;
            // Now colour splits runs as well, because Compose draws each run with a single tint.
            // The split comes after the trailing whitespace got its final level, which may put it
            // in a run of its own.
            std::vector<Run> logical = splitRuns(lr.begin, lr.end, true);
            std::vector<uint8_t> runLevels;
            for (const Run& r : logical) runLevels.push_back(r.level);
            float x = 0;
            float ascent = 0, descent = 0, skip = 0;
            // The runs are stored in visual order, each starting where the last one ended. With
            // levels {0, 1, 1} and widths 30, 20 and 10 the order is 0, 2, 1, and the runs start
            // at x = 0, 30 and 40.
            for (int idx : BidiRuns::VisualOrder(runLevels)) {
                Run r = logical[static_cast<size_t>(idx)];
                r.width = RunWidth(text, r, style.bold, px);
                r.x = x;
                x += r.width;
                line.runs.push_back(r);
            }
            std::vector<FontFace> faces;
            for (const Run& r : line.runs) faces.push_back(r.face);
            // An empty line has no runs, so it takes the metrics of Sans and keeps a normal
            // height.
            if (faces.empty()) faces.push_back(FontFace::Sans);
            for (FontFace f : faces) {
                if (TTF_Font* font = fonts_->Get(f, style.bold, px)) {
                    // The largest ascent and descent of all faces on the line are used, so mixed
                    // scripts share one baseline and the tallest still fits. SDL_ttf gives the
                    // descent as a negative number, hence the sign change.
                    ascent = std::max(ascent, static_cast<float>(TTF_FontAscent(font)));
                    descent = std::max(descent, static_cast<float>(-TTF_FontDescent(font)));
                    skip = std::max(skip, static_cast<float>(TTF_FontLineSkip(font)));
                }
            }
            // No font could be opened, so the height is estimated from the size: 20 pixels give
            // 27.2. This keeps labels laid out even when nothing can be drawn.
            if (skip <= 0) skip = style.pixelSize * 1.36f;
            line.width = x;
            line.ascent = ascent;
            // Negative spacing counts as 0, which collapses the line to no height.
            line.height = std::max(skip, ascent + descent) * std::max(style.lineSpacing, 0.0f);
            layout.lines.push_back(std::move(line));
        }
    }

    float w = 0, h = 0;
    for (const Line& l : layout.lines) {
        w = std::max(w, l.width);
        h += l.height;
    }
    for (Line& l : layout.lines) {
        float offset = style.align == TextAlign::Left ? 0 : style.align == TextAlign::Center ? (w - l.width) / 2 : w - l.width;
        for (Run& r : l.runs) r.x += std::round(offset);
    }
    if (!text.empty()) layout.size = vec2(std::ceil(w), std::ceil(h));
    return layout;
}

// Expects a texture already sized for the layout plus pad on each side, and the layout of this
// same text and style. Runs whose font or surface cannot be obtained are left out, and the rest
// keep their places.
void SdlTextRasterizer::Compose(const RichText& rich, const TextStyle& style, const Layout& layout, Texture& out, int pad) {
    const int px = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
    const int outline = static_cast<int>(std::lround(std::max(style.outlineWidth, 0.0f)));
    const bool shadow = style.shadowColor.a > 0 && (style.shadowOffset.x != 0 || style.shadowOffset.y != 0);
    // A positive shadow offset in y means up, while texture rows count downwards, so y is negated.
    const int sdx = static_cast<int>(std::lround(style.shadowOffset.x)), sdy = static_cast<int>(std::lround(-style.shadowOffset.y));
    // Pass -1 the shadow, 0 the outlines, 1 the letters: every run's shadow and outline go
    // under every letter, so a neighbour's never covers one.
    for (int pass = shadow ? -1 : outline > 0 ? 0 : 1; pass < 2; ++pass) {
        // Reached when there is a shadow but no outline: the loop starts at -1 and has to step
        // over the outline pass.
        if (pass == 0 && outline <= 0) continue;
        // With an outline the shadow is cast by the outlined shape; otherwise it would be thinner
        // than the text above it.
        bool outlined = pass == 0 || (pass == -1 && outline > 0);
        float top = 0;
        for (const Line& line : layout.lines) {
            for (const Run& r : line.runs) {
                if (r.end <= r.begin) continue;
                // The plain font is fetched in every pass because its ascent and size position the
                // outlined glyphs too. Both pointers stay valid together since fonts of the
                // current pass are not trimmed.
                TTF_Font* fill = fonts_->Get(r.face, style.bold, px);
                TTF_Font* font = outlined ? fonts_->Get(r.face, style.bold, px, outline) : fill;
                if (!font || !fill) continue;
                TTF_SetFontDirection(font, r.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
                TTF_SetFontScriptName(font, r.script);
                std::string utf8 = Utf8::Encode(std::u32string_view(rich.text).substr(r.begin, r.end - r.begin));
                // Rendered in white so that the tint in Blit alone sets the colour, and one path
                // serves shadow, outline and letters.
                SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
                if (!raw) continue;
                // Blit reads the bytes as red, green, blue, alpha, and RGBA32 has that byte order
                // on any platform.
                SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(raw);
                if (!s) continue;
                int x = pad + static_cast<int>(std::lround(r.x));
                // The surface starts at the font's own ascent above the shared baseline. On a line
                // with ascent 24, a face with ascent 20 is drawn 4 pixels lower than the tallest
                // one.
                int y = pad + static_cast<int>(std::lround(top + line.ascent)) - TTF_FontAscent(fill);
                vec4 tint = pass == -1 ? style.shadowColor : pass == 0 ? style.outlineColor : rich.palette[r.color];
                if (pass == -1) {
                    x += sdx;
                    y += sdy;
                }
                if (outlined) {
                    // The outlined glyphs grow by the outline on every side; centre them on the fill.
                    int fw = 0, fh = 0;
                    TTF_SetFontDirection(fill, r.level % 2 ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
                    TTF_SetFontScriptName(fill, r.script);
                    TTF_SizeUTF8(fill, utf8.c_str(), &fw, &fh);
                    // If the fill is 40 wide and the outlined surface 44, the surface moves 2
                    // pixels to the left, so the outline shows equally on both sides.
                    x -= (s->w - fw) / 2;
                    y -= (s->h - TTF_FontHeight(fill)) / 2;
                }
                // Shadow and outline fade along with the run's own colour. The letters are left
                // out because their tint already contains that alpha.
                if (pass != 1) tint.a *= rich.palette[r.color].a;
                SDL_LockSurface(s);
                Blit(s, out, x, y, tint);
                SDL_UnlockSurface(s);
                SDL_FreeSurface(s);
            }
            top += line.height;
        }
    }
}

RenderedText SdlTextRasterizer::Render(std::string_view text, const TextStyle& style) {
    RenderedText out;
    RenderInto(text, style, out);
    return out;
}

// Fills out in stages, so what it holds depends on how far the call gets. Empty text leaves
// everything cleared; without a usable font, size, line count and runs are set but there is no
// texture.
void SdlTextRasterizer::RenderInto(std::string_view text, const TextStyle& style, RenderedText& out) {
    // The old texture is reused only when this result was its sole holder: a label, the atlas
    // or the renderer still holding it keeps its pixels.
    TexturePtr tex = std::move(out.texture);
    if (tex && tex.use_count() != 1) tex.reset();
    out.texture.reset();
    // Cleared before the first return, so nothing from an earlier text survives in a reused
    // result.
    out.size = out.inkMin = out.inkMax = vec2(0.0f);
    out.lineCount = 0;
    out.missingGlyphs.clear();
    out.runs.clear();
    RichText& rich = scratchRich_;
    RichText::ParseInto(text, style.color, rich);
    if (rich.text.empty()) return;
    Layout layout = DoLayout(rich, style);
    out.lineCount = static_cast<int>(layout.lines.size());
    out.missingGlyphs = layout.missing;
    int pad = static_cast<int>(style.Padding());
    out.size = layout.size + vec2(2.0f * pad);
    // Runs are listed line by line in visual order, while the text inside each one stays in
    // logical order. The pad is added to x so that positions refer to the texture and not to the
    // bare layout.
    for (size_t li = 0; li < layout.lines.size(); ++li)
        for (const Run& r : layout.lines[li].runs)
            out.runs.push_back(TextRunInfo{Utf8::Encode(std::u32string_view(rich.text).substr(r.begin, r.end - r.begin)),
                                           fonts_->FileName(r.face, style.bold), r.level % 2 == 1, static_cast<int>(li), r.x + pad, r.width});
    if (layout.size.x <= 0 || layout.size.y <= 0 || !fonts_->Available()) return;
    if (tex) tex->Touch();
    else tex = std::make_shared<Texture>();
    // The layout size was rounded up to whole pixels and pad is an integer, so these casts lose
    // nothing.
    tex->width = static_cast<int>(out.size.x);
    tex->height = static_cast<int>(out.size.y);
    // Transparent texels carry the text colour so linear filtering at glyph edges does not
    // fade towards black.
    tex->rgba.assign(static_cast<size_t>(tex->width) * tex->height * 4, 0);
    uint8_t base[3] = {static_cast<uint8_t>(std::clamp(style.color.r, 0.0f, 1.0f) * 255), static_cast<uint8_t>(std::clamp(style.color.g, 0.0f, 1.0f) * 255),
                       static_cast<uint8_t>(std::clamp(style.color.b, 0.0f, 1.0f) * 255)};
    for (size_t k = 0; k < tex->rgba.size(); k += 4) {
        tex->rgba[k] = base[0];
        tex->rgba[k + 1] = base[1];
        tex->rgba[k + 2] = base[2];
    }
    Compose(rich, style, layout, *tex, pad);
    // The box starts inverted so that the first inked pixel sets all four sides. The upper ends
    // are exclusive: a single pixel at (5, 7) gives inkMin (5, 7) and inkMax (6, 8).
    int x0 = tex->width, y0 = tex->height, x1 = 0, y1 = 0;
    for (int y = 0; y < tex->height; ++y)
        for (int x = 0; x < tex->width; ++x)
            if (tex->rgba[(static_cast<size_t>(y) * tex->width + x) * 4 + 3] > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    // Text without visible pixels, such as spaces, never turns the box around, so inkMin and
    // inkMax stay zero. The texture is still handed over.
    if (x1 > x0 && y1 > y0) {
        out.inkMin = vec2(static_cast<float>(x0), static_cast<float>(y0));
        out.inkMax = vec2(static_cast<float>(x1), static_cast<float>(y1));
    }
    out.texture = std::move(tex);
}

// Uses the same DoLayout as drawing, so line breaks and fallback faces match. It also starts a new
// font pass and may log missing characters. The text is parsed into a local object, which leaves
// scratchRich_ alone.
vec2 SdlTextRasterizer::Measure(std::string_view text, const TextStyle& style) {
    RichText rich = RichText::Parse(text, style.color);
    if (rich.text.empty()) return vec2(0.0f);
    return DoLayout(rich, style).size + vec2(2.0f * style.Padding());
}

} // namespace engine
