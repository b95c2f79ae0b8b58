#pragma once
// A page or popup that fills and shows itself with CallStart. The run flow opens the pages that
// follow a run (high score, mystery box, results) through this, so a page can be replaced by a
// richer one without the run flow changing.
#include "platform/core/Component.h"

class PageBase : public engine::Component {
public:
    virtual void CallStart() = 0;
};
