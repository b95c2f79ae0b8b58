#pragma once
// The runner's motion tuning: lane width, move and jump speeds, jump heights and the hangs at the
// top of a jump. content/runner.json ("runner") sets the shipped values and says what feel each
// buys; the defaults here are those same values, so a runner built without the file (or one whose
// value is rejected) plays exactly like the shipped game.
struct HeroTuning {
    float moveLeftRight = 5;          // lane width: x distance between lane centres
    float speedMoveLeftRight = 16.7f; // lane-change speed factor (x numSpeedAct units a second)
    float speedMoveBack = 8;          // step-back speed factor
    float jumpNormalHeight = 4;       // rise of a normal jump above the take-off height
    float speedJumpNormal = 10.5f;
    float jumpPowerHeight = 7;        // rise of a sneaker jump
    float speedJumpPower = 13;        // also the revive jump
    float jumpRocketHeight = 20, speedJumpRocket = 10;   // jetpack: absolute height
    float jumpJumperHeight = 20, speedJumpJumper = 14;   // trampoline: absolute height
    float jumpCableHeight = 20, speedJumpCable = 10;     // hoverbike: absolute height
    float jumpBonusHeight = 10, speedJumpBonus = 8;      // bonus road: absolute height
    float balloonHeight = 100, speedBalloonFly = 10;
    float jumpResume = 7.5f;          // absolute height of the jump after a revive
    float numSpeedAct = 2;            // multiplies every move, jump and step-back speed
    float numSpeedAni = 3;            // multiplies every clip speed
    float timeFallNormal = 0.25f;     // seconds of hang at the top of any jump
    float timeFallPower = 0.3f;       // extra hang of a sneaker jump
    float timeFallJumper = 2.0f;      // extra hang of a trampoline jump
    float timeFallResume = 1.3f;      // extra hang of the revive jump
};
