#pragma once
// The greeting of a returning player, shown when the game starts. It stands on the plain page
// until the welcome-back offers arrive.
#include "effects/PlainPage.h"

class WelcomeBackOffer : public PlainPage {
public:
    // Lays the popup out under `parent` as the hidden object "mWelcomeBackPopUp". Returns it.
    static engine::GameObject* Build(engine::World& w, engine::GameObject* parent);
};
