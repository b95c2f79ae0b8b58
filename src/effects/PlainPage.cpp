/*
 * Builds a card page hidden, fills its texts again at each CallStart, and closes it through
 * Primary or Secondary. The backdrop, the first button and the back key lead to Primary, so that
 * one action is enough to leave the page. CallStart and OnDisable share the object's name as the
 * key of the back-key entry.
 */
#include "effects/PlainPage.h"

#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/BackKeyStack.h"

using engine::vec2;
using engine::vec4;

void PlainPage::Layout(vec4 accent) {
    engine::GameObject* root = gameObject();
    // The backdrop takes every tap that misses the buttons and counts it as the first button.
    engine::GameObject* back = GameUi::Backdrop(root, GameUi::kPageDim);
    back->AddComponent<engine::Button>()->onClick.AddListener([this] { Primary(); });
    engine::GameObject* card = GameUi::Panel("Card", root, vec2(0.5f), vec2(0, 20), vec2(400, 420), GameUi::kCard, 28);
    GameUi::Panel("Header", card, vec2(0.5f, 1.0f), vec2(0, -42), vec2(400, 84), accent, 28);
    titleLabel = GameUi::Label("Title", card, "", 34, vec2(0.5f, 1.0f), vec2(0, -42), vec2(380, 70));
    bodyLabel = GameUi::Label("Body", card, "", 26, vec2(0.5f), vec2(0, 30), vec2(360, 200), GameUi::kCardText);
    primaryButton = GameUi::Button("Primary", card, "", vec2(0.5f, 0.0f), vec2(0, 70), vec2(300, 70), accent, [this] { Primary(); });
    secondaryButton = GameUi::SecondaryButton("Secondary", card, "", vec2(0.5f, 0.0f), vec2(0, 150), vec2(300, 62), accent,
                                             [this] { Secondary(); });
    // Hidden until CallStart, which reads the fields the caller sets after Make.
    root->SetActive(false);
}

void PlainPage::CallStart() {
    GameUi::Set(titleLabel, GameUi::Localised(title));
    GameUi::Set(bodyLabel, body ? body() : std::string());
    GameUi::Set(primaryButton, GameUi::Localised(primaryCaption));
    GameUi::Set(secondaryButton, GameUi::Localised(secondaryCaption));
    // An empty caption leaves one button; a later opening with a caption brings the second back.
    if (secondaryButton) secondaryButton->SetActive(!secondaryCaption.empty());
    gameObject()->SetActive(true);
    BackKeyStack::Push(gameObject()->name(), [this] { Primary(); });
}

void PlainPage::OnDisable() { BackKeyStack::Remove(gameObject()->name()); }

void PlainPage::Primary() {
    // A second tap that arrives once the page is hidden must not run the action again.
    if (!gameObject()->activeInHierarchy()) return;
    // Hide before running the action, which may open this same page again.
    gameObject()->SetActive(false);
    if (onPrimary) onPrimary();
}

void PlainPage::Secondary() {
    if (!gameObject()->activeInHierarchy()) return;
    gameObject()->SetActive(false);
    if (onSecondary) onSecondary();
}
