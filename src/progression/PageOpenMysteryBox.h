#pragma once
// The page after a run that picked up mystery boxes: how many were found, then on to the page
// the run flow asked for (the results, or the menu). It stands on the plain page until the boxes
// open for real.
#include "effects/PlainPage.h"

class PageOpenMysteryBox : public PlainPage {
public:
    // Lays the page out under `parent` as the hidden container "containOpenBox" holding the page.
    // Returns the container.
    static engine::GameObject* Build(engine::World& w, engine::GameObject* parent);
};
