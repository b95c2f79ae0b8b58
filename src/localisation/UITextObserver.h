#pragma once
// Keeps a UI text in the current language: put it on the object with the text and give it the
// text's English key. The text is looked up again on every refresh, so the label may be made
// after the observer.
#include "localisation/Observer.h"

namespace engine {
class Text;
}

class UITextObserver : public Observer {
public:
    engine::Text* textHolder = nullptr;

    // Shows `value` as it comes, an empty text included; nothing when the object has no text.
    void OnLanguageChanged(const std::string& value) override;
};
