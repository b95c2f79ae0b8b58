/*
 * Renders short strings and checks what comes back: the texture's pixels, the block size, the line
 * count, the code points without a glyph, and the runs, which carry text, face, direction and
 * position. Apart from the fallback test, which builds rasterizers on its own font directories,
 * the tests that render share one rasterizer, so none of them may depend on its being fresh. Two
 * tests also read the log. They switch capture on before rendering and off again afterwards,
 * because the log is shared too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/text/BidiRuns.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/SdlTextRasterizer.h"
#include "platform/ui/TextWrap.h"
#include "platform/ui/Utf8.h"

using namespace engine;

namespace {

// Built on the first call and kept until the process ends, so later tests reuse it.
// LANEDASH_SOURCE_DIR has to be a string literal, because it is joined to "/content" by literal
// concatenation.
SdlTextRasterizer& Fonts() {
    static SdlTextRasterizer r(FontLibrary::DefaultSearchDirs(LANEDASH_SOURCE_DIR "/content"));
    return r;
}

TextStyle Style(std::string language, float size = 32) {
    TextStyle s;
    s.language = std::move(language);
    s.pixelSize = size;
    return s;
}

// Steps through the alpha bytes of packed RGBA pixels: index 3, 7, 11 and so on. The threshold of
// 128 leaves out faint antialiased edges, so the count reflects solid strokes. An empty texture
// gives 0.
int OpaquePixels(const Texture& t) {
    int n = 0;
    for (size_t i = 3; i < t.rgba.size(); i += 4) n += t.rgba[i] > 128 ? 1 : 0;
    return n;
}

// Four digits are the minimum, so 0x41 prints as U+0041 while 0xF0001 keeps its five. The longest
// 32-bit value needs 12 bytes with the trailing space and the terminator, so 16 are enough.
std::string Hex(const std::vector<char32_t>& cps) {
    std::string out;
    char buf[16];
    for (char32_t c : cps) {
        std::snprintf(buf, sizeof buf, "U+%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

// True for the empty string as well, since nothing is found there either. Tabs and no-break spaces
// count as visible.
bool IsBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

struct Sample {
    const char* language;
    const char* text;
    const char* face;  // the face every visible run must use
};

// "Tap to play" in each of the game's eleven languages, in the menu's order.
const Sample kTapToPlay[] = {
    {"EN", "Tap to play", "NotoSans-Regular.ttf"},
    {"RU", "Нажмите, чтобы играть", "NotoSans-Regular.ttf"},
    {"FR", "Touchez l’écran pour jouer", "NotoSans-Regular.ttf"},
    {"DE", "Zum Spielen berühren", "NotoSans-Regular.ttf"},
    {"ES", "¡Toca para jugar!", "NotoSans-Regular.ttf"},
    {"PT", "Toque para começar a jogar", "NotoSans-Regular.ttf"},
    {"SA", "انقر للعب", "NotoSansArabic-Regular.ttf"},
    {"JP", "タップしてプレイ", "NotoSansCJK-Regular.ttc#0"},
    {"KR", "탭하여 플레이", "NotoSansCJK-Regular.ttc#1"},
    {"CN", "点击开始游戏", "NotoSansCJK-Regular.ttc#2"},
    {"VN", "Chạm để chơi", "NotoSans-Regular.ttf"},
};

} // namespace

TEST(SdlTextRasterizer, EveryLanguageDrawsWithItsOwnFaceAndNoMissingGlyph) {
    for (const Sample& s : kTapToPlay) {
        SCOPED_TRACE(s.language);
        RenderedText r = Fonts().Render(s.text, Style(s.language));
        EXPECT_TRUE(r.missingGlyphs.empty()) << Hex(r.missingGlyphs);
        // A fatal check, because the next line dereferences the texture. It ends the whole test,
        // so languages after the failing one are not tried.
        ASSERT_NE(r.texture, nullptr);
        EXPECT_GT(OpaquePixels(*r.texture), 40);
        EXPECT_EQ(r.lineCount, 1);
        // Runs made of spaces are exempt: a space has no ink, so the face it came from makes no
        // visible difference.
        for (const TextRunInfo& run : r.runs)
            if (!IsBlank(run.text)) EXPECT_EQ(run.fontName, s.face) << run.text;
    }
}

TEST(SdlTextRasterizer, LanguageNamesShowInAnEnglishLabel) {
    // The language picker lists every language by its own name whatever the current language.
    const char* names[] = {"English", "Русский", "Français", "Deutsche", "Español", "Português", "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // The style stays EN for each name, so the Arabic, Japanese, Korean and Chinese ones have
        // to find glyphs outside the Latin face. Which face supplies them is not checked here,
        // just that no glyph is missing.
        RenderedText r = Fonts().Render(name, Style("EN", 28));
        EXPECT_TRUE(r.missingGlyphs.empty()) << Hex(r.missingGlyphs);
        ASSERT_NE(r.texture, nullptr);
    }
}

TEST(SdlTextRasterizer, ReportsCharactersNoFaceHas) {
    // Capture must be on before the render that warns, and the text is taken before capture goes
    // off.
    Log::SetCapture(true);
    // U+F0001 lies in a private use plane, which Unicode leaves without assigned characters, so
    // ordinary fonts have no glyph for it. The word before it still has to produce a texture.
    RenderedText r = Fonts().Render("Coins \U000F0001", Style("EN"));
    std::string log = Log::TakeCaptured();
    Log::SetCapture(false);
    EXPECT_EQ(r.missingGlyphs, std::vector<char32_t>{0xF0001});
    EXPECT_NE(log.find("U+F0001"), std::string::npos) << log;
    EXPECT_NE(r.texture, nullptr);
}

TEST(SdlTextRasterizer, DigitsInsideCjkUseTheCjkFace) {
    RenderedText r = Fonts().Render("残り3回", Style("JP"));
    // One run means the digit did not split the line, although the Latin face has a 3 too. The
    // check is fatal because runs[0] is read next.
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_EQ(r.runs[0].fontName, "NotoSansCJK-Regular.ttc#0");
    EXPECT_TRUE(r.missingGlyphs.empty());
}

// The expected runs are listed from left to right on screen, while the text inside a run stays in
// reading order.
struct BidiCase {
    const char* name;
    const char* text;
    std::vector<std::pair<std::string, bool>> visualRuns;  // text, right to left
};

TEST(SdlTextRasterizer, MixedDirectionTextKeepsReadingOrder) {
    const BidiCase cases[] = {
        // "You have 25 coins": the number reads left to right between the Arabic words, which
        // are laid right to left (the last word leftmost).
        {"digits in Arabic", "لديك 25 عملة", {{" عملة", true}, {"25", false}, {"لديك ", true}}},
        // The game's name in Latin letters stays one left-to-right run, left of the Arabic.
        {"Latin in Arabic", "مرحبا Lane Dash", {{"Lane Dash", false}, {"مرحبا ", true}}},
        {"Arabic in an English line", "Score: 120 نقطة", {{"Score: 120 ", false}, {"نقطة", true}}},
        {"two numbers in Arabic", "من 3 إلى 10", {{"10", false}, {" إلى ", true}, {"3", false}, {"من ", true}}},
    };
    for (const BidiCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The style is SA for each case, yet the English line still starts at the left with
        // "Score". The base direction therefore comes from the text, not from the style's
        // language.
        RenderedText r = Fonts().Render(c.text, Style("SA"));
        std::vector<std::pair<std::string, bool>> got;
        for (const TextRunInfo& run : r.runs) got.emplace_back(run.text, run.rightToLeft);
        EXPECT_EQ(got, c.visualRuns);
        // A run may not start before the one to its left ends, with half a pixel allowed for
        // rounding.
        for (size_t i = 1; i < r.runs.size(); ++i) EXPECT_GE(r.runs[i].x, r.runs[i - 1].x + r.runs[i - 1].width - 0.5f);
        EXPECT_TRUE(r.missingGlyphs.empty()) << Hex(r.missingGlyphs);
    }
}

// Levels follow the Unicode bidirectional algorithm: even is left to right, odd is right to left.
// From the highest level down to 1, each stretch at that level or above is reversed. For {1, 2, 2,
// 1}, level 2 swaps the middle pair to give 0, 2, 1, 3, then level 1 reverses the whole line to 3,
// 1, 2, 0, which puts the pair back in reading order.
TEST(BidiRuns, VisualOrderReversesEachLevelFromTheHighestDown) {
    struct Case {
        std::vector<uint8_t> levels;
        std::vector<int> order;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 1}, {1, 0}},
        {{1, 2, 1}, {2, 1, 0}},
        {{0, 1, 1, 0}, {0, 2, 1, 3}},
        {{1, 2, 2, 1}, {3, 1, 2, 0}},
        {{0, 1, 2, 1, 0}, {0, 3, 2, 1, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(BidiRuns::VisualOrder(c.levels), c.order);
}

TEST(SdlTextRasterizer, WrapsToTheWidthAtSpacesAndBetweenCjkCharacters) {
    struct Case {
        const char* language;
        const char* text;
    };
    const Case cases[] = {
        {"EN", "Collect every coin on the track to unlock the next runner"},
        {"JP", "線路上のコインをすべて集めて次のランナーを解放しよう"},
        {"SA", "اجمع كل العملات على المسار لفتح العداء التالي"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        TextStyle s = Style(c.language, 28);
        // Measured before wrapWidth is set, so this is the width on one line. It has to exceed
        // 220, or the text would fit and the wrap would prove nothing.
        float oneLine = Fonts().Measure(c.text, s).x;
        s.wrapWidth = 220;
        RenderedText r = Fonts().Render(c.text, s);
        EXPECT_GT(r.lineCount, 1);
        EXPECT_LE(r.size.x, 220.0f);
        EXPECT_GT(oneLine, 220.0f);
        float widest = 0;
        // The right edge of the furthest run is checked besides the block size, so a run sticking
        // out of the reported block is caught.
        for (const TextRunInfo& run : r.runs) widest = std::max(widest, run.x + run.width);
        EXPECT_LE(widest, 220.5f);
    }
}

TEST(SdlTextRasterizer, LineBreaksAndColourSpansFromTheGuide) {
    TextStyle s = Style("EN", 30);
    s.color = vec4(1.0f);
    // The escaped backslash puts two characters, a backslash and an n, into the string instead of
    // a newline. The expected two lines show that the pair is read as a break.
    RenderedText r = Fonts().Render("Double tap to\\nuse <color=lime>HOVERBOARD</color>", s);
    EXPECT_EQ(r.lineCount, 2);
    ASSERT_NE(r.texture, nullptr);
    // Lime letters are drawn: strong green with little red.
    bool lime = false, white = false;
    const auto& px = r.texture->rgba;
    for (size_t i = 0; i < px.size(); i += 4) {
        // Edge pixels are partly transparent and may hold blended colour, so just the nearly
        // opaque ones are judged.
        if (px[i + 3] < 250) continue;
        lime |= px[i + 1] > 200 && px[i] < 60 && px[i + 2] < 60;
        white |= px[i] > 230 && px[i + 1] > 230 && px[i + 2] > 230;
    }
    EXPECT_TRUE(lime);
    EXPECT_TRUE(white);
    for (const TextRunInfo& run : r.runs) EXPECT_EQ(run.text.find('<'), std::string::npos) << run.text;
}

TEST(SdlTextRasterizer, AlignsEachLineInsideTheBlock) {
    TextStyle s = Style("EN", 30);
    s.align = TextAlign::Center;
    RenderedText r = Fonts().Render("A much longer first line\nshort", s);
    ASSERT_EQ(r.lineCount, 2);
    const TextRunInfo& last = r.runs.back();
    EXPECT_EQ(last.line, 1);
    EXPECT_NEAR(last.x + last.width / 2, r.size.x / 2, 1.5f);
    s.align = TextAlign::Right;
    r = Fonts().Render("A much longer first line\nshort", s);
    EXPECT_NEAR(r.runs.back().x + r.runs.back().width, r.size.x, 1.5f);
}

TEST(SdlTextRasterizer, MissingFacesFallBackWithAWarning) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("lanedash_fonts_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", dir / "NotoSans-Regular.ttf", fs::copy_options::overwrite_existing);
    Log::SetCapture(true);
    {
        // With one face present, the Arabic word has nowhere else to go: its characters are
        // reported missing and its runs name the Latin face. The scope destroys the rasterizer
        // before the directory is removed.
        SdlTextRasterizer onlyLatin({dir.string()});
        RenderedText r = onlyLatin.Render("Score عملة", Style("SA"));
        EXPECT_NE(r.texture, nullptr);
        EXPECT_FALSE(r.missingGlyphs.empty());
        for (const TextRunInfo& run : r.runs) EXPECT_EQ(run.fontName, "NotoSans-Regular.ttf");
    }
    {
        fs::path empty = dir / "empty";
        fs::create_directories(empty);
        SdlTextRasterizer none({empty.string()});
        RenderedText r = none.Render("Tap to play", Style("EN"));
        EXPECT_EQ(r.texture, nullptr);
    }
    // One capture spans both rasterizers, so the log holds the missing-face warning and the
    // no-font message together. The checks in this test are non-fatal, so a failed one still lets
    // capture go off and the directory be deleted.
    std::string log = Log::TakeCaptured();
    Log::SetCapture(false);
    EXPECT_NE(log.find("NotoSansArabic-Regular.ttf not found"), std::string::npos) << log;
    EXPECT_NE(log.find("no font file found"), std::string::npos) << log;
    fs::remove_all(dir);
}

TEST(SdlTextRasterizer, RenderIntoReusesAnUnsharedTextureAndNeverAHeldOne) {
    SdlTextRasterizer& r = Fonts();
    TextStyle s = Style("EN");
    RenderedText out;
    r.RenderInto("0001234", s, out);
    ASSERT_NE(out.texture, nullptr);
    // A raw pointer, because a second TexturePtr would make the texture shared and so change the
    // case being tested.
    const Texture* first = out.texture.get();
    uint64_t version = out.texture->version;

    // Nothing else holds it: same texture object, new pixels, a version the renderer re-uploads.
    r.RenderInto("0001235 and more", s, out);
    // A separate render of the same text is the yardstick: pixels or runs left over from the
    // previous text would show up as a difference.
    RenderedText fresh = r.Render("0001235 and more", s);
    ASSERT_NE(out.texture, nullptr);
    EXPECT_EQ(out.texture.get(), first);
    EXPECT_GT(out.texture->version, version);
    EXPECT_EQ(out.texture->width, fresh.texture->width);
    EXPECT_EQ(out.texture->rgba, fresh.texture->rgba);
    EXPECT_EQ(out.size, fresh.size);
    EXPECT_EQ(out.runs.size(), fresh.runs.size());

    // Held elsewhere (a label, the atlas, the renderer): left exactly as it was.
    TexturePtr held = out.texture;
    // A copy of the bytes, since comparing held->rgba with itself could not reveal an overwrite.
    std::vector<uint8_t> heldPixels = held->rgba;
    r.RenderInto("9", s, out);
    EXPECT_NE(out.texture, held);
    EXPECT_EQ(held->rgba, heldPixels);

    // Empty text clears every field.
    r.RenderInto("", s, out);
    EXPECT_EQ(out.texture, nullptr);
    EXPECT_EQ(out.size, vec2(0.0f));
    EXPECT_TRUE(out.runs.empty());
    EXPECT_EQ(out.lineCount, 0);
}
