/*
 * Fills the fields of a PlainPage with the texts and callbacks for a revive the player cannot pay
 * for, and leaves layout, showing and the back key to the base class.
 */
#include "run/PopupNotEnoughKeys.h"

#include "state/Modules.h"

engine::GameObject* PopupNotEnoughKeys::Build(engine::World& w, engine::GameObject* parent) {
    (void)w;
    return PlainPage::Make<PopupNotEnoughKeys>(parent, "mesNotEnoughKey", GameUi::kOrange)->gameObject();
}

void PopupNotEnoughKeys::CallStart() {
    title = "Not enough Diamonds";
    body = [] {
        // Shows owned against needed, for example "Diamonds: 3 / 5" in English.
        return GameUi::Localised("Diamonds") + ": " + std::to_string(Modules::totalKey) + " / " + std::to_string(Modules::RevivePrice());
    };
    // The first button (and with it the back key and a tap outside) is the way out.
    primaryCaption = "No thanks";
    secondaryCaption = "Try again";
    onPrimary = [this] { ButtonCancel(); };
    onSecondary = [this] { ButtonApply(); };
    // Must come last, since the base class reads the fields set above.
    PlainPage::CallStart();
}

void PopupNotEnoughKeys::ButtonApply() {
    gameObject()->SetActive(false);
    // HandleReborn both attempts the revive and reports the outcome, so call it once per press.
    if (Modules::HandleReborn()) {
        Modules::PlayAudioClipLoop(Modules::mAudioCurrentTheme, gameObject());
    } else {
        Modules::PlayAudioClipFree(Modules::audioButton, false);
        Modules::HandleGameOver();
    }
}

void PopupNotEnoughKeys::ButtonCancel() {
    gameObject()->SetActive(false);
    Modules::HandleGameOver();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}
