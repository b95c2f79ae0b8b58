#pragma once
// The UI runtime of one world: the canvases in drawing order, the event system, the tweens,
// the text cache, and the walks that draw and hit-test the UI. It is made on first use and
// lives exactly as long as its world (it is owned by one of the world's frame hooks). Each
// frame it routes the pointer right after input, runs tweens in the animation phase, and
// fills the frame's draw list at the end of the frame.
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/core/UiDrawList.h"
#include "platform/ui/Rect.h"

namespace engine {

class World;
class Canvas;
class Graphic;
class GameObject;
class UiBehaviour;
class Component;
enum class UiKind;
class EventSystem;
class TweenRunner;
class TextCache;
class TextRasterizer;
class TextAtlas;
struct UiPaint;

class UiSystem {
public:
    // The world's UI runtime, made (and hooked into the frame) when first asked for.
    static UiSystem& Of(World& world);
    // The runtime if one exists (nullptr once the world is going away).
    static UiSystem* Find(const World& world);

    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    World& world() { return world_; }
    EventSystem& events() { return *events_; }
    TweenRunner& tweens() { return *tweens_; }
    TextCache& textCache() { return *textCache_; }
    TextAtlas& textAtlas() { return *textAtlas_; }
    // The world's text back end, or the headless stand-in when it has none.
    TextRasterizer& rasterizer();

    // Output pixels per reference pixel, from the game area's size; text is drawn at this
    // density. Rounded to eighths so a resizing window does not redraw every label per pixel.
    float rasterScale() const;
    vec2 ScreenToReference(vec2 screen) const;
    vec2 ReferenceToScreen(vec2 reference) const;

    void RegisterCanvas(Canvas* c);
    void UnregisterCanvas(Canvas* c);
    void CanvasOrderChanged() { orderDirty_ = true; }

    // Draws every active canvas into `list` (cleared first).
    void BuildDrawList(UiDrawList& list);

    struct Hit {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
    };
    // The topmost raycast target under a reference-pixel point.
    Hit Raycast(vec2 reference);
    // Every raycast target under the point, topmost first.
    std::vector<Hit> RaycastAll(vec2 reference);

    void Forget(const UiBehaviour* c);

private:
    struct WalkState;
    template <typename Visit> void Walk(Visit&& visit);
    template <typename Visit> void WalkNode(GameObject* obj, const WalkState& parent, bool layerRoot, Visit& visit);
    void SortCanvases();
    // The component as a UI component (and its kind), or nullptr. Decided once per concrete
    // type: the walk runs every frame over every UI object and a cast per component shows up.
    UiBehaviour* Classify(Component* c, UiKind& kind);

    World& world_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<TextCache> textCache_;
    std::unique_ptr<TextAtlas> textAtlas_;
    struct CanvasEntry {
        Canvas* canvas;
        uint64_t seq;
    };
    struct TypeEntry {
        const std::type_info* type;
        bool ui;
        UiKind kind;
    };
    std::vector<TypeEntry> types_;
    std::vector<CanvasEntry> canvases_;
    uint64_t canvasSeq_ = 0;
    bool orderDirty_ = false;
};

} // namespace engine
