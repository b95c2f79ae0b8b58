/*
 * Puts the language's text into the object's label, setting it only when it differs.
 */
#include "localisation/UITextObserver.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void UITextObserver::OnLanguageChanged(const std::string& value) {
    textHolder = gameObject()->GetComponent<engine::Text>();
    if (textHolder && textHolder->text() != value) textHolder->SetText(value);
}
