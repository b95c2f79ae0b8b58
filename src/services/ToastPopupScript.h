#pragma once
// The in-game toast: a small rounded panel that rises from below the bottom edge, shows a
// short message for about two seconds and sinks away again. Messages that arrive while one
// is showing wait their turn and follow one after another; a message identical to the one
// showing or last waiting is not repeated. It runs in unscaled time, so toasts also show over
// a paused game.
#include <deque>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Text;
}

class ToastPopupScript : public engine::Component {
public:
    // Vertical anchored positions of the panel (anchored to the bottom centre).
    float shownY = 200;
    float hiddenY = -85;
    // The first message waits a moment so it does not collide with the tap that caused it.
    float showDelay = 0.5f;
    float queuedDelay = 0.1f;
    float moveTime = 0.5f;
    // From the start of a message to the start of its way out.
    float hideAfter = 2.5f;

    engine::Text* label = nullptr;

    // Builds the panel under `parent` (a canvas), hidden below the edge.
    static ToastPopupScript* Build(engine::GameObject* parent);

    // Shows `text` as it is (callers translate), now or after the messages waiting.
    void Show(const std::string& text);
    bool IsShowing() const { return showing_; }
    // The message on the panel ("" between messages).
    const std::string& shownText() const { return shownText_; }
    size_t waiting() const { return queue_.size(); }

    void OnDestroy() override;

private:
    void ShowNext(float delay);
    void Finished();

    std::deque<std::string> queue_;
    std::string shownText_;
    bool showing_ = false;
};
