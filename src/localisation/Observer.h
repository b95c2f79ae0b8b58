#pragma once
// Base of the components that show a text (or picture) for a key of the language table. While
// active an observer is registered with LanguageHandler, which hands it the current language's
// text whenever the language changes or a scene has loaded.
#include <string>

#include "platform/core/Component.h"

class Observer : public engine::Component {
public:
    std::string key;

    // Receives the current language's text for `key` ("" when the language lacks it).
    virtual void OnLanguageChanged(const std::string& value) = 0;

    // Registers and, unless a scene is loading, shows the current text at once.
    void OnEnable() override;
    void OnDisable() override;
};
