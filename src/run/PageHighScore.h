#pragma once
// The page after a run that beat the best score: the score counts up, the current character
// cheers beside it, and a tap moves on to the mystery-box page (when boxes were picked up) or
// the results page.
#include <string>

#include "platform/core/Mathf.h"
#include "platform/ui/PageBase.h"

namespace engine {
class GameObject;
class World;
}

class PageHighScore : public engine::PageBase {
public:
    // Lays the page out under `parent` as the hidden container "containHighScore" (the page
    // itself on its child "MainCamera") and puts the mark the character stands on in front of
    // the main camera. Returns the container.
    static engine::GameObject* Build(engine::World& w, engine::GameObject* parent);

    engine::GameObject* textHighScore = nullptr;
    engine::GameObject* pointShowHero = nullptr;
    engine::vec3 angleBeginHero{0, 200, 0};
    engine::GameObject* myHero = nullptr;
    engine::GameObject* mPanelFooter = nullptr;

    void CallStart() override;
    void OnDisable() override;
    // Screen tap or back key.
    void TapToContinue();
    void MovePageOver();
};
