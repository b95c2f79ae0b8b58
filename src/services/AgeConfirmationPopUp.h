#pragma once
// The popup of a first start, before the player's birth year is known. For now it greets the
// player and says how to play, once: its OK is kept as the answer (the snapshot's
// mUserDOBYearSaved, with no year), so later starts go on to the welcome-back popup. The age
// question itself comes with the settings dialog.
#include "effects/PlainPage.h"

class AgeConfirmationPopUp : public PlainPage {
public:
    // Lays the popup out under `parent` as the hidden object "mPopUpDOB". Returns it.
    static engine::GameObject* Build(engine::World& w, engine::GameObject* parent);
};
