#pragma once
// A page or popup that fills and shows itself with CallStart. The run flow opens the pages that
// follow a run (high score, mystery box, results) through this, so a page can be replaced by a
// richer one without the run flow changing.
#include "platform/core/Component.h"

namespace engine {
class GameObject;
}

class PageBase : public engine::Component {
public:
    virtual void CallStart() = 0;

    // Shows `container` and starts the first page at or below it. Nothing for a null container;
    // a container without a page is only shown (logged).
    static void Open(engine::GameObject* container);
};
