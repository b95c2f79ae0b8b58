#pragma once
// The registry's scene references that one scene filled. A page or panel builder publishes the
// object it made into its registry field through this component, and when the component's
// object goes (the scene unloads, the world closes) every field it filled is emptied again, so
// the registry never points into a scene that is gone. Adding a reference is one Publish call;
// no list of fields to clear is kept by hand.
#include <utility>
#include <vector>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class SceneReferences : public engine::Component {
public:
    // Puts `object` into the registry field `slot` and returns it; the field is emptied when
    // this component goes, unless something else has been put there since.
    engine::GameObject* Publish(engine::GameObject** slot, engine::GameObject* object);
    void OnDestroy() override;

    // The component on `holder` (usually the scene's canvas), added when missing.
    static SceneReferences* On(engine::GameObject* holder);

private:
    std::vector<std::pair<engine::GameObject**, engine::GameObject*>> published_;
};
