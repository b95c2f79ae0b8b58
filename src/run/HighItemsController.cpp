/*
 * Lays coins and power-ups in the air ahead of the runner during a trampoline, jetpack or
 * hoverbike flight, and plays the bursts and sounds of pickups that are taken. Build fills the
 * pools once; after that an inactive coin or item counts as free, and FixedUpdate picks free ones
 * and counts them along the current lane. Place hangs each on the farthest segment and calls
 * ItemInformation's CallStart, which decides whether it stays and hides its mesh until it comes
 * near. When the flight ends, ResetAllItems brings everything home.
 */
#include "run/HighItemsController.h"

#include <algorithm>

#include "effects/ParticlePresets.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "run/ItemInformation.h"
#include "run/TerrainController.h"
#include "run/TerrainInformation.h"
#include "run/ThemeLook.h"
#include "state/Modules.h"

using engine::GameObject;
using engine::vec3;

namespace {
// Set in Awake and cleared in OnDestroy. The static effect calls reach the pools through it, so
// they have to cope with null.
HighItemsController* gCurrent = nullptr;

// Enough for a row of coins 5 apart over the 50 units ahead, with the last ones passing behind.
constexpr int kAirCoins = 16;
// The air pickups, two of each so a trampoline's pair can repeat a kind.
constexpr TypeItems kAirItems[] = {TypeItems::magnet, TypeItems::magnet,   TypeItems::sneaker,   TypeItems::xpoint,
                                   TypeItems::jetpack, TypeItems::hoverbike, TypeItems::hoverboard, TypeItems::key};

// The object holds the trigger and ItemInformation, while a child holds the mesh. Only the child
// is spun, so the pickup itself stays unrotated and ItemInformation can still sum local z values
// for it. At 180 degrees a second a coin turns once in 2 seconds; the other kinds take 4.
GameObject* MakeAirPickup(engine::World& w, GameObject* holder, TypeItems kind) {
    GameObject* o = w.CreateObject(kind == TypeItems::coin ? "AirCoin" : "AirItem", holder->transform());
    auto* item = o->AddComponent<ItemInformation>();
    item->typeItem = kind;
    item->heightItem = true;
    o->AddComponent<engine::SphereCollider>(kind == TypeItems::coin ? 0.9f : 1.1f)->SetTrigger(true);
    GameObject* mesh = w.CreateObject("Mesh", o->transform());
    auto* r = kind == TypeItems::coin ? mesh->AddComponent<engine::MeshRenderer>(ThemeLook::CoinMesh(), ThemeLook::CoinMaterial())
                                      : mesh->AddComponent<engine::MeshRenderer>(ThemeLook::PickupMesh(static_cast<int>(kind)),
                                                                                 ThemeLook::SolidMaterial());
    r->castShadow = false;
    item->meshShow = mesh;
    item->speedRotate = kind == TypeItems::coin ? 180.0f : 90.0f;
    // Inactive means free to FixedUpdate, so a new entry must start hidden.
    o->SetActive(false);
    return o;
}

GameObject* MakeEffect(engine::World& w, GameObject* holder, effects::ParticlePreset preset, const char* name) {
    GameObject* o = w.CreateObject(name, holder->transform());
    effects::AddParticleEffect(w, o->transform(), preset);
    return o;
}

// Only the first child's particle system is asked. An entry with no child, or with no system on
// it, counts as idle.
bool IsBusy(GameObject* e) {
    auto& kids = e->transform()->children();
    if (kids.empty()) return false;
    auto* ps = kids.front()->gameObject()->GetComponent<engine::ParticleSystem>();
    return ps && ps->IsAlive();
}

// The last entry of the track's list is taken as the farthest. With no track or an empty list the
// result is null, and Place then leaves the object without a parent.
GameObject* FarthestSegment() {
    TerrainController* track = TerrainController::Current();
    if (!track || track->listShowTerrain.empty() || !track->listShowTerrain.back()) return nullptr;
    return track->listShowTerrain.back()->gameObject();
}
} // namespace

HighItemsController* HighItemsController::Current() { return gCurrent; }

HighItemsController* HighItemsController::Build(engine::World& w, GameObject* holder) {
    if (gCurrent) return gCurrent;
    GameObject* o = w.CreateObject("HighItemsController", holder ? holder->transform() : nullptr);
    auto* c = o->AddComponent<HighItemsController>();
    for (int i = 0; i < kAirCoins; ++i) c->listCoins.push_back(MakeAirPickup(w, o, TypeItems::coin));
    for (TypeItems k : kAirItems) c->listItems.push_back(MakeAirPickup(w, o, k));
    for (int i = 0; i < 8; ++i) c->listParEatCoins.push_back(MakeEffect(w, o, effects::ParticlePreset::CoinSparkle, "ParEatCoin"));
    for (int i = 0; i < 3; ++i) c->listParEatItems.push_back(MakeEffect(w, o, effects::ParticlePreset::LandingDust, "ParEatItem"));
    return c;
}

void HighItemsController::Awake() { gCurrent = this; }

void HighItemsController::OnDestroy() {
    // The check keeps a controller that is destroyed late from clearing the pointer to another
    // one.
    if (gCurrent == this) gCurrent = nullptr;
}

void HighItemsController::ResetAllItems() {
    GameObject* self = gameObject();
    for (auto* list : {&listCoins, &listItems})
        for (GameObject* o : *list) {
            // ResetItem drops startNow, so a pickup brought home cannot spin or be taken until
            // Place starts it again.
            if (auto* item = o->GetComponent<ItemInformation>()) item->ResetItem();
            o->SetActive(false);
            // Home again: a segment recycled later must not carry the row away.
            o->transform()->SetParent(self->transform(), false);
        }
}

int HighItemsController::DrawRowLength() const {
    // The upper bound is exclusive: 15 and 30 give 15 to 29.
    return engine::Random::Range(engine::Mathf::RoundToInt(rangeChange.x), engine::Mathf::RoundToInt(rangeChange.y));
}

// The order matters. The parent is set before the world position, so the segment's own offset does
// not shift the object, and CallStart comes last because it reads the z set here. CallStart may
// hide the object again, so it can be inactive on return.
void HighItemsController::Place(GameObject* o, float x) {
    GameObject* seg = FarthestSegment();
    o->SetActive(true);
    o->transform()->SetParent(seg ? seg->transform() : nullptr, false);
    o->transform()->SetPosition(vec3(x, heighItems, farMaxItems));
    if (auto* item = o->GetComponent<ItemInformation>()) item->CallStart();
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Modules::useJumper && !Modules::useRocket && !Modules::useCable) {
        // The lock makes the clean-up run once per flight instead of on each step spent on the
        // ground. It starts true because nothing has been laid yet.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    // A coin of the row that went past the runner can no longer be taken; left alone it would
    // fly on through the camera, a coin the size of the screen.
    for (GameObject* o : listCoins)
        if (o->activeSelf() && o->transform()->position().z < -kBehindRunner) o->SetActive(false);
    if (listCoins.empty()) return;
    // Nothing is laid while the runner climbs to (or sinks from) its cruising height: the camera
    // is then below the row, which would come at it head-on.
    if (Modules::mainCharacter && Modules::mainCharacter->transform()->position().y < heighItems - kCruiseMargin) return;
    // oldIndexCoins is the coin laid last. If it is inactive, as after ResetAllItems, there is
    // nothing to measure the spacing from, so a new row starts in the current lane.
    GameObject* c = listCoins[static_cast<size_t>(oldIndexCoins)];
    if (!c->activeSelf()) {
        Place(c, 5.0f * static_cast<float>(indexLane));
        runCoinLane = 1;
        totalCoinLane = DrawRowLength();
        return;
    }
    // Keeps the spacing: with 50 and 5, the next coin waits until the last one has come to z 45 or
    // nearer.
    if (c->transform()->position().z > farMaxItems - distance) return;
    auto free = std::find_if(listCoins.begin(), listCoins.end(), [](GameObject* o) { return !o->activeSelf(); });
    if (free == listCoins.end()) return;
    float x = 5.0f * static_cast<float>(indexLane);
    // The first coin after a lane change goes halfway between the two lanes. A change always has
    // lane 0 on one side, so the other lane's number times 2.5 is the midpoint: from 0 to 1 gives
    // 2.5, from -1 to 0 gives -2.5.
    if (oldLane != indexLane) {
        x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
        oldLane = indexLane;
    }
    Place(*free, x);
    oldIndexCoins = static_cast<int>(free - listCoins.begin());
    runCoinLane += 1;
    // Power-ups get one chance per row, when the count reaches half the shortest row: 15 x 0.5
    // rounds to 8. A trampoline flight skips the 5 in 100 draw.
    if (runCoinLane == engine::Mathf::RoundToInt(rangeChange.x * 0.5f) && (engine::Random::Range(0, 100) < percentItems || Modules::useJumper)) {
        std::vector<size_t> candidates;
        for (size_t i = 0; i < listItems.size(); ++i) {
            if (listItems[i]->activeSelf()) continue;
            auto* item = listItems[i]->GetComponent<ItemInformation>();
            bool flight = item && (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike);
            // Jetpack and hoverbike are offered only on a trampoline bounce, not during a flight
            // of their own kind.
            if (flight && !Modules::useJumper) continue;
            candidates.push_back(i);
        }
        // Mode 0 puts one item beside the coins, mode 1 fills both other lanes. A trampoline
        // forces mode 1, which lays nothing when fewer than two candidates are free.
        int mode = Modules::useJumper ? 1 : engine::Random::Range(0, 2);
        std::vector<int> lanes;
        if (mode == 0 && !candidates.empty()) lanes = {indexLane == 0 ? (engine::Random::Range(0, 2) == 0 ? -1 : 1) : 0};
        else if (mode == 1 && candidates.size() >= 2)
            lanes = indexLane == -1 ? std::vector<int>{0, 1} : indexLane == 1 ? std::vector<int>{0, -1} : std::vector<int>{-1, 1};
        for (int lane : lanes) {
            size_t pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
            Place(listItems[candidates[pick]], 5.0f * static_cast<float>(lane));
            // Removing the pick keeps one object from being placed in both lanes. A kind can still
            // repeat, since magnet is in the pool twice.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    // From a side lane the row returns to the middle, and from the middle it goes to a random
    // side, so it never jumps two lanes. oldLane keeps the lane just left, which is how the next
    // coin knows to go halfway.
    if (runCoinLane >= totalCoinLane) {
        oldLane = indexLane;
        indexLane = indexLane != 0 ? 0 : (engine::Random::Range(0, 2) == 0 ? -1 : 1);
        runCoinLane = 1;
        totalCoinLane = DrawRowLength();
    }
}

// An empty pool still gives the sound, but a pool whose entries are all playing gives nothing.
// With 8 coin entries, a ninth coin taken while all 8 are alive is silent.
void HighItemsController::PlayFrom(std::vector<GameObject*>& pool, vec3 at, bool coin) {
    const std::string& sound = coin ? Modules::audioCoin : Modules::audioDiamond;
    if (pool.empty()) {
        Modules::PlayAudioClipFree(sound, coin);
        return;
    }
    auto it = std::find_if(pool.begin(), pool.end(), [](GameObject* e) { return !IsBusy(e); });
    if (it == pool.end()) return;
    (*it)->transform()->SetPosition(at);
    Modules::PlayAudioClipFree(sound, coin);
    for (engine::Transform* k : (*it)->transform()->children())
        if (auto* ps = k->gameObject()->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void HighItemsController::PlayEffectCoin(GameObject* parent) {
    if (!gCurrent || !parent) return;
    auto& pool = gCurrent->listParCoins;
    auto it = std::find_if(pool.begin(), pool.end(), [](GameObject* e) { return !IsBusy(e); });
    if (it == pool.end()) return;
    (*it)->transform()->SetParent(parent->transform(), false);
    (*it)->transform()->SetLocalPosition(vec3(0.0f));
    for (engine::Transform* k : (*it)->transform()->children())
        if (auto* ps = k->gameObject()->GetComponent<engine::ParticleSystem>()) ps->Play();
}

void HighItemsController::PlayEffectEatCoins(vec3 pointShow) {
    // PlayFrom takes the pool by non-const reference, so an empty one stands in when there is no
    // controller and leads to its sound-only path.
    static std::vector<GameObject*> none;
    PlayFrom(gCurrent ? gCurrent->listParEatCoins : none, pointShow, true);
}

void HighItemsController::PlayEffectEatItems(vec3 pointShow) {
    static std::vector<GameObject*> none;
    PlayFrom(gCurrent ? gCurrent->listParEatItems : none, pointShow, false);
}
