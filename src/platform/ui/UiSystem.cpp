/*
 * Runs the UI of each world from three frame phases: pointer events go in first, tweens advance
 * next, and the draw list is built last. Canvases sit in a list that is sorted only when marked
 * dirty. One recursive walk over their objects passes matrix, rectangle, alpha, raycast blocking
 * and clipping from parent to child. Drawing and hit testing both visit graphics through this
 * walk, so the drawing order and the pointer's order cannot drift apart. The canvas list holds
 * plain pointers, so a canvas has to be removed from it before it is destroyed.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/NullTextRasterizer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextAtlas.h"
#include "platform/ui/TextCache.h"
#include "platform/ui/Tween.h"

namespace engine {
namespace {

// Non-owning pairs: the constructor of UiSystem adds its entry and the destructor removes it, so
// Find returns only live runtimes.
std::vector<std::pair<const World*, UiSystem*>>& Registry() {
    static std::vector<std::pair<const World*, UiSystem*>> r;
    return r;
}

} // namespace

// What a node inherits. The matrix maps local coordinates to reference pixels, the rectangle is in
// local coordinates, and the clip rectangle is in reference pixels and counts only while clip is
// set.
struct UiSystem::WalkState {
    mat4 m{1.0f};
    Rect rect{vec2(0.0f), RectTransform::kReferenceSize};
    float alpha = 1;
    bool blocks = true;
    bool clip = false;
    Rect clipRect;
};

UiSystem* UiSystem::Find(const World& world) {
    for (auto& [w, ui] : Registry())
        if (w == &world) return ui;
    return nullptr;
}

// Creating the runtime also registers it, so the next call finds the same one instead of adding a
// second set of hooks.
UiSystem& UiSystem::Of(World& world) {
    if (UiSystem* ui = Find(world)) return *ui;
    // The frame hook owns the runtime, so it goes when the world drops its hooks.
    auto owner = std::make_shared<UiSystem>(world);
    UiSystem* ui = owner.get();
    world.AddPhaseHook(FramePhase::BeginFrame, [owner] { owner->events().Process(owner->world().input().PointerEvents()); });
    // This hook and the next hold a plain pointer and rely on the BeginFrame hook, whose shared
    // pointer keeps the runtime alive. The three must therefore be dropped together.
    world.AddPhaseHook(FramePhase::Animation, [ui] { ui->tweens().Update(); });
    world.AddPhaseHook(FramePhase::EndFrame, [ui] { ui->BuildDrawList(UiDrawList::Current()); });
    return *ui;
}

UiSystem::UiSystem(World& world)
    : world_(world), events_(std::make_unique<EventSystem>(*this)), tweens_(std::make_unique<TweenRunner>(world)),
      textCache_(std::make_unique<TextCache>()), textAtlas_(std::make_unique<TextAtlas>()) {
    Registry().emplace_back(&world, this);
}

UiSystem::~UiSystem() {
    std::erase_if(Registry(), [this](const auto& e) { return e.second == this; });
}

// Looked up on every call, so a back end installed later is picked up.
TextRasterizer& UiSystem::rasterizer() {
    TextRasterizer* t = world_.services().text;
    return t ? *t : NullTextRasterizer::Shared();
}

float UiSystem::rasterScale() const {
    vec2 screen = const_cast<World&>(world_).input().ScreenSize();
    if (screen.y <= 0) return 1;
    float s = screen.y / RectTransform::kReferenceSize.y;
    // A ratio of 1.3 becomes 10.4 eighths, rounds to 10 and gives 1.25. The floor of 0.25 keeps a
    // tiny window from rounding to a scale of zero.
    return std::max(0.25f, std::round(s * 8) / 8);
}

// Scales each axis on its own, so a screen of another shape still maps onto the whole reference
// area. Without a screen size the point comes back unchanged, which avoids dividing by zero.
vec2 UiSystem::ScreenToReference(vec2 screen) const {
    vec2 size = const_cast<World&>(world_).input().ScreenSize();
    if (size.x <= 0 || size.y <= 0) return screen;
    return screen * RectTransform::kReferenceSize / size;
}

vec2 UiSystem::ReferenceToScreen(vec2 reference) const {
    vec2 size = const_cast<World&>(world_).input().ScreenSize();
    if (size.x <= 0 || size.y <= 0) return reference;
    return reference * size / RectTransform::kReferenceSize;
}

// Registering a canvas twice keeps its first sequence number. That number breaks ties, so of two
// canvases with equal sort order the later one is drawn on top.
void UiSystem::RegisterCanvas(Canvas* c) {
    for (const CanvasEntry& e : canvases_)
        if (e.canvas == c) return;
    canvases_.push_back({c, canvasSeq_++});
    orderDirty_ = true;
}

// Removing an entry leaves the rest in order, so no new sort is needed.
void UiSystem::UnregisterCanvas(Canvas* c) {
    std::erase_if(canvases_, [c](const CanvasEntry& e) { return e.canvas == c; });
}

// Drops the component from the events, the tweens and the canvas list. Any UI component may be
// passed; one that is not a canvas simply matches no entry there.
void UiSystem::Forget(const UiBehaviour* c) {
    events_->Forget(c);
    tweens_->Forget(c);
    std::erase_if(canvases_, [c](const CanvasEntry& e) { return e.canvas == c; });
}

// A changed sort order takes effect only after CanvasOrderChanged has set the flag. Canvases
// registered with orders 0, 5, 0 end up first, third, second.
void UiSystem::SortCanvases() {
    if (!orderDirty_) return;
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.canvas->sortOrder() != b.canvas->sortOrder()) return a.canvas->sortOrder() < b.canvas->sortOrder();
        return a.seq < b.seq;
    });
    orderDirty_ = false;
}

// Looks up the component's concrete type and does the dynamic cast only on a miss. Non-UI types
// are stored too, so they are not cast again either. The kind is remembered per type, so uiKind
// must give the same answer for every instance of a class.
UiBehaviour* UiSystem::Classify(Component* c, UiKind& kind) {
    const std::type_info* type = &typeid(*c);
    for (const TypeEntry& e : types_) {
        if (e.type != type) continue;
        kind = e.kind;
        // Every object of this concrete type is a UiBehaviour (checked when the type was
        // first seen), so the plain downcast is sound.
        return e.ui ? static_cast<UiBehaviour*>(c) : nullptr;
    }
    auto* ub = dynamic_cast<UiBehaviour*>(c);
    types_.push_back({type, ub != nullptr, ub ? ub->uiKind() : UiKind::Other});
    kind = types_.back().kind;
    return ub;
}

namespace {

// parent * (translate(p) * rotate(q) * scale(s)) without building the three matrices; UI
// objects are rarely rotated, so that case skips the rotation too.
mat4 ChildMatrix(const mat4& parent, const Transform* t) {
    vec3 p = t->localPosition(), s = t->localScale();
    quat q = t->localRotation();
    mat4 out;
    // An exact comparison: a rotation that is only close to identity takes the full path below.
    if (q.w == 1.0f && q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) {
        out[0] = parent[0] * s.x;
        out[1] = parent[1] * s.y;
        out[2] = parent[2] * s.z;
    } else {
        glm::mat3 r = glm::mat3_cast(q);
        // The zero in w keeps the parent's translation out of the axes; it is added once, in the
        // last column.
        out[0] = parent * vec4(r[0] * s.x, 0);
        out[1] = parent * vec4(r[1] * s.y, 0);
        out[2] = parent * vec4(r[2] * s.z, 0);
    }
    // The parent applied to the child's position as a point. With scale 2 and position 10, a
    // child's x of 3 lands at 16 in the parent.
    out[3] = parent[0] * p.x + parent[1] * p.y + parent[2] * p.z + parent[3];
    return out;
}

} // namespace

template <typename Visit> void UiSystem::Walk(Visit&& visit) {
    SortCanvases();
    // Indexing reads the vector afresh each round, so a canvas registered during a visit leaves no
    // dangling iterator.
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].canvas;
        // A canvas that is not a layer root is skipped here because the walk of its ancestor
        // reaches it.
        if (!c->isActiveAndEnabled() || !c->IsLayerRoot() || c->gameObject()->IsDestroyed()) continue;
        WalkState s;
        if (Transform* parent = c->gameObject()->transform()->parent()) {
            // An overriding canvas inside a hierarchy starts from where its parent is.
            s.m = parent->LocalToWorldMatrix();
            if (auto* prt = parent->gameObject()->GetComponent<RectTransform>()) s.rect = prt->rect();
            // Starts at the parent because WalkNode applies the canvas's own group; starting at
            // the canvas would count its alpha twice. Two ancestors at 0.5 give 0.25. Masks of
            // ancestors are not carried over, so the layer starts unclipped.
            for (Transform* a = parent; a; a = a->parent())
                if (auto* g = a->gameObject()->GetComponent<CanvasGroup>(); g && g->enabled()) {
                    s.alpha *= g->alpha;
                    s.blocks = s.blocks && g->blocksRaycasts;
                }
        }
        WalkNode(c->gameObject(), s, true, visit);
    }
}

// Gathers the node's components first, because their order on the object is arbitrary while the
// steps below are not: matrix and rectangle, group, press scale, mask, own graphics, children. An
// inactive node ends its whole branch.
template <typename Visit> void UiSystem::WalkNode(GameObject* obj, const WalkState& parent, bool layerRoot, Visit& visit) {
    if (!obj->activeSelf() || obj->IsDestroyed()) return;
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
    Selectable* selectable = nullptr;
    Graphic* graphics[4];
    int graphicCount = 0;
    for (const auto& cp : obj->components()) {
        UiKind kind;
        UiBehaviour* ub = Classify(cp.get(), kind);
        if (!ub) continue;
        switch (kind) {
        case UiKind::Rect: rt = static_cast<RectTransform*>(ub); break;
        case UiKind::Canvas: canvas = static_cast<Canvas*>(ub); break;
        case UiKind::CanvasGroup: if (ub->enabled()) group = static_cast<CanvasGroup*>(ub); break;
        case UiKind::Mask: if (ub->enabled()) mask = static_cast<RectMask*>(ub); break;
        // At most four enabled graphics of one object are visited; further ones are ignored.
        case UiKind::Graphic: if (ub->enabled() && graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(ub); break;
        case UiKind::Selectable: if (ub->enabled()) selectable = static_cast<Selectable*>(ub); break;
        case UiKind::Other: break;
        }
    }
    // With the overriding canvas disabled, its objects are drawn here as part of the surrounding
    // layer.
    if (!layerRoot && canvas && canvas->overrideSorting && canvas->enabled()) return;  // drawn as its own layer
    if (!rt && graphicCount > 0) rt = graphics[0]->rectTransform();  // a graphic always has a rectangle

    // Works on a copy, so nothing this node changes reaches its siblings.
    WalkState s = parent;
    s.m = ChildMatrix(parent.m, obj->transform());
    s.rect = rt ? rt->RectIn(parent.rect) : Rect{};
    if (group) {
        s.alpha *= group->alpha;
        s.blocks = s.blocks && group->blocksRaycasts;
    }
    if (selectable) {
        float k = selectable->visualScale();
        if (k != 1.0f) {
            vec2 c = s.rect.center();
            // Scales about the rectangle's centre, where plain scaling would pull towards the
            // local origin. With the centre at x 50 and a scale of 0.9, x 100 moves to 95. The
            // rectangle stays as it was, so the layout is unaffected, and children scale along
            // through the matrix.
            s.m = s.m * glm::translate(mat4(1.0f), vec3(c, 0)) * glm::scale(mat4(1.0f), vec3(k, k, 1)) * glm::translate(mat4(1.0f), vec3(-c, 0));
        }
    }
    if (mask) {
        Rect local{s.rect.min + vec2(mask->padding.x, mask->padding.y), s.rect.max - vec2(mask->padding.z, mask->padding.w)};
        // All four corners are transformed because the matrix may rotate. The clip is their
        // upright bounding box, so a square of 100 turned by 45 degrees clips to about 141. A
        // nested mask can only narrow the clip it inherits, and it applies to this node's own
        // graphics as well.
        vec2 a = vec2(s.m * vec4(local.min, 0, 1)), b = vec2(s.m * vec4(local.max, 0, 1));
        vec2 c = vec2(s.m * vec4(local.min.x, local.max.y, 0, 1)), d = vec2(s.m * vec4(local.max.x, local.min.y, 0, 1));
        Rect world{glm::min(glm::min(a, b), glm::min(c, d)), glm::max(glm::max(a, b), glm::max(c, d))};
        s.clipRect = s.clip ? s.clipRect.Intersect(world) : world;
        s.clip = true;
    }
    for (int i = 0; i < graphicCount; ++i) visit(graphics[i], s);
    const auto& kids = obj->transform()->children();
    for (size_t i = 0; i < kids.size(); ++i) WalkNode(kids[i]->gameObject(), s, false, visit);
}

// One paint object serves the whole walk: the fields set here stay fixed, and those in the
// callback are rewritten for each graphic.
void UiSystem::BuildDrawList(UiDrawList& list) {
    list.Clear();
    list.referenceSize = RectTransform::kReferenceSize;
    UiPaint paint;
    paint.list = &list;
    paint.ui = this;
    paint.rasterScale = rasterScale();
    Walk([&](Graphic* g, const WalkState& s) {
        // Only drawing skips faded graphics. The raycasts do not look at alpha, so an invisible
        // group still takes presses unless its blocksRaycasts is off.
        if (s.alpha <= 0.001f) return;
        paint.toWorld = s.m;
        paint.rect = s.rect;
        paint.alpha = s.alpha;
        paint.clip = s.clip;
        paint.clipRect = s.clipRect;
        g->Populate(paint);
    });
}

std::vector<UiSystem::Hit> UiSystem::RaycastAll(vec2 p) {
    std::vector<Hit> hits;
    Walk([&](Graphic* g, const WalkState& s) {
        if (!g->raycastTarget || !s.blocks) return;
        if (s.clip && !s.clipRect.Contains(p)) return;
        // The clip test above uses the point in reference pixels; the graphic's own test needs it
        // in local coordinates.
        vec2 local = vec2(glm::inverse(s.m) * vec4(p, 0, 1));
        if (g->HitTest(local, s.rect)) hits.push_back({g->gameObject(), g});
    });
    // The walk collects hits from bottom to top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Applies the same tests as RaycastAll but keeps one hit, which each later one overwrites, so the
// last drawn wins. Both pointers stay null when nothing is hit.
UiSystem::Hit UiSystem::Raycast(vec2 p) {
    Hit top;
    Walk([&](Graphic* g, const WalkState& s) {
        if (!g->raycastTarget || !s.blocks) return;
        if (s.clip && !s.clipRect.Contains(p)) return;
        vec2 local = vec2(glm::inverse(s.m) * vec4(p, 0, 1));
        if (g->HitTest(local, s.rect)) top = {g->gameObject(), g};
    });
    return top;
}

} // namespace engine
