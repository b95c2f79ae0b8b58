#include <gtest/gtest.h>

#include <map>

#include "UiFixture.h"
#include "platform/ui/NullTextRasterizer.h"
#include "platform/ui/Text.h"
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
        for (const UiQuad& q : drawList().quads)
            if (t->rendered() && q.texture == t->rendered()->texture) return &q;
        return nullptr;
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
