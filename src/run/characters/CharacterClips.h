#pragma once
// The procedural clip sets of the characters: every state the runner, the guard who chases
// it and the menu characters play, made for a body's proportions so feet meet the ground.
// Clip names follow the runner's animation states ("runNormal", "jumpSkis", "dieCatch" ...);
// where the game draws one of several clips at random, the extra ones carry a suffix
// ("jumpNormalTuck"). ChaserClipNames gives the names per clip slot of the guard (the runner's
// are its own HeroClipNames); each clip comes with the speed the game usually plays it at, for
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

const ChaserClipNames& ChaserNames();
// The clip of each runner animation state, indexed by the state's value (none, idleMenu,
// runNormal ... dieCatch); "" where a state has no clip of its own (none).
const std::vector<std::string>& RunnerStateClips();

} // namespace CharacterClips
} // namespace characters
