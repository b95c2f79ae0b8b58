#pragma once
// A label. It asks the text back end for a texture only when what it shows changes (its text,
// size, wrap width, style, the language or the screen's pixel density); an unchanged label
// costs one quad a frame. Plain text is drawn white and tinted, so colour and fade tweens
// never redraw it; text with colour spans bakes its colours and is only faded.
// Labels do not catch the pointer unless raycastTarget is set.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAtlas.h"
#include "platform/ui/TextRasterizer.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text();
    explicit Text(std::string text, float fontSize = 24, TextAnchor alignment = TextAnchor::MiddleCenter, vec4 color = vec4(1.0f));
    Component* CloneInto(GameObject& copy) const override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    // Wrap at the rectangle's width (on by default); off lets lines run past it.
    bool wrap() const { return wrap_; }
    void SetWrap(bool on);
    // Shrinks the font between minSize and the font size until the text fits the rectangle.
    void SetBestFit(bool on, float minSize = 10);
    bool bold() const { return bold_; }
    void SetBold(bool on);
    void SetLineSpacing(float s);
    void SetOutline(float width, vec4 color = vec4(0, 0, 0, 1));
    // A dark copy of the label drawn under it, offset in reference pixels. Plain labels are
    // tinted as a whole, so the shadow takes the label's colour times its own: keep it dark.
    void SetShadow(bool on, vec2 offset = vec2(1.5f, -2.0f), vec4 color = vec4(0, 0, 0, 0.45f));
    // The language code for this label's CJK face; empty follows the default language.
    void SetLanguage(std::string code);

    // The language of labels that set none (the game sets it when the player picks one).
    static void SetDefaultLanguage(std::string code);
    static const std::string& DefaultLanguage();

    // Size of the text at the font size in reference pixels (wrapped to the rectangle when
    // wrapping is on); uses the world's text back end.
    vec2 PreferredSize();
    // What was drawn last (null before the first draw).
    const RenderedText* rendered() const { return rendered_.get(); }
    // The font size best fit settled on.
    float shownFontSize() const { return shownSize_; }
    // The texture the label draws from: its own, or a shared page once it has settled.
    TexturePtr shownTexture() const;

    // Frames a label must stay unchanged before it moves to the shared text pages.
    static constexpr int kSettleFrames = 20;

    void Populate(const UiPaint& paint) override;

private:
    TextStyle MakeStyle(float size, float rasterScale, float rectWidth) const;
    void Rebuild(const UiPaint& paint);

    std::string text_;
    float fontSize_ = 24;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    bool wrap_ = true;
    bool bestFit_ = false;
    float minSize_ = 10;
    bool bold_ = false;
    float lineSpacing_ = 1;
    float outlineWidth_ = 0;
    vec4 outlineColor_{0, 0, 0, 1};
    bool shadow_ = false;
    vec2 shadowOffset_{1.5f, -2.0f};
    vec4 shadowColor_{0, 0, 0, 0.45f};
    std::string language_;

    bool dirty_ = true;
    bool hasSpans_ = false;
    RenderedTextPtr rendered_;
    std::shared_ptr<TextAtlas::Slot> slot_;
    int settledFrames_ = 0;
    float shownSize_ = 24;
    float lastScale_ = 0;
    vec2 lastRectSize_{-1.0f};
    vec3 lastBakedRgb_{-1.0f};
    uint64_t lastLanguageGeneration_ = 0;
};

} // namespace engine
