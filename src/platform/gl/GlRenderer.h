#pragma once
// The OpenGL back end of engine::Renderer. Each frame it clears the window (bars black, the
// game area in the camera's colour), draws every enabled MeshRenderer the main camera sees,
// opaque first (front to back, one instanced draw per mesh and material) and then transparent
// ones (back to front), lit by the global light, fogged and bent by the global render settings,
// and finally the UI draw list over the game area. Needs a current GL context (GlWindow).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Rendering.h"
#include "platform/gl/Letterbox.h"

namespace engine {

struct UiDrawList;

class GlRenderer : public Renderer {
public:
    struct Stats {
        int drawCalls = 0;     // scene and UI
        int instances = 0;     // scene objects drawn
        int culled = 0;        // scene objects skipped as off screen
        int triangles = 0;     // scene triangles sent
    };

    GlRenderer();
    ~GlRenderer() override;

    // Compiles the shaders and runs each once off screen, so the first real frame does not
    // pay for it. False (logged) when a shader fails; Render then only clears.
    bool Init(bool gles);
    // The drawable size and the game area inside it; call when the window changes.
    void SetTarget(int drawableWidth, int drawableHeight, const Letterbox& area);

    void Render(World& world) override;

    // Saves the game area as a PNG at the end of the next Render (folders are created;
    // failure is logged).
    void RequestScreenshot(std::string path);
    // The game area as drawn so far this frame: RGBA, rows top to bottom.
    std::vector<uint8_t> ReadGameArea(int& width, int& height) const;
    // Any rectangle of the drawable (origin bottom left), RGBA, rows top to bottom.
    std::vector<uint8_t> ReadPixels(int x, int y, int width, int height) const;

    // A second UI list drawn over the game's own (the frame-statistics overlay); null for none.
    // It is not counted in stats(), which describe the game's frame. The list must outlive
    // the frames it is set for.
    void SetOverlay(const UiDrawList* overlay) { overlay_ = overlay; }

    // Waits until the GPU has finished every command so far (timing, benchmarks).
    void Finish() const;

    const Stats& stats() const { return stats_; }
    const Letterbox& area() const { return area_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Stats stats_;
    Letterbox area_;
    int drawableW_ = 1, drawableH_ = 1;
    std::vector<std::string> pendingShots_;
    const UiDrawList* overlay_ = nullptr;
};

} // namespace engine
