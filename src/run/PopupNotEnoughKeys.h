#pragma once
// The popup a key revive opens when the player is short of keys. It keeps the run's last chance
// open: "Try again" pays and revives if the keys now suffice (they may have been topped up while
// it was open), otherwise ends the run; "No thanks", a tap outside and the back key end it.
#include "effects/PlainPage.h"

class PopupNotEnoughKeys : public PlainPage {
public:
    // Lays the popup out under `parent` as the hidden object "mesNotEnoughKey". Returns it.
    static engine::GameObject* Build(engine::World& w, engine::GameObject* parent);

    void CallStart() override;
    // Revives when the keys now cover the price; ends the run when they do not.
    void ButtonApply();
    // Ends the run.
    void ButtonCancel();
};
