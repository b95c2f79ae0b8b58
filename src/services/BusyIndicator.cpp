/*
 * Covers the screen while the game waits. Build creates the overlay once, inactive and with empty
 * texts; Show and Hide then switch its root on and off. The root's active flag is the only record
 * of being shown, and the ring's turning starts with the first Show and ends with Hide.
 */
#include "services/BusyIndicator.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiFactory.h"

using engine::vec2;
using engine::vec4;

BusyIndicator* BusyIndicator::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::Ui::CreateStretched("Loading", parent->transform());
    root->AddComponent<engine::Image>(engine::Sprites::White(), vec4(0.02f, 0.04f, 0.1f, 0.55f));
    engine::Image* panel = engine::Ui::CreatePanel("Panel", root->transform(), vec2(0.0f), vec2(280, 200));
    // The panel and ring leave taps alone; the full-screen backdrop behind them is what takes
    // them.
    panel->raycastTarget = false;
    engine::Image* ring = engine::Ui::CreateImage("Ring", panel->gameObject()->transform(), vec2(0, 36), vec2(72),
                                                  engine::Sprites::Ring(0.14f), engine::Ui::DefaultTheme().accent);
    ring->type = engine::Image::Type::Filled;
    ring->fillMethod = engine::FillMethod::Radial360;
    // A quarter of the ring is left out, because a complete ring would look still while it turns.
    ring->fillAmount = 0.75f;
    ring->raycastTarget = false;
    engine::Text* title = engine::Ui::CreateText("Title", panel->gameObject()->transform(), vec2(0, -34), vec2(250, 36), "", 26);
    title->SetBold(true);
    engine::Text* message = engine::Ui::CreateText("Message", panel->gameObject()->transform(), vec2(0, -70), vec2(250, 30), "", 20);
    message->color = vec4(1, 1, 1, 0.8f);
    auto* busy = root->AddComponent<BusyIndicator>();
    busy->ring = ring->gameObject();
    busy->titleLabel = title;
    busy->messageLabel = message;
    root->SetActive(false);
    return busy;
}

void BusyIndicator::Show(const std::string& title, const std::string& message) {
    if (titleLabel) titleLabel->SetText(title);
    if (messageLabel) messageLabel->SetText(message);
    // Read before the root is activated, as afterwards it would be true every time and the ring
    // would never start. A Show while already shown only changes the texts, so the ring keeps
    // turning without a jump.
    bool wasShown = IsShown();
    gameObject()->SetActive(true);
    if (!wasShown && ring) {
        // The last Hide may have stopped the ring at any angle, so each new showing starts from
        // zero. The turn uses unscaled time and so goes on while the game's time scale is 0.
        ring->transform()->SetLocalEulerAngles(engine::vec3(0.0f));
        // Clockwise: one turn a second, for as long as it is shown.
        engine::Tweens::RotateZ(ring, -360, 1.0f).SetEase(engine::Ease::Linear).Loop(-1, false).Unscaled();
    }
}

void BusyIndicator::Hide() {
    // The turn loops without end, so it has to be cancelled here; otherwise the next Show would
    // start a second one on the same ring.
    if (ring) engine::Tweens::Cancel(ring);
    gameObject()->SetActive(false);
}

bool BusyIndicator::IsShown() const { return gameObject()->activeSelf(); }
