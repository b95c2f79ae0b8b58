/*
 * Builds and runs a simple card page with a title, a body and up to two buttons. Layout creates
 * the objects once and leaves them hidden; CallStart fills in the texts, shows the page and
 * registers the back key. Primary and Secondary hide the page and then run the matching callback,
 * so the fields must be set before CallStart.
 */
#include "run/PlainPage.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "run/BackKeyStack.h"
#include "run/RunLabels.h"
#include "run/RunUi.h"

using engine::vec2;
using engine::vec4;

engine::GameObject* PlainPage::MakeRoot(engine::World& w, engine::GameObject* parent, const std::string& name) {
    return RunUi::Fill(w, name, parent);
}

void PlainPage::Layout(engine::World& w, vec4 accent) {
    engine::GameObject* root = gameObject();
    // The backdrop takes every tap that misses the buttons and counts it as the first button.
    engine::GameObject* back = RunUi::Backdrop(w, root, vec4(0.03f, 0.05f, 0.12f, 0.72f));
    back->AddComponent<engine::Button>()->onClick.AddListener([this] { Primary(); });
    engine::GameObject* card = RunUi::Panel(w, "Card", root, vec2(0.5f), vec2(0, 20), vec2(400, 420), vec4(0.98f, 0.97f, 0.94f, 1.0f), 28);
    RunUi::Panel(w, "Header", card, vec2(0.5f, 1.0f), vec2(0, -42), vec2(400, 84), accent, 28);
    titleLabel = RunUi::Label(w, "Title", card, "", 34, vec2(0.5f, 1.0f), vec2(0, -42), vec2(380, 70));
    bodyLabel = RunUi::Label(w, "Body", card, "", 26, vec2(0.5f), vec2(0, 30), vec2(360, 200), vec4(0.15f, 0.18f, 0.28f, 1.0f));
    // Positions are measured from the card's bottom edge: this button spans 35 to 105 and the
    // second 119 to 181, which leaves a gap of 14.
    primaryButton = RunUi::Button(w, "Primary", card, "", vec2(0.5f, 0.0f), vec2(0, 70), vec2(300, 70), accent, [this] { Primary(); });
    secondaryButton = RunUi::Button(w, "Secondary", card, "", vec2(0.5f, 0.0f), vec2(0, 150), vec2(300, 62), vec4(0.45f, 0.5f, 0.6f, 1.0f),
                                    [this] { Secondary(); });
    root->SetActive(false);
}

void PlainPage::CallStart() {
    RunLabels::Set(titleLabel, RunLabels::Localised(title));
    // The body is a function called at each opening, so it can show current values; without one
    // the text is empty.
    RunLabels::Set(bodyLabel, body ? body() : std::string());
    RunLabels::Set(primaryButton, RunLabels::Localised(primaryCaption));
    RunLabels::Set(secondaryButton, RunLabels::Localised(secondaryCaption));
    if (secondaryButton) secondaryButton->SetActive(!secondaryCaption.empty());
    gameObject()->SetActive(true);
    BackKeyStack::Push(gameObject()->name(), [this] { Primary(); });
}

// Removes the entry by the name CallStart pushed it under, so the object must not be renamed while
// the page is open.
void PlainPage::OnDisable() { BackKeyStack::Remove(gameObject()->name()); }

void PlainPage::Primary() {
    if (!gameObject()->activeInHierarchy()) return;
    // Hidden before the callback runs, so the callback may open a page, even this one, without it
    // being closed again afterwards.
    gameObject()->SetActive(false);
    if (onPrimary) onPrimary();
}

void PlainPage::Secondary() {
    if (!gameObject()->activeInHierarchy()) return;
    gameObject()->SetActive(false);
    if (onSecondary) onSecondary();
}
