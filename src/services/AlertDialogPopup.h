#pragma once
// The alert dialog of builds without a native one: a popup over everything with a title, a
// message and a yes and a no button. The answer goes to the callback given when it opened,
// and the dialog closes. Opening a new dialog over an open one answers nothing for the old
// one: the new one replaces it, as a native dialog would.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class Text;
class Button;
}

class AlertDialogPopup : public engine::Component {
public:
    engine::Text* titleLabel = nullptr;
    engine::Text* messageLabel = nullptr;
    engine::Button* yesButton = nullptr;
    engine::Button* noButton = nullptr;
    engine::Text* yesLabel = nullptr;
    engine::Text* noLabel = nullptr;

    // Builds the dialog under `parent` (a canvas), hidden.
    static AlertDialogPopup* Build(engine::GameObject* parent);

    void Open(const std::string& title, const std::string& message, const std::string& yesText, const std::string& noText,
              std::function<void(bool yes)> onAnswer);
    // Closes the dialog and reports the answer; nothing when it is not open.
    void Answer(bool yes);
    bool IsOpen() const { return open_; }

private:
    std::function<void(bool)> onAnswer_;
    bool open_ = false;
};
