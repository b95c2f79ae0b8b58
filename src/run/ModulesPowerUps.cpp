// The registry's power-up helpers: the progress panels' slots on the HUD and the carried models
// attached to the runner's bones.
#include <algorithm>
#include <cmath>

#include "effects/GameUi.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiClone.h"
#include "run/ItemAddHero.h"
#include "run/PanelShowUseItem.h"
#include "run/PowerUpLook.h"
#include "state/Modules.h"

using engine::GameObject;

namespace {

// Carried models are plain meshes: the copy takes the hierarchy, placements and renderers.
GameObject* CopyModel(engine::World& w, const GameObject& from, engine::Transform* parent) {
    GameObject* o = w.CreateObject(from.name(), parent);
    const engine::Transform* ft = from.transform();
    o->transform()->SetLocalPosition(ft->localPosition());
    o->transform()->SetLocalRotation(ft->localRotation());
    o->transform()->SetLocalScale(ft->localScale());
    o->layer = from.layer;
    // Other components, ItemAddHero among them, stay behind on the source.
    if (const auto* r = from.GetComponent<engine::MeshRenderer>()) {
        auto* copy = o->AddComponent<engine::MeshRenderer>(r->mesh, r->material);
        copy->castShadow = r->castShadow;
    }
    for (const engine::Transform* c : ft->children()) CopyModel(w, *c->gameObject(), o->transform());
    return o;
}

// Picks the lowest free row. While head starts or score boosters are in stock, only odd rows are
// handed out: with row 1 in use, 0 and 2 are skipped and the result is 3. Without them, rows 0 and
// 1 in use give 2, and a gap left by a closed panel is filled first.
int ChooseSlot() {
    int offset = (Modules::totalHeadStart != 0 || Modules::totalScoreBooster != 0) ? 1 : 0;
    std::vector<int> used;
    for (PanelShowUseItem* p : PanelShowUseItem::Live())
        if (p->IsCounting() || p->gameObject()->activeSelf()) used.push_back(p->numberSlot);
    if (used.empty()) return offset;
    // Both binary_search and used.back() as the highest row depend on this order.
    std::sort(used.begin(), used.end());
    // Two past the highest used row always takes in a free one, even when every second row is
    // skipped.
    for (int i = 0; i <= used.back() + 2; ++i) {
        if (offset == 1 && i % 2 == 0) continue;
        if (!std::binary_search(used.begin(), used.end(), i)) return i;
    }
    return offset;
}

} // namespace

// One panel per item type: picking up a type that is already shown restarts the time on its panel
// instead of adding a second one.
void Modules::SetPanelShowItem(TypeItems codeItem) {
    if (!containMesItems || !panelShowEatItemsLeft) return;
    if (PanelShowUseItem* same = PanelShowUseItem::Find(codeItem)) {
        if (auto* a = same->gameObject()->GetComponent<engine::Animator>()) {
            // Clears a close that is still waiting, so it cannot fire after the panel has been
            // opened again.
            a->ResetTrigger("TriOpen");
            a->ResetTrigger("TriClose");
            a->SetTrigger("TriOpen");
        }
        same->ResetTime(GetTimeItemUse(codeItem));
        return;
    }
    // Rows are 62 units apart, so slot 3 sits at 186.
    int slot = ChooseSlot();
    // One panel a row, upwards from the container's foot: renumbered panels keep their place,
    // and a slot never lands on a shown panel because slots in use are never chosen.
    GameObject* panel = engine::Ui::Instantiate(*panelShowEatItemsLeft, containMesItems->transform(), engine::vec3(0, 62.0f * slot, 0));
    if (!panel) return;
    panel->SetName(std::string("Panel_") + PowerUpLook::Name(codeItem));
    panel->SetActive(true);
    auto* p = panel->AddComponent<PanelShowUseItem>();
    // ChooseSlot reads this number when it places the next panel.
    p->numberSlot = slot;
    p->codeItemNow = codeItem;
    if (engine::Transform* t = panel->transform()->Find("RunTime")) p->imgProgressBar = t->gameObject();
    if (engine::Transform* t = panel->transform()->Find("Icon"))
        if (auto* img = t->gameObject()->GetComponent<engine::Image>()) img->color = PowerUpLook::Colour(codeItem);
    if (engine::Transform* t = panel->transform()->Find("Name")) GameUi::Set(t->gameObject(), PowerUpLook::Short(codeItem));
    // Only the hoverboard shows a stock, less one board and never below zero: 5 boards show 4.
    // Other items get an empty text.
    std::string number = codeItem == TypeItems::hoverboard ? std::to_string(std::max(0, totalSkis - 1)) : "";
    if (engine::Transform* t = panel->transform()->Find("Number")) GameUi::Set(t->gameObject(), number);
    p->ResetTime(GetTimeItemUse(codeItem));
    if (auto* a = panel->GetComponent<engine::Animator>()) a->SetTrigger("TriOpen");
}

// Depth-first search below `obj`, which is not tested itself. A child's whole subtree is searched
// before its next sibling, inactive objects are included, and the first match wins when names
// repeat.
GameObject* Modules::GetChildGameObject(GameObject* obj, const std::string& name) {
    if (!obj) return nullptr;
    for (engine::Transform* c : obj->transform()->children()) {
        if (c->gameObject()->name() == name) return c->gameObject();
        if (GameObject* deeper = GetChildGameObject(c->gameObject(), name)) return deeper;
    }
    return nullptr;
}

// Hangs a copy of `itemAdd` on the bone that its ItemAddHero setup names for this body. Without a
// setup or a matching bone it returns nullptr before anything is created.
GameObject* Modules::SetModelUseItem(GameObject* tran, const std::string& codeBody, GameObject* itemAdd, const std::string& nameItem,
                                     bool autoScale) {
    if (!tran || !itemAdd) return nullptr;
    auto* setup = itemAdd->GetComponent<ItemAddHero>();
    const SetupItemBody* s = setup ? setup->For(codeBody) : nullptr;
    if (!s) return nullptr;
    GameObject* bone = GetChildGameObject(tran, s->nameBoneAdd);
    if (!bone) return nullptr;
    GameObject* copy = CopyModel(tran->world(), *itemAdd, bone->transform());
    // RemoveModelUseItem and HideModelUseItem find the copy by this name.
    copy->SetName(nameItem);
    copy->transform()->SetLocalPosition(s->localPoint);
    copy->transform()->SetLocalEulerAngles(s->localAngle);
    // Multiplies the scale taken from the source: 2 with a setup scale of 0.5 gives 1. Without
    // autoScale the source's scale stays.
    if (autoScale) copy->transform()->SetLocalScale(copy->transform()->localScale() * s->localScale);
    copy->SetActive(true);
    return copy;
}

void Modules::RemoveModelUseItem(GameObject* tran, const std::string& nameItem) {
    GameObject* o = GetChildGameObject(tran, nameItem);
    if (!o) return;
    // Off the runner at once, so a search by name later this frame does not find it again.
    o->SetActive(false);
    o->transform()->SetParent(nullptr);
    o->world().Destroy(o);
}

// Leaves the model on its bone, and the returned pointer lets the caller show it again; nullptr
// when there is none.
GameObject* Modules::HideModelUseItem(GameObject* tran, const std::string& nameItem) {
    GameObject* o = GetChildGameObject(tran, nameItem);
    if (o) o->SetActive(false);
    return o;
}
