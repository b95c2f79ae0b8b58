#pragma once
// The procedural clip sets of the characters: every state the runner, the guard who chases
// it and the menu characters play, made for a body's proportions so feet meet the ground.
// Clip names follow the runner's animation states ("runNormal", "jumpSkis", "dieCatch" ...);
// where the game draws one of several clips at random, the extra ones carry a suffix
// ("jumpNormalTuck"). RunnerClipNames and ChaserClipNames give the names per clip slot of the
// game's characters; each clip comes with the speed the game usually plays it at, for
// previews.
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "run/characters/Costume.h"

namespace engine {
class AnimationPlayer;
}

namespace characters {

struct ClipInfo {
    engine::AnimationClipPtr clip;
    float typicalSpeed = 1;  // how fast the game plays it (length / speed = seconds on screen)
};

// One entry per clip slot of the runner; lists are the slots the game draws from at random.
struct RunnerClipNames {
    std::string aniRunNormal, aniRunMagnet, aniRunSkis, aniRunSkisMagnet, aniRunRocket, aniRunRocketMagnet, aniRunJumper,
        aniRunCable, aniRunCableMagnet, aniRunBonus;
    std::string aniLeftNormal, aniRightNormal, aniLeftMagnet, aniRightMagnet, aniLeftRocket, aniRightRocket,
        aniLeftRocketMagnet, aniRightRocketMagnet, aniLeftSkis, aniRightSkis, aniLeftSkisMagnet, aniRightSkisMagnet;
    std::string aniLeftSkisWall, aniRightSkisWall, aniLeftSkisWallMagnet, aniRightSkisWallMagnet;
    std::string aniFallNormal, aniFallMagnet, aniFallSkis, aniFallSkisMagnet, aniFallRocket, aniFallJumper, aniFallCable;
    std::string aniDieFront, aniDieBack, aniDieBackScene, aniDieCatch;
    std::string aniMoveUp, aniMoveDown, aniDriver, aniOhNoMenu, aniSideLeft, aniSideRight, aniCallSkis, aniRespawn;
    std::vector<std::string> aniJumpNormal, aniJumpMagnet, aniJumpSkis, aniJumpSkisMagnet, aniJumpPower, aniJumpMagnetPower,
        aniJumpSkisPower, aniJumpSkisMagnetPower;
    std::vector<std::string> aniDownNormal, aniDownMagnet, aniDownSkis, aniDownSkisMagnet;
    std::vector<std::string> aniLeftCable, aniRightCable, aniLeftCableMagnet, aniRightCableMagnet;
    std::vector<std::string> aniHappy, aniIdles;
    std::vector<std::string> aniIdlesSpecial;  // one per character, by character index
};

struct ChaserClipNames {
    std::string aniRun, aniJump, aniFall, aniAttack, aniIdleStart;
    std::vector<std::string> aniStan;
};

namespace CharacterClips {

// Built once per leg proportion and shared (clips are immutable; about 60 ms a set).
const std::vector<ClipInfo>& Runner(const BodyShape& shape);
const std::vector<ClipInfo>& Chaser(const BodyShape& shape);
// Adds every clip of the set to the player; returns how many.
int AddRunnerClips(engine::AnimationPlayer& player, const BodyShape& shape);
int AddChaserClips(engine::AnimationPlayer& player, const BodyShape& shape);

const RunnerClipNames& RunnerNames();
const ChaserClipNames& ChaserNames();
// The clip of each runner animation state, indexed by the state's value (none, idleMenu,
// runNormal ... dieCatch); "" where a state has no clip of its own (none).
const std::vector<std::string>& RunnerStateClips();

} // namespace CharacterClips
} // namespace characters
