#pragma once
// Keyboard stand-ins for the touches a phone player makes, for the desktop game: on the menu,
// Up or Enter taps "play"; on an open page or popup, Enter taps its first button; during the
// walk into place, any key skips to play; during a run, Space is the hoverboard's double tap
// and the run's on-screen buttons have a letter each (H head start, B score booster, P pause).
// Arrow keys during a run and the back key are read by the main-game controller and the
// back-key stack.
#include "platform/core/Component.h"

class KeyShortcuts : public engine::Component {
public:
    void Update() override;
};
