#pragma once
// Text drawn with SDL_ttf (shaped by HarfBuzz) and the Noto faces. Each paragraph is split into
// runs of one face, one direction and one colour: the face follows the script of the letters
// (digits and punctuation take the face around them when it has them), the direction comes
// from the bidirectional pass, so numbers and Latin words inside Arabic keep their reading
// order. Lines wrap in logical order; runs are then reordered visually per line.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/text/FontLibrary.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextRasterizer.h"

namespace engine {

class SdlTextRasterizer : public TextRasterizer {
public:
    // Looks for font files in `fontDirs`, in order (see FontLibrary::DefaultSearchDirs).
    explicit SdlTextRasterizer(std::vector<std::string> fontDirs);
    ~SdlTextRasterizer() override;

    RenderedText Render(std::string_view text, const TextStyle& style) override;
    // Reuses `out`'s run list and, when nothing else holds it, its texture and pixel buffer
    // (the texture's version moves on, so the renderer uploads the new pixels).
    void RenderInto(std::string_view text, const TextStyle& style, RenderedText& out) override;
    vec2 Measure(std::string_view text, const TextStyle& style) override;
    bool DrawsPixels() const override { return true; }

    FontLibrary& fonts() { return *fonts_; }

private:
    struct Run {
        size_t begin = 0, end = 0;  // into the parsed text
        FontFace face = FontFace::Sans;
        uint8_t level = 0;
        uint16_t color = 0;
        const char* script = "Latn";
        float x = 0, width = 0;
    };
    struct Line {
        std::vector<Run> runs;      // visual order
        float width = 0, ascent = 0, height = 0;
    };
    struct Layout {
        std::vector<Line> lines;
        vec2 size{0.0f};
        std::vector<char32_t> missing;
    };

    Layout DoLayout(const RichText& rich, const TextStyle& style);
    float RunWidth(const std::u32string& text, const Run& run, bool bold, int px);
    void Compose(const RichText& rich, const TextStyle& style, const Layout& layout, Texture& out, int pad);

    std::unique_ptr<FontLibrary> fonts_;
    std::unordered_set<char32_t> reportedMissing_;
    RichText scratchRich_;  // reused by RenderInto
};

} // namespace engine
