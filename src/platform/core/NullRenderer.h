#pragma once
// No picture: the renderer of a world nobody gave one (the headless game, tests).
#include "platform/core/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    void Render(World&) override {}
};

} // namespace engine
