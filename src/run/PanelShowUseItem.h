#pragma once
// One power-up's progress panel on the HUD. The panel's countdown is what ends a timed
// power-up: it counts whole physics steps (a jetpack or hoverbike always, the others only in
// play and outside flights, so they outlast a flight), drains its bar, closes itself and then
// ends the power-up it counted. A live registry of panels answers "is a panel of this kind still
// counting" for the runner's flight and the renewals.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/FixedCountdown.h"
#include "platform/core/Mathf.h"
#include "state/TypeItems.h"

namespace engine {
class GameObject;
}

class PanelShowUseItem : public engine::Component {
public:
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    // Duration bounds in seconds, drawn from at each (re)start.
    engine::vec2 timeUseItem{0.0f};
    // Whether closing the panel ends its power-up.
    bool handleContent = true;
    // The fill image (the child "RunTime"); nullptr leaves the bar undrawn.
    engine::GameObject* imgProgressBar = nullptr;

    // A fresh duration between the bounds, rounded to whole seconds (halves to even), counted
    // from zero again. A panel already closing opens again.
    void ResetTime(engine::vec2 newTime);
    // Runs the panel out at the next step; `handleContentInput` says whether it then ends its
    // power-up.
    void RemovePanel(bool handleContentInput);
    // The closing animation, then DestroyPanel 0.3 s later; once per panel.
    void SetClosePanel();
    // Ends the power-up (when handleContent), renumbers the panels above it, destroys itself.
    void DestroyPanel();

    int TotalSteps() const { return countdown_.TotalSteps(); }
    int StepsCounted() const { return countdown_.TotalSteps() - countdown_.RemainingSteps(); }
    float FillAmount() const;
    // Neither run out nor destroyed.
    bool IsCounting() const { return !closing_ && !gone_; }

    // Every panel not yet destroyed, oldest first.
    static const std::vector<PanelShowUseItem*>& Live();
    // The counting panel of that kind, or nullptr.
    static PanelShowUseItem* Find(TypeItems kind);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void EndPowerUp(bool setAni);
    void DrawFill();
    engine::FixedCountdown countdown_;
    bool closing_ = false;
    bool gone_ = false;
};
