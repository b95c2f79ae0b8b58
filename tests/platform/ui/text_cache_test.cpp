#include <gtest/gtest.h>

#include <map>

#include "UiFixture.h"
#include "platform/ui/NullTextRasterizer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextAtlas.h"
#include "platform/ui/TextCache.h"

using namespace engine;
using engine::testing::UiFixture;

namespace {

// Sizes like the headless back end but hands out a real (tiny) texture per render and counts
// how often it was asked to draw.
class CountingRasterizer : public TextRasterizer {
public:
    RenderedText Render(std::string_view text, const TextStyle& style) override {
        ++renders;
        lastStyle = style;
        RenderedText r = null.Render(text, style);
        r.texture = std::make_shared<Texture>();
        r.texture->width = std::max(1, static_cast<int>(r.size.x));
        r.texture->height = std::max(1, static_cast<int>(r.size.y));
        r.texture->rgba.assign(static_cast<size_t>(r.texture->width) * r.texture->height * 4, 255);
        return r;
    }
    vec2 Measure(std::string_view text, const TextStyle& style) override { return null.Measure(text, style); }
    bool DrawsPixels() const override { return true; }

    NullTextRasterizer null;
    int renders = 0;
    TextStyle lastStyle;
};

class TextCacheTest : public UiFixture {
protected:
    TextCacheTest() { world.services().text = &raster; }
    ~TextCacheTest() override { world.services().text = nullptr; }

    const UiQuad* QuadOf(const Text* t) {
        const UiQuad* found = nullptr;
        for (const UiQuad& q : drawList().quads)
            if (t->shownTexture() && q.texture == t->shownTexture()) found = &q;
        return found;
    }

    CountingRasterizer raster;
};

} // namespace

TEST_F(TextCacheTest, AnUnchangedLabelReusesItsTextureEveryFrame) {
    Text* score = Ui::CreateText("Score", root(), vec2(0.0f), vec2(200, 40), "1234");
    Frames();
    ASSERT_NE(score->rendered(), nullptr);
    TexturePtr first = score->rendered()->texture;
    EXPECT_EQ(raster.renders, 1);
    Frames(30);
    EXPECT_EQ(raster.renders, 1);
    EXPECT_EQ(score->rendered()->texture, first);
    EXPECT_NE(QuadOf(score), nullptr);
}

TEST_F(TextCacheTest, ChangesRedrawOnlyWhenThePixelsChange) {
    Text* label = Ui::CreateText("Coins", root(), vec2(0.0f), vec2(200, 40), "10");
    Frames();
    TexturePtr ten = label->rendered()->texture;
    label->SetText("11");
    Frames();
    EXPECT_EQ(raster.renders, 2);
    label->SetText("10");  // back to a text drawn before: from the cache
    Frames();
    EXPECT_EQ(raster.renders, 2);
    EXPECT_EQ(label->rendered()->texture, ten);

    // Plain text is tinted when drawn: colour and fade changes draw nothing new.
    label->color = vec4(1, 0.8f, 0, 0.5f);
    Frames();
    EXPECT_EQ(raster.renders, 2);
    ASSERT_NE(QuadOf(label), nullptr);
    EXPECT_EQ(QuadOf(label)->color, vec4(1, 0.8f, 0, 0.5f));

    // Colour spans bake the label's colour, so a colour change redraws, a fade does not.
    label->SetText("Use <color=lime>Hoverboard</color>");
    Frames();
    EXPECT_EQ(raster.renders, 3);
    EXPECT_EQ(raster.lastStyle.color, vec4(1, 0.8f, 0, 1));
    label->color.a = 0.2f;
    Frames();
    EXPECT_EQ(raster.renders, 3);
    label->color = vec4(0, 0, 1, 0.2f);
    Frames();
    EXPECT_EQ(raster.renders, 4);
}

TEST_F(TextCacheTest, LayoutAndDensityChangesRedraw) {
    Text* label = Ui::CreateText("Note", root(), vec2(0.0f), vec2(200, 40), "A longer note that wraps");
    Frames();
    EXPECT_EQ(raster.lastStyle.wrapWidth, 200.0f);
    label->rectTransform()->SetSizeDelta(vec2(150, 40));
    Frames();
    EXPECT_EQ(raster.renders, 2);
    EXPECT_EQ(raster.lastStyle.wrapWidth, 150.0f);
    world.input().SetScreenSize(RectTransform::kReferenceSize * 2.0f);  // a sharper screen
    Frames();
    EXPECT_EQ(raster.renders, 3);
    EXPECT_EQ(raster.lastStyle.pixelSize, 48.0f);
    EXPECT_EQ(raster.lastStyle.wrapWidth, 300.0f);
    Text::SetDefaultLanguage("JP");
    Frames();
    EXPECT_EQ(raster.renders, 4);
    EXPECT_EQ(raster.lastStyle.language, "JP");
    Text::SetDefaultLanguage("EN");
}

TEST_F(TextCacheTest, BestFitShrinksToTheRectangle) {
    Text* title = Ui::CreateText("Title", root(), vec2(0.0f), vec2(120, 40), "NOT ENOUGH DIAMONDS", 30);
    title->SetWrap(false);
    title->SetBestFit(true, 8);
    Frames();
    EXPECT_LT(title->shownFontSize(), 30.0f);
    EXPECT_LE(title->rendered()->size.x, 120.0f);
    EXPECT_GE(title->shownFontSize(), 8.0f);
}

TEST_F(TextCacheTest, SettledLabelsShareOnePageAndLeaveItWhenTheyChange) {
    Text* a = Ui::CreateText("A", root(), vec2(0, 100), vec2(200, 40), "Best 9000");
    Text* b = Ui::CreateText("B", root(), vec2(0, 0), vec2(200, 40), "Coins 12");
    Text* twin = Ui::CreateText("Twin", root(), vec2(0, -100), vec2(200, 40), "Coins 12");
    Frames();
    EXPECT_EQ(a->shownTexture(), a->rendered()->texture);
    EXPECT_NE(a->shownTexture(), b->shownTexture());
    Frames(Text::kSettleFrames);
    // Settled: one texture for all three, each its own part of it.
    EXPECT_EQ(a->shownTexture(), b->shownTexture());
    EXPECT_EQ(b->shownTexture(), twin->shownTexture());
    const UiQuad* qa = QuadOf(a);
    ASSERT_NE(qa, nullptr);
    EXPECT_LT(qa->uvMax.x, 1.0f);
    EXPECT_EQ(UiSystem::Of(world).textAtlas().liveSlots(), 2);  // the twins share theirs
    // The settled pixels are the label's own.
    const Texture& page = *a->shownTexture();
    const Texture& own = *a->rendered()->texture;
    int px = static_cast<int>(qa->uvMin.x * page.width + 0.5f), py = static_cast<int>(qa->uvMin.y * page.height + 0.5f);
    EXPECT_EQ(page.rgba[(static_cast<size_t>(py) * page.width + px) * 4 + 3], own.rgba[3]);

    b->SetText("Coins 13");
    Frames();
    EXPECT_EQ(b->shownTexture(), b->rendered()->texture);
    EXPECT_EQ(twin->shownTexture(), a->shownTexture());
    Frames(Text::kSettleFrames);
    EXPECT_EQ(b->shownTexture(), a->shownTexture());
    EXPECT_EQ(raster.renders, 3);
}

TEST(TextAtlas, AFullAtlasClearsItsLeastUsedPageAndStartsAgainWhenEmpty) {
    auto label = [](int w, int h) {
        auto t = std::make_shared<Texture>();
        t->width = w;
        t->height = h;
        t->rgba.assign(static_cast<size_t>(w) * h * 4, 200);
        return t;
    };
    TextAtlas atlas(64, 1);
    TexturePtr a = label(60, 14), b = label(60, 14), c = label(60, 14), d = label(60, 14);
    auto sa = atlas.Place(a), sb = atlas.Place(b), sc = atlas.Place(c), sd = atlas.Place(d);
    ASSERT_TRUE(sa && sb && sc && sd);  // four rows of 16 fill the 64-texel page
    EXPECT_EQ(atlas.Place(a), sa);
    EXPECT_EQ(atlas.liveSlots(), 4);
    TexturePtr e = label(60, 14);
    auto se = atlas.Place(e);
    ASSERT_NE(se, nullptr);
    EXPECT_FALSE(sa->valid);  // its labels fall back to their own texture
    EXPECT_TRUE(se->valid);
    EXPECT_EQ(atlas.liveSlots(), 1);
    EXPECT_EQ(atlas.Place(label(64, 10)), nullptr);  // wider than a page with its gutter
    se.reset();
    EXPECT_EQ(atlas.liveSlots(), 0);
    sa = atlas.Place(a);
    ASSERT_NE(sa, nullptr);
    EXPECT_NEAR(sa->uvMin.y, 1.0f / 64, 1e-6f);  // an empty page starts again at the top
}

TEST(TextCache, EvictsTheLeastRecentlyUsedBeyondItsBudget) {
    CountingRasterizer raster;
    TextCache cache(1u << 30, 3);
    TextStyle s;
    RenderedTextPtr a = cache.Get(raster, "a", s);
    cache.Get(raster, "b", s);
    cache.Get(raster, "c", s);
    EXPECT_EQ(cache.Get(raster, "a", s), a);  // a is now the most recent
    cache.Get(raster, "d", s);                // b goes
    EXPECT_EQ(cache.size(), 3u);
    int before = raster.renders;
    cache.Get(raster, "a", s);
    EXPECT_EQ(raster.renders, before);
    cache.Get(raster, "b", s);
    EXPECT_EQ(raster.renders, before + 1);
    // Styles are part of the key.
    TextStyle bold = s;
    bold.bold = true;
    EXPECT_NE(cache.Get(raster, "a", bold), a);
}

TEST(TextCache, AFullCacheRecyclesItsOldestEntryButNeverOneStillShown) {
    NullTextRasterizer raster;
    TextCache cache(1u << 30, 2);
    TextStyle s;
    auto fresh = [&](std::string_view text) { return raster.Render(text, s).size; };
    RenderedTextPtr shown = cache.Get(raster, "held by a label", s);
    cache.Get(raster, "b", s);
    // "held by a label" is the oldest: its slot is taken, but the label's result is left alone.
    RenderedTextPtr c = cache.Get(raster, "ccc", s);
    EXPECT_EQ(shown->size, fresh("held by a label"));
    EXPECT_EQ(c->size, fresh("ccc"));
    c.reset();
    // Nobody holds "b" now: recycled, and the new entry is laid out afresh, not left stale.
    RenderedTextPtr d = cache.Get(raster, "dddddddddd", s);
    EXPECT_EQ(d->size, fresh("dddddddddd"));
    EXPECT_EQ(cache.size(), 2u);
    // The recycled keys are found again; the one pushed out is not.
    size_t renders = cache.renders();
    EXPECT_EQ(cache.Get(raster, "dddddddddd", s), d);
    cache.Get(raster, "ccc", s);
    EXPECT_EQ(cache.renders(), renders);
    cache.Get(raster, "b", s);
    EXPECT_EQ(cache.renders(), renders + 1);
}

TEST(NullTextRasterizer, RenderIntoMatchesRenderAndReplacesAnEarlierResult) {
    NullTextRasterizer raster;
    TextStyle wrapped;
    wrapped.wrapWidth = 60;
    TextStyle outlined;
    outlined.outlineWidth = 2;
    struct Case {
        const char* text;
        TextStyle style;
    } cases[] = {
        {"0012345", TextStyle{}},
        {"", TextStyle{}},
        {"two\\nlines", TextStyle{}},
        {"a wrapped line of several words", wrapped},
        {"Use <color=lime>Hoverboard</color>", outlined},
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", wrapped},
    };
    // Start from a result that has everything set, as a recycled cache entry would.
    RenderedText out;
    out.texture = std::make_shared<Texture>();
    out.inkMax = vec2(5.0f);
    out.missingGlyphs = {U'x'};
    out.runs.push_back({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RenderedText expect = raster.Render(c.text, c.style);
        raster.RenderInto(c.text, c.style, out);
        EXPECT_EQ(out.size, expect.size);
        EXPECT_EQ(out.lineCount, expect.lineCount);
        EXPECT_EQ(out.texture, nullptr);
        EXPECT_EQ(out.inkMax, vec2(0.0f));
        EXPECT_TRUE(out.missingGlyphs.empty());
        EXPECT_TRUE(out.runs.empty());
    }
}
