#pragma once
// The built-in player: the attract mode of the window and the player of headless runs. During a
// run it reads the live segments ahead, jumps fences, rolls under gantries, changes lane away
// from trains and towards coins, and presses the same arrow keys a player would. Around runs it
// starts the next one from the menu, taps through the pages after a run and closes popups. It
// plays the game only through input and button presses, never by changing the game's state.
#include "platform/core/Component.h"

class AutoPlayer : public engine::Component {
public:
    // Seconds a page stays before the player taps on.
    float pageDelay = 1.0f;
    // Seconds the menu stays before the next run starts.
    float menuDelay = 0.6f;

    int ExecutionOrder() const override { return -100; }
    void Update() override;

private:
    void Press(int key);
    void Play();
    bool Pages();

    int heldKey_ = -1;
    float pageTimer_ = 0;
    float menuTimer_ = 0;
    bool wasOver_ = false;
};
