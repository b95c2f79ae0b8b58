#pragma once
// Scene-side rendering components and settings. The GPU back end reads them each frame; the
// null renderer ignores them, so the game builds the same scenes headless.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Material.h"
#include "platform/core/Mesh.h"
#include "platform/core/Renderer.h"

namespace engine {

class World;

// Draws one mesh with one material at its object's world transform.
class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}
    MeshPtr mesh;
    MaterialPtr material;
    bool castShadow = true;      // a blob shadow under characters and props
    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<MeshRenderer*>& All();  // enabled and active, in no fixed order
};

class Camera : public Component {
public:
    float fieldOfView = 60;      // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    vec4 clearColor{0.5f, 0.7f, 0.9f, 1.0f};
    int depth = 0;               // higher draws later
    void OnEnable() override;
    void OnDisable() override;
    // The enabled camera with the lowest depth, or nullptr.
    static Camera* Main();
    static const std::vector<Camera*>& All();
};

// The world-bending stage: vertices are pushed by their distance ahead of the camera, so the
// track curves away. Four parameters, all changeable at run time.
struct BendSettings {
    float curveX = 0;        // sideways bend per squared metre of distance (scaled by 1e-3)
    float curveY = 0;        // vertical bend per squared metre of distance (scaled by 1e-3)
    float bendStart = 0;     // distance ahead at which bending begins
    float bendScale = 1;     // overall strength multiplier
    // Extra flat distance before each axis starts to bend (the sideways and vertical bias).
    float biasX = 0;
    float biasY = 0;
};

struct FogSettings {
    bool enabled = true;
    float start = 60;
    float end = 160;
    vec3 color{0.75f, 0.85f, 0.95f};
};

struct LightSettings {
    vec3 direction{-0.4f, -1.0f, 0.35f};   // the way light travels
    vec3 color{1.0f, 0.97f, 0.9f};
    vec3 ambient{0.45f, 0.48f, 0.55f};
};

// Global look of the frame (one per process, like a scene's render settings).
struct RenderSettings {
    static BendSettings bend;
    static FogSettings fog;
    static LightSettings light;
};

} // namespace engine
