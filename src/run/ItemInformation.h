#pragma once
// A pickup on the track: a coin, a stock item, a power-up, a food, a word letter or a marker.
// It decides at each reset of its segment whether it appears (its chance, the first-run
// chances, the mystery-box rule), spins its model, keeps coins unrevealed until the runner is
// near, and hides itself once it has passed behind the runner. A pickup is never created during
// a run: it belongs to a pooled segment and is shown, hidden and reset in place.
#include "platform/core/Component.h"
#include "state/TypeItems.h"

namespace engine {
class GameObject;
class Collider;
}

class ItemInformation : public engine::Component {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    engine::GameObject* objectOther = nullptr;
    engine::GameObject* pointFllow = nullptr;
    engine::GameObject* meshShow = nullptr;
    float speedRotate = 50;
    bool heightItem = false;
    std::string valueText;
    int indexText = -1;
    bool checkShowItems = false;
    bool startNow = false;

    // Appear or be replaced, as the segment's content is reset.
    void CallStart();
    void ResetItem();
    void UpdateChestBoxMesh();

    // The chance this pickup uses now (the first run and the mystery box change it).
    int ChanceNow() const;

    void FixedUpdate() override;
    // The runner collects what it touches during play.
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void Reveal();
};
