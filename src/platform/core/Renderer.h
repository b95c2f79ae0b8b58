#pragma once
// The picture: the back end that draws the world's cameras, renderers and UI at the end of
// each frame. GlRenderer draws with OpenGL; NullRenderer draws nothing, so the game builds and
// runs the same scenes headless.
namespace engine {

class World;

class Renderer {
public:
    virtual ~Renderer() = default;
    // Draws the frame the world has just finished. Called once per frame, main thread.
    virtual void Render(World& world) = 0;
};

} // namespace engine
