#pragma once
// The busy indicator over the whole screen: a dimmed backdrop that keeps taps from the game,
// a turning ring and two short lines of text. Shown while the game waits for something it
// cannot go on without.
#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Text;
}

class BusyIndicator : public engine::Component {
public:
    engine::GameObject* ring = nullptr;
    engine::Text* titleLabel = nullptr;
    engine::Text* messageLabel = nullptr;

    // Builds the overlay under `parent` (a canvas), hidden.
    static BusyIndicator* Build(engine::GameObject* parent);

    void Show(const std::string& title, const std::string& message);
    void Hide();
    bool IsShown() const;
};
