#pragma once
// The revive offer that opens 2 s after a fatal crash: the key price of a revive (doubling with
// each revive of the run), a free revive for a rewarded advert, and a "No thanks". It runs down
// in fixed physics steps, so the offer lasts the same simulated time however frames fall; while
// an advert is pending the count holds where it is, and an advert that cannot be shown or is
// closed early lets it run on, so the offer never hangs. Declining, the back key, a tap outside
// the card and the end of the count all end the run through the game over the run had before.
#include "platform/core/FixedCountdown.h"
#include "platform/ui/PageBase.h"

namespace engine {
class GameObject;
class World;
}

class MessageSaveMe : public engine::PageBase {
public:
    // Lays the offer out under `parent` as the hidden object "mesSaveMeBox". Returns it.
    static engine::GameObject* Build(engine::World& w, engine::GameObject* parent);
    // The offer of the main scene (Modules::mesSaveMeBox), or nullptr.
    static MessageSaveMe* Current();

    int timeCooldown = 3;   // seconds the offer stays open
    bool mesShow = false;   // the countdown is running

    engine::GameObject* iconCooldown = nullptr;  // the bar that empties as the offer runs down
    engine::GameObject* textCount = nullptr;     // the whole seconds left
    engine::GameObject* textKey = nullptr;       // the key price
    engine::GameObject* butSaveMe = nullptr;
    engine::GameObject* butWatchVideo = nullptr;
    engine::GameObject* butNoThanks = nullptr;

    // Shows the offer and starts its countdown (Open calls it).
    void CallStart() override { StartShowMessage(); }
    void StartShowMessage();
    // Pays the price in keys and revives; short of keys, the not-enough-keys popup takes over.
    // Nothing once the offer has run out.
    void ButtonSaveMeClick();
    // Asks for a rewarded advert and holds the count until it answers.
    void ButtonSaveMeFreeVideoClick();
    // The advert was watched to its end: a free revive.
    void SaveMeFreeVideoSuccess();
    // Declines: the run ends.
    void PanelOutsideClick();
    // Hides the offer and ends the run (the word reward first when the daily word was completed).
    void CloseSaveMe();

    int TotalSteps() const { return countdown_.TotalSteps(); }
    int StepsCounted() const { return countdown_.TotalSteps() - countdown_.RemainingSteps(); }

    void FixedUpdate() override;
    // However the offer is hidden, its back-key entry goes with it.
    void OnDisable() override;

private:
    void ShowCount();
    // Hides the offer after a revive: the run goes on.
    void CloseRevived();

    engine::FixedCountdown countdown_;
    bool advertPending_ = false;
};
