#pragma once
// The pickups no segment lays: the row of coins in the air during a flight (one lane at a time,
// changing lane after 15 to 29 coins, with now and then a power-up beside it, always two on a
// trampoline bounce), and the pools of the pickup effects (the glint of a revealed coin, the
// burst and sound of a coin or an item taken). Everything is made once and only shown, moved,
// hidden and re-parented; the air objects ride on the farthest live segment so they come on
// with the track.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Mathf.h"

namespace engine {
class GameObject;
class World;
}

class HighItemsController : public engine::Component {
public:
    float heighItems = 20.5f;  // a flight's cruising height, where the runner's body is
    static constexpr float kBehindRunner = 2.0f;  // how far behind the runner a passed coin goes
    static constexpr float kCruiseMargin = 6.0f;  // how far below cruising height rows stop
    float farMaxItems = 50;
    engine::vec2 rangeChange{15, 30};
    int percentItems = 5;
    std::vector<engine::GameObject*> listCoins;
    std::vector<engine::GameObject*> listItems;
    std::vector<engine::GameObject*> listParCoins;
    std::vector<engine::GameObject*> listParEatCoins;
    std::vector<engine::GameObject*> listParEatItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5;

    // Makes the controller with its pools under `holder` (the pool holder that survives scene
    // loads); an existing one is returned as it is.
    static HighItemsController* Build(engine::World& w, engine::GameObject* holder);
    static HighItemsController* Current();

    // Hides every air coin and air pickup.
    void ResetAllItems();
    // The effects: each takes the first idle entry of its pool; with none idle nothing shows or
    // sounds. Without a controller the taken effects still play their sound.
    static void PlayEffectCoin(engine::GameObject* parent);
    static void PlayEffectEatCoins(engine::vec3 pointShow);
    static void PlayEffectEatItems(engine::vec3 pointShow);

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;

private:
    void Place(engine::GameObject* o, float x);
    int DrawRowLength() const;
    static void PlayFrom(std::vector<engine::GameObject*>& pool, engine::vec3 at, bool coin);
};
