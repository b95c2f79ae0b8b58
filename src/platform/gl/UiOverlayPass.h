#pragma once
// Draws the frame's UI draw list over the game area: one vertex buffer for every quad, one
// draw per run of quads sharing a texture. Fills and clipping are done per pixel so that they
// never break a run. Internal to the GL back end.
#include <vector>

#include "platform/core/UiDrawList.h"
#include "platform/gl/GlResources.h"

namespace engine::gl {

class UiOverlayPass {
public:
    ~UiOverlayPass();
    bool Init(bool gles);
    // Draws into the current viewport (the game area); returns the number of draw calls.
    int Draw(const UiDrawList& list, TextureCache& textures, GLuint linearSampler, GLuint nearestSampler);
    // Runs the shader once on a tiny triangle so its first real use is not slow.
    void Warm(TextureCache& textures, GLuint sampler);

private:
    struct UiVertex {
        float pos[2];
        float uv[2];
        float color[4];
        float local[2];
        float fill[4];   // method, amount, clockwise, unused
        float clip[4];   // min x, min y, max x, max y in reference pixels
    };
    void Upload(const std::vector<UiVertex>& verts, size_t quadCount);

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLint uRef_ = -1, uTex_ = -1;
    size_t indexQuads_ = 0;
    std::vector<UiVertex> verts_;
};

} // namespace engine::gl
