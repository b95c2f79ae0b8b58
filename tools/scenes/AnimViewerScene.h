#pragma once
// A stage for looking at the characters' clips and the particle effects: one character on a
// small round stage, the camera in front of it. Left and right arrows step through the clips,
// up and down through the characters (the guard comes last, with his own clips), Enter turns
// the camera round the stage, Space plays the next particle effect. The clip's name shows at
// the top of the screen and in the log.
namespace engine {
class World;
}

void BuildAnimViewerScene(engine::World& world);
