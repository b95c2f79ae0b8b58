/*
 * Keeps process-wide lists of the enabled mesh renderers and cameras, which join in OnEnable and
 * leave in OnDisable, and holds the shared look settings and UI list. The lists store plain
 * pointers, so OnDisable must run before a component is freed.
 */
#include "platform/core/Rendering.h"

#include <algorithm>

#include "platform/core/UiDrawList.h"

namespace engine {
namespace {
std::vector<MeshRenderer*> gRenderers;
std::vector<Camera*> gCameras;

template <typename T> void Erase(std::vector<T*>& v, T* p) { v.erase(std::remove(v.begin(), v.end(), p), v.end()); }
} // namespace

BendSettings RenderSettings::bend;
FogSettings RenderSettings::fog;
LightSettings RenderSettings::light;

void MeshRenderer::OnEnable() { gRenderers.push_back(this); }
void MeshRenderer::OnDisable() { Erase(gRenderers, this); }
const std::vector<MeshRenderer*>& MeshRenderer::All() { return gRenderers; }

void Camera::OnEnable() { gCameras.push_back(this); }
void Camera::OnDisable() { Erase(gCameras, this); }
const std::vector<Camera*>& Camera::All() { return gCameras; }
Camera* Camera::Main() {
    Camera* best = nullptr;
    // The strict comparison lets the camera enabled first win a tie in depth.
    for (Camera* c : gCameras)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

UiDrawList& UiDrawList::Current() {
    static UiDrawList list;
    return list;
}

} // namespace engine
