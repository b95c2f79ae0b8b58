/*
 * Keeps the clip names apart from the code that plays them: the controller picks a slot from the
 * current power-ups and move, then hands the name to CallAniNew together with a TypeAniRun state.
 * The two are passed separately, so a slot and its state have to be kept in step by hand. Single
 * strings serve slots with one clip, lists serve slots with variants. The defaults make a fresh
 * object usable at once, and the special idles are read from the character table when the object
 * is built.
 */
#pragma once
// The runner's animation clip per slot: the names of the clips the character clip set builds
// (one clip per animation state, named after it; slots the game draws from at random list the
// extra variants too). An empty name, or a clip the player lacks, plays nothing.
#include <string>
#include <vector>

#include "run/characters/CharacterTable.h"

struct HeroClipNames {
    std::string aniRunNormal = "runNormal", aniRunMagnet = "runMagnet", aniRunSkis = "runSkis",
                aniRunSkisMagnet = "runSkisMagnet", aniRunRocket = "runRocket", aniRunRocketMagnet = "runRocketMagnet",
                aniRunJumper = "runJumper", aniRunCable = "runCable", aniRunCableMagnet = "runCableMagnet",
                aniRunBonus = "runBonus";
    // Named for the direction of the move, with the power-ups worn as the second key.
    std::string aniLeftNormal = "moveNormalLeft", aniRightNormal = "moveNormalRight", aniLeftMagnet = "moveMagnetLeft",
                aniRightMagnet = "moveMagnetRight", aniLeftRocket = "moveRocketLeft", aniRightRocket = "moveRocketRight",
                aniLeftRocketMagnet = "moveRocketMagnetLeft", aniRightRocketMagnet = "moveRocketMagnetRight",
                aniLeftSkis = "moveSkisLeft", aniRightSkis = "moveSkisRight", aniLeftSkisMagnet = "moveSkisMagnetLeft",
                aniRightSkisMagnet = "moveSkisMagnetRight";
    // WallJump chooses by wall side and then by magnet: a left wall with the magnet on gives
    // wallLeftSkisMagnet.
    std::string aniLeftSkisWall = "wallLeftSkis", aniRightSkisWall = "wallRightSkis",
                aniLeftSkisWallMagnet = "wallLeftSkisMagnet", aniRightSkisWallMagnet = "wallRightSkisMagnet";
    // SetAniFalling reads the first four, one for each of the plain, magnet, skis and skis with
    // magnet runs.
    std::string aniFallNormal = "fallNormal", aniFallMagnet = "fallMagnet", aniFallSkis = "fallSkis",
                aniFallSkisMagnet = "fallSkisMagnet", aniFallRocket = "fallRocket", aniFallJumper = "fallJumper",
                aniFallCable = "fallCable";
    // ColliderWithBarrier maps the front, back and backScene falls to the first three; its default
    // case takes aniDieCatch.
    std::string aniDieFront = "dieFront", aniDieBack = "dieBack", aniDieBackScene = "dieBackScene", aniDieCatch = "dieCatch";
    // The two side glances follow a finished step back, picked by a coin flip.
    std::string aniMoveUp = "balloonUp", aniMoveDown = "balloonDown", aniDriver = "balloonDriver", aniOhNoMenu = "ohNoMenu",
                aniSideLeft = "seeSideLeft", aniSideRight = "seeSideRight", aniCallSkis = "callSkis", aniRespawn = "respawn";

    // Drawn from with equal chance.
    std::vector<std::string> aniJumpNormal{"jumpNormal", "jumpNormalTuck", "jumpNormalSpin"};
    // A variant added to a list lowers the chance of the others: with two entries each has one
    // half.
    std::vector<std::string> aniJumpMagnet{"jumpMagnet", "jumpMagnetTuck"};
    std::vector<std::string> aniJumpSkis{"jumpSkis", "jumpSkisGrab", "jumpSkisSpin"};
    std::vector<std::string> aniJumpSkisMagnet{"jumpSkisMagnet"};
    std::vector<std::string> aniJumpPower{"jumpPower", "jumpPowerTwist"};
    std::vector<std::string> aniJumpMagnetPower{"jumpMagnetPower"};
    std::vector<std::string> aniJumpSkisPower{"jumpSkisPower", "jumpSkisPowerFlip"};
    std::vector<std::string> aniJumpSkisMagnetPower{"jumpSkisMagnetPower"};
    std::vector<std::string> aniDownNormal{"downNormal", "downNormalSlide"};
    std::vector<std::string> aniDownMagnet{"downMagnet"};
    std::vector<std::string> aniDownSkis{"downSkis"};
    std::vector<std::string> aniDownSkisMagnet{"downSkisMagnet"};
    std::vector<std::string> aniLeftCable{"moveCableLeft", "moveCableLeftRoll"};
    std::vector<std::string> aniRightCable{"moveCableRight", "moveCableRightRoll"};
    std::vector<std::string> aniLeftCableMagnet{"moveCableMagnetLeft"};
    std::vector<std::string> aniRightCableMagnet{"moveCableMagnetRight"};
    std::vector<std::string> aniHappy{"happyJump", "happyCheer"};
    // SetStopGame skips the draw when this list is empty, since there would be no valid index.
    std::vector<std::string> aniIdles{"idleMenu", "idleWave", "idleLookAround", "idleStretch", "idleDance"};
    // One per character, by character index, from the character table.
    std::vector<std::string> aniIdlesSpecial = CharacterTable::Idles();
};
