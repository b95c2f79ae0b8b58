#pragma once
// The page at the end of every run: the run's score and coins beside the best score, and the way
// back to the menu or straight into the next run. It stands on the plain page until the results
// get their achievements.
#include "effects/PlainPage.h"

class PageAchievement : public PlainPage {
public:
    // Lays the page out under `parent` as the hidden container "containAchievement" holding the
    // page. Returns the container.
    static engine::GameObject* Build(engine::World& w, engine::GameObject* parent);
    // Shows the run's numbers and asks the hub for the level-completed interstitial, which the
    // hub paces by the configured delays (and skips offline).
    void CallStart() override;
};
