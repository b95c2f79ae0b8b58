#pragma once
// The shared missions and pause page. Opened while the run is paused (the registry's mInPause)
// it is the pause page, with the run's score, a resume button and a home button; opened from
// the menu it shows the missions. It stands on the plain page until the missions get their rows.
#include "effects/PlainPage.h"

class MissionPausePagesHandler : public PlainPage {
public:
    // Lays the page out under `parent` as the hidden object "mMissionsPauseBox". Returns it.
    static engine::GameObject* Build(engine::World& w, engine::GameObject* parent);

    // Picks the pause or the missions face, then fills and shows the page.
    void CallStart() override;
};
