#pragma once
// Every animation state of the runner. The order matters: the state tests of HeroController
// compare ranges (run family 2-11, jumps 12-19, falls 20-26).
enum class TypeAniRun : int {
    none, idleMenu,
    runNormal, runMagnet, runSkis, runSkisMagnet, runRocket, runRocketMagnet, runCable, runCableMagnet, runJumper, runBonus,
    jumpNormal, jumpPower, jumpMagnet, jumpMagnetPower, jumpSkis, jumpSkisPower, jumpSkisMagnet, jumpSkisMagnetPower,
    fallNormal, fallMagnet, fallSkis, fallSkisMagnet, fallRocket, fallCable, fallJumper,
    moveNormalLeft, moveMagnetLeft, moveSkisLeft, moveSkisMagnetLeft, moveRocketLeft, moveRocketMagnetLeft, moveCableLeft, moveCableMagnetLeft,
    moveNormalRight, moveMagnetRight, moveSkisRight, moveSkisMagnetRight, moveRocketRight, moveRocketMagnetRight, moveCableRight, moveCableMagnetRight,
    downNormal, downMagnet, downSkis, downSkisMagnet,
    callSkis, balloonUp, balloonDown, balloonDriver,
    seeSideLeft, seeSideRight, wallLeftSkis, wallRightSkis, wallLeftSkisMagnet, wallRightSkisMagnet,
    dieFront, dieBack, dieBackScene, dieCatch,
};
