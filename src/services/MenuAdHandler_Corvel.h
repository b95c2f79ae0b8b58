#pragma once
// The menu-advert scene ("BaseScene") between the start-up and the game: it would show the
// configured menu advert once per process, then hands over to the hub's NextScene. Without
// the remote configuration or a network there is no advert to show, so it loads the game
// snapshot (when online; offline the hub already did) and goes straight on.
#include "platform/core/Component.h"

class MenuAdHandler_Corvel : public engine::Component {
public:
    inline static MenuAdHandler_Corvel* Instance = nullptr;
    inline static bool isAdLoaded = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadMenuAd();
    // Loads the hub's NextScene (the loading scene); a scene the game does not have is
    // logged and the main game is loaded instead.
    void LoadGameScene();
};
