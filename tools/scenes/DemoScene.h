#pragma once
// A stand-in scene for checking the renderer: three lanes of track with rails and sleepers,
// walls, fence lights, buildings on both sides, barriers, trains and coin rows, streaming past a
// fixed camera under a bent, hazy sky, looping forever. A placeholder runner hops between lanes.
namespace engine {
class World;
}

void BuildDemoScene(engine::World& world);
