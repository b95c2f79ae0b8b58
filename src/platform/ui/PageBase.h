#pragma once
// A page or popup that fills and shows itself with CallStart. Whoever leads on to a page (the
// run flow to the pages after a run, one page to the next) opens it through this, so a page can
// be replaced by a richer one without its callers changing.
#include "platform/core/Component.h"

namespace engine {

class GameObject;

class PageBase : public Component {
public:
    virtual void CallStart() = 0;

    // Shows `container` and starts the first page at or below it. Nothing for a null container;
    // a container without a page is only shown (logged).
    static void Open(GameObject* container);
};

} // namespace engine
