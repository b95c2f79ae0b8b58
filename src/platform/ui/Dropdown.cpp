/*
 * Holds a chosen index into a list of option strings and builds the pop-up list from scratch each
 * time it opens. Show creates a separate canvas with a blocker, a panel and one button per option;
 * a click on an option goes through Hide and then Set, which updates the caption and tells the
 * listeners. Hide destroys that canvas, and list_ is the only link to it, so it decides whether
 * the widget counts as open.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClone.h"
#include "platform/ui/UiFactory.h"

namespace engine {

// list_ and onValueChanged are left out on purpose of the list above: a copy starts closed and
// without the listeners of the original.
Dropdown::Dropdown(const Dropdown& o)
    : Selectable(o), options(o.options), captionText(o.captionText), itemHeight(o.itemHeight), maxListHeight(o.maxListHeight),
      fontSize(o.fontSize), listColor(o.listColor), selectedColor(o.selectedColor), itemTextColor(o.itemTextColor), value_(o.value_) {}

Component* Dropdown::CloneInto(GameObject& copy) const { return CloneAs(*this, copy); }

void Dropdown::RemapAfterClone(const UiCloneMap& map) {
    Selectable::RemapAfterClone(map);
    captionText = map.Remap(captionText);
}

Dropdown::~Dropdown() {
    if (Canvas* c = list_.get()) c->world().Destroy(c->gameObject());
}

void Dropdown::Set(int v, bool notify) {
    // With three options a request for 7 gives 2; with no options the value is 0.
    v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    // Runs last, so listeners see the new value and caption.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // Clamped again because options is public and may have shrunk since value_ was set; value_
    // itself stays as it was.
    if (Text* t = captionText.get()) t->SetText(options.empty() ? std::string() : options[static_cast<size_t>(std::clamp(value_, 0, static_cast<int>(options.size()) - 1))]);
}

bool Dropdown::IsExpanded() const {
    Canvas* c = list_.get();
    // A destroyed object stays in memory until the end of the frame, so a live reference alone
    // does not mean the list is open.
    return c && !c->gameObject()->IsDestroyed();
}

GameObject* Dropdown::listObject() const { return IsExpanded() ? list_.get()->gameObject() : nullptr; }

void Dropdown::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs under its own canvas and would otherwise stay on screen after the widget is
    // disabled.
    Hide();
}

void Dropdown::Hide() {
    if (Canvas* c = list_.get(); c && !c->gameObject()->IsDestroyed()) c->world().Destroy(c->gameObject());
    list_ = {};
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    World& w = world();
    GameObject* root = Ui::CreateCanvas(w, gameObject()->name() + " List", kListSortOrder);
    list_ = root->GetComponent<Canvas>();

    // Invisible, but it catches the pointer: a press outside the list closes it.
    GameObject* blocker = Ui::CreateStretched("Blocker", root->transform());
    blocker->AddComponent<Image>(nullptr, vec4(0.0f));
    // The listeners hold a reference they can test, not a bare pointer, and do nothing if the
    // dropdown is gone.
    UiRef<Dropdown> self(this);
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });

    Rect at = rectTransform()->WorldRect();
    // The 12 is the inset of 6 above and below the rows. At the default sizes five options need 5
    // * 48 + 12 = 252, while seven need 348 and are cut to 336 and scroll.
    float height = std::min(static_cast<float>(options.size()) * itemHeight + 12, maxListHeight);
    float top = at.min.y - 4;
    // y grows upwards. With the widget from 200 to 248 and a height of 252, top is 196 and the
    // list would end at -56, so it flips: top becomes 248 + 4 + 252 = 504. If it fits on neither
    // side it stays below.
    if (top - height < 0 && at.max.y + 4 + height <= RectTransform::kReferenceSize.y) top = at.max.y + 4 + height;
    vec2 centre(at.center().x, top - height / 2);
    Image* panel = Ui::CreatePanel("Panel", root->transform(), vec2(0.0f), vec2(at.width(), height), listColor);
    RectTransform* pr = panel->rectTransform();
    pr->SetAnchors(vec2(0.0f), vec2(0.0f));
    pr->SetAnchoredPosition(centre);

    ScrollRect* scroll = Ui::CreateScrollView("Scroll", panel->gameObject()->transform(), vec2(0.0f), vec2(0.0f),
                                              static_cast<float>(options.size()) * itemHeight + 12 > maxListHeight);
    scroll->rectTransform()->Stretch(vec4(6));
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = Ui::CreateRect("Item " + std::to_string(i), scroll->content->gameObject()->transform(), vec2(0.0f),
                                          vec2(at.width() - 12, itemHeight));
        item->AddComponent<Image>(Sprites::RoundedRect(10), static_cast<int>(i) == value_ ? selectedColor : vec4(1, 1, 1, 0.0f));
        Text* label = Ui::CreateText("Text", item->transform(), vec2(0.0f), vec2(0.0f), options[i], fontSize, itemTextColor,
                                     TextAnchor::MiddleLeft);
        label->rectTransform()->Stretch(vec4(14, 0, 10, 0));
        int index = static_cast<int>(i);
        item->AddComponent<Button>()->onClick.AddListener([self, index] {
            if (Dropdown* d = self.get()) {
                // Closed first, so a value listener already finds the list gone.
                d->Hide();
                d->SetValue(index);
            }
        });
    }
    // Start scrolled to the chosen option.
    scroll->content->GetComponent<LayoutGroup>()->Rebuild();
    // 1 is the top and 0 the bottom: option 1 of 5 gives 1 - 1/4 = 0.75. A single option would
    // divide by zero. The rebuild before this lays out the rows, which the scroll position depends
    // on.
    if (options.size() > 1) scroll->SetVerticalNormalizedPosition(1 - static_cast<float>(value_) / static_cast<float>(options.size() - 1));
}

} // namespace engine
