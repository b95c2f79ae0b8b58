#pragma once
// Internal to the clip library: each function appends one family of clips, made for a body
// of the given proportions, to a set.
#include <vector>

#include "run/characters/CharacterClips.h"
#include "run/characters/CharacterPoses.h"

namespace characters::ClipSets {

void AddRunnerMotion(std::vector<ClipInfo>& out, const BodyMetrics& m);   // runs, jumps, falls, moves, rolls
void AddRunnerRides(std::vector<ClipInfo>& out, const BodyMetrics& m);    // board, balloon, wall rides
void AddRunnerCrashes(std::vector<ClipInfo>& out, const BodyMetrics& m);  // crashes and the catch
void AddRunnerMenu(std::vector<ClipInfo>& out, const BodyMetrics& m);     // idles, cheers, start, revive
void AddChaser(std::vector<ClipInfo>& out, const BodyMetrics& m);

} // namespace characters::ClipSets
