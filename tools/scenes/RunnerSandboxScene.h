#pragma once
// A scratch scene for looking at the runner, its camera and the chaser: a short three-lane
// floor whose sleepers stream past, the real runner, chaser and run camera from the game's
// factories, and a scripted player that presses play, changes lanes, jumps, rolls and bumps
// into a train's side (so the chaser comes near), then repeats. Nothing in it is saved.
namespace engine {
class World;
}

void BuildRunnerSandboxScene(engine::World& world);
