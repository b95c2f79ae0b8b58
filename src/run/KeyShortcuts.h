#pragma once
// Keyboard stand-ins for the touches a phone player makes, for the desktop game: on the menu,
// Up or Enter taps "play"; during a run, Space is the hoverboard's double tap. Arrow keys during
// a run and the back key are read by the main-game controller and the back-key stack.
#include "platform/core/Component.h"

class KeyShortcuts : public engine::Component {
public:
    void Update() override;
};
