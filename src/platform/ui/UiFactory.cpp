/*
 * Builds widgets by stacking small steps: an object with a rectangle comes first, an image or text
 * is added to it, and the larger widgets hang further images and texts under that as children.
 * Colours and radii are mostly read from one shared theme at build time. Behaviour components such
 * as buttons and toggles go on the widget's own object and are then pointed at the child parts
 * they drive. Children are created back to front, since a later sibling is drawn over an earlier
 * one. The object hierarchy holds the result, and the returned pointer is a handle for further
 * changes.
 */
#include "platform/ui/UiFactory.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/TouchArea.h"

namespace engine::Ui {

// One theme shared by the whole program, made on the first call and handed out as a mutable
// reference. Colours are passed on by value, so changing a field affects widgets built afterwards
// and leaves existing ones as they are. The default arguments in the header call this too, and are
// evaluated afresh at each call.
Theme& DefaultTheme() {
    static Theme theme;
    return theme;
}

// Takes the world explicitly because there is no parent to get it from. The stretched rectangle
// resolves against the reference size, which is the rectangle the UI walk starts a parentless
// canvas with.
GameObject* CreateCanvas(World& world, const std::string& name, int sortOrder) {
    GameObject* obj = world.CreateObject(name);
    obj->AddComponent<RectTransform>()->Stretch();
    obj->AddComponent<Canvas>()->SetSortOrder(sortOrder);
    return obj;
}

// The new object joins its parent's world. With a null parent the current world is used, so one
// must exist by then. Both anchors get the same point, which makes the size delta the plain width
// and height instead of an amount added to a stretched span.
GameObject* CreateRect(const std::string& name, Transform* parent, vec2 position, vec2 size, vec2 anchor, vec2 pivot) {
    World* world = parent ? &parent->gameObject()->world() : World::Current();
    GameObject* obj = world->CreateObject(name, parent);
    auto* r = obj->AddComponent<RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return obj;
}

// Chooses the world as CreateRect does, but the rectangle follows the parent's edges, so no size
// or position is passed.
GameObject* CreateStretched(const std::string& name, Transform* parent, vec4 insets) {
    World* world = parent ? &parent->gameObject()->world() : World::Current();
    GameObject* obj = world->CreateObject(name, parent);
    obj->AddComponent<RectTransform>()->Stretch(insets);
    return obj;
}

// Offers no anchor argument, so the image starts out centre-anchored. Builders that need an edge
// move the anchors on the returned image.
Image* CreateImage(const std::string& name, Transform* parent, vec2 position, vec2 size, SpritePtr sprite, vec4 color) {
    GameObject* obj = CreateRect(name, parent, position, size);
    auto* img = obj->AddComponent<Image>();
    img->SetSprite(std::move(sprite));
    img->color = color;
    return img;
}

Text* CreateText(const std::string& name, Transform* parent, vec2 position, vec2 size, const std::string& text, float fontSize, vec4 color,
                 TextAnchor anchor) {
    GameObject* obj = CreateRect(name, parent, position, size);
    return obj->AddComponent<Text>(text, fontSize, anchor, color);
}

Image* CreatePanel(const std::string& name, Transform* parent, vec2 position, vec2 size, vec4 color) {
    Theme& th = DefaultTheme();
    Image* img = CreateImage(name, parent, position, size, Sprites::RoundedRect(th.panelRadius), color);
    // The shadow gets the same radius as the sprite so that its corners follow the panel's.
    img->SetShadow(th.panelRadius, 14, vec2(0, -6), 0.9f);
    return img;
}

// The background image and the Button share one object, and the icon and label are its children.
// The icon is sized from the height: a button 100 high gets a 62 wide icon spanning 14 to 76 from
// the left edge, and the label starts at 80.
Button* CreateButton(const std::string& name, Transform* parent, vec2 position, vec2 size, const std::string& label, float fontSize,
                     SpritePtr icon) {
    Theme& th = DefaultTheme();
    Image* bg = CreateImage(name, parent, position, size, Sprites::RoundedGradient(th.buttonRadius, th.buttonTop, th.buttonBottom));
    bg->SetShadow(th.buttonRadius, 8, vec2(0, -4), 0.8f);
    auto* button = bg->gameObject()->AddComponent<Button>();
    // Left inset of the label without an icon, equal to the fixed right inset below.
    float textLeft = 10;
    if (icon) {
        float s = size.y * 0.62f;
        Image* ic = CreateImage("Icon", bg->gameObject()->transform(), vec2(s / 2 + 14, 0), vec2(s), icon);
        ic->rectTransform()->SetAnchors(vec2(0, 0.5f), vec2(0, 0.5f));
        // Given again after the anchors have moved, so that the offset counts from the middle of
        // the left edge and not from the centre.
        ic->rectTransform()->SetAnchoredPosition(vec2(s / 2 + 14, 0));
        // The icon lies over the background, so as a raycast target it would be hit in place of
        // the object that carries the Button.
        ic->raycastTarget = false;
        textLeft = s + 18;
    }
    Text* t = CreateText("Text", bg->gameObject()->transform(), vec2(0.0f), vec2(0.0f), label, fontSize, th.text);
    t->rectTransform()->Stretch(vec4(textLeft, 4, 10, 4));
    t->SetBold(true);
    // The bound follows the requested size: the default 26 gives 15.6.
    t->SetBestFit(true, fontSize * 0.6f);
    t->SetShadow(true, vec2(0, -2), vec4(0, 0, 0, 0.35f));
    return button;
}

// Like CreateButton without a label, so the icon can stay centred. A diameter of 100 gives a 58
// wide icon, and the shadow radius of 50 keeps the shadow round.
Button* CreateIconButton(const std::string& name, Transform* parent, vec2 position, float diameter, SpritePtr icon, vec4 color) {
    Image* bg = CreateImage(name, parent, position, vec2(diameter), Sprites::Circle(), color);
    bg->SetShadow(diameter / 2, 6, vec2(0, -3), 0.7f);
    auto* button = bg->gameObject()->AddComponent<Button>();
    Image* ic = CreateImage("Icon", bg->gameObject()->transform(), vec2(0.0f), vec2(diameter * 0.58f), std::move(icon));
    ic->raycastTarget = false;
    return button;
}

Toggle* CreateToggle(const std::string& name, Transform* parent, vec2 position, vec2 size, const std::string& label, bool on) {
    Theme& th = DefaultTheme();
    GameObject* root = CreateRect(name, parent, position, size);
    // The whole row takes the press, not only the box.
    root->AddComponent<Image>(nullptr, vec4(0.0f));
    // The box is capped at 40 and shrinks with lower rows. A row 60 high has a box of 40 and its
    // label starts at 52; a row 30 high has a box of 30 and its label starts at 42.
    float box = std::min(size.y, 40.0f);
    Image* bg = CreateImage("Background", root->transform(), vec2(box / 2, 0), vec2(box), Sprites::RoundedRect(9), th.panelLight);
    bg->rectTransform()->SetAnchors(vec2(0, 0.5f), vec2(0, 0.5f));
    bg->rectTransform()->SetAnchoredPosition(vec2(box / 2, 0));
    Image* check = CreateImage("Checkmark", bg->gameObject()->transform(), vec2(0.0f), vec2(box * 0.8f), Sprites::Check(),
                               th.buttonBottom);
    check->raycastTarget = false;
    Text* t = CreateText("Label", root->transform(), vec2(0.0f), vec2(0.0f), label, 24, th.text, TextAnchor::MiddleLeft);
    t->rectTransform()->Stretch(vec4(box + 12, 0, 0, 0));
    auto* toggle = root->AddComponent<Toggle>();
    toggle->targetGraphic = bg;
    toggle->graphic = check;
    // The state goes in last, once both graphics are assigned, and through the call that does not
    // notify.
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

Toggle* CreateSwitch(const std::string& name, Transform* parent, vec2 position, bool on) {
    Theme& th = DefaultTheme();
    // The radius is half the height, which turns the rectangle into a pill.
    Image* track = CreateImage(name, parent, position, vec2(84, 44), Sprites::RoundedRect(22), vec4(0.55f, 0.6f, 0.68f, 1));
    Image* fill = CreateImage("On", track->gameObject()->transform(), vec2(0.0f), vec2(84, 44), Sprites::RoundedRect(22), th.buttonTop);
    fill->raycastTarget = false;
    // The starting offset has to agree with knobOn and knobOff below. At 20 from the centre the 36
    // wide knob reaches 38 of the track's 42, leaving the same gap of 4 as above and below it.
    Image* knob = CreateImage("Knob", track->gameObject()->transform(), vec2(on ? 20.0f : -20.0f, 0), vec2(36), Sprites::Circle());
    knob->raycastTarget = false;
    knob->SetShadow(18, 3, vec2(0, -1.5f), 0.6f);
    auto* toggle = track->gameObject()->AddComponent<Toggle>();
    toggle->graphic = fill;
    toggle->knob = knob->rectTransform();
    toggle->knobOff = vec2(-20, 0);
    toggle->knobOn = vec2(20, 0);
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

ScrollRect* CreateScrollView(const std::string& name, Transform* parent, vec2 position, vec2 size, bool withScrollbar) {
    GameObject* root = CreateRect(name, parent, position, size);
    // Empty space between rows still drags the list.
    root->AddComponent<Image>(nullptr, vec4(0.0f));
    // The right inset of 16 holds the 10 wide scrollbar and a gap of 6. The bar is a child of the
    // root, not of the viewport, so the mask does not clip it.
    GameObject* viewport = CreateStretched("Viewport", root->transform(), vec4(0, 0, withScrollbar ? 16.0f : 0.0f, 0));
    viewport->AddComponent<RectMask>();
    GameObject* contentObj = CreateRect("Content", viewport->transform(), vec2(0.0f), vec2(0.0f), vec2(0.5f, 1), vec2(0.5f, 1));
    auto* cr = contentObj->GetComponent<RectTransform>();
    // Spans the viewport's top edge, so with a zero size delta the content is as wide as the
    // viewport. The pivot at the top makes it grow downwards as the layout fits its height to the
    // rows.
    cr->SetAnchors(vec2(0, 1), vec2(1, 1));
    cr->SetSizeDelta(vec2(0, 0));
    cr->SetAnchoredPosition(vec2(0.0f));
    auto* layout = contentObj->AddComponent<LayoutGroup>();
    layout->fitContent = true;
    layout->spacing = 6;
    layout->padding = vec4(4);
    auto* scroll = root->AddComponent<ScrollRect>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    scroll->content = cr;
    if (withScrollbar) {
        Image* bar = CreateImage("Scrollbar", root->transform(), vec2(0.0f), vec2(10, 0), Sprites::RoundedRect(5), vec4(0, 0, 0, 0.18f));
        bar->rectTransform()->SetAnchors(vec2(1, 0), vec2(1, 1));
        // The anchors now span the full height, so the negative value shortens the bar: a view 400
        // high has a bar of 392. This replaces the size passed to CreateImage.
        bar->rectTransform()->SetSizeDelta(vec2(10, -8));
        bar->rectTransform()->SetAnchoredPosition(vec2(-5, 0));
        GameObject* area = CreateStretched("Sliding Area", bar->gameObject()->transform());
        Image* handle = CreateImage("Handle", area->transform(), vec2(0.0f), vec2(0.0f), Sprites::RoundedRect(5), vec4(1, 1, 1, 0.85f));
        auto* sb = bar->gameObject()->AddComponent<Scrollbar>();
        sb->handleRect = handle->rectTransform();
        sb->targetGraphic = handle;
        sb->SetValueWithoutNotify(1);
        scroll->SetVerticalScrollbar(sb);
    }
    return scroll;
}

Dropdown* CreateDropdown(const std::string& name, Transform* parent, vec2 position, vec2 size, const std::vector<std::string>& options) {
    Theme& th = DefaultTheme();
    Image* bg = CreateImage(name, parent, position, size, Sprites::RoundedRect(12), th.panelLight);
    bg->SetShadow(12, 6, vec2(0, -3), 0.6f);
    Text* caption = CreateText("Label", bg->gameObject()->transform(), vec2(0.0f), vec2(0.0f), "", 24, th.darkText, TextAnchor::MiddleLeft);
    // The right inset equals the height, which reserves a square for the arrow. At a height of 60
    // the arrow is 30 wide and centred 30 from the right edge.
    caption->rectTransform()->Stretch(vec4(16, 0, size.y, 0));
    Image* arrow = CreateImage("Arrow", bg->gameObject()->transform(), vec2(-size.y / 2, 0), vec2(size.y * 0.5f), Sprites::ArrowRight(), th.darkText);
    arrow->rectTransform()->SetAnchors(vec2(1, 0.5f), vec2(1, 0.5f));
    arrow->rectTransform()->SetAnchoredPosition(vec2(-size.y / 2, 0));
    // Turning the right-pointing sprite by 270 degrees about z makes it point down.
    arrow->gameObject()->transform()->SetLocalEulerAngles(vec3(0, 0, 270));
    arrow->raycastTarget = false;
    auto* dd = bg->gameObject()->AddComponent<Dropdown>();
    dd->options = options;
    dd->captionText = caption;
    // Called after both the options and the caption are assigned, because it connects the two.
    dd->RefreshShownValue();
    return dd;
}

// Returns the fill and not the bar, so callers change fillAmount directly and reach the whole bar
// through the fill's parent. Neither image is a raycast target, so presses go to whatever lies
// beneath.
Image* CreateProgressBar(const std::string& name, Transform* parent, vec2 position, vec2 size, float value, vec4 fill) {
    float r = size.y / 2;
    Image* bg = CreateImage(name, parent, position, size, Sprites::RoundedRect(r), vec4(0, 0, 0, 0.35f));
    bg->raycastTarget = false;
    // The lower colour is the fill at 80 percent brightness with its alpha kept.
    Image* f = CreateImage("Fill", bg->gameObject()->transform(), vec2(0.0f), vec2(0.0f), Sprites::RoundedGradient(r, fill, fill * vec4(0.8f, 0.8f, 0.8f, 1)));
    f->rectTransform()->Stretch(vec4(3));
    f->type = Image::Type::Filled;
    f->fillMethod = FillMethod::Horizontal;
    f->fillAmount = value;
    f->raycastTarget = false;
    return f;
}

TouchArea* CreateTouchArea(Transform* canvas) {
    GameObject* obj = CreateStretched("TouchArea", canvas);
    // Drawn first, under everything else of its canvas.
    obj->transform()->SetAsFirstSibling();
    return obj->AddComponent<TouchArea>();
}

} // namespace engine::Ui
