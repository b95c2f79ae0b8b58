/*
 * Builds the toast panel and plays queued messages through it one at a time. Show appends to the
 * queue and starts playback only when the toast is idle. When a message has sunk away, its tween
 * calls Finished, which starts the next one or marks the toast idle.
 */
#include "services/ToastPopupScript.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tween.h"
#include "platform/ui/UiFactory.h"

using engine::vec2;
using engine::vec4;

ToastPopupScript* ToastPopupScript::Build(engine::GameObject* parent) {
    engine::Image* panel = engine::Ui::CreateImage("ToastPopUp", parent->transform(), vec2(0, -85), vec2(400, 64),
                                                   engine::Sprites::RoundedRect(32), vec4(0.08f, 0.1f, 0.18f, 0.88f));
    // Neither the panel nor its text takes raycasts, so a toast does not catch taps meant for what
    // lies under it.
    panel->raycastTarget = false;
    auto* rt = panel->rectTransform();
    rt->SetAnchors(vec2(0.5f, 0), vec2(0.5f, 0));
    rt->SetAnchoredPosition(vec2(0, -85));
    auto* group = panel->gameObject()->AddComponent<engine::CanvasGroup>();
    group->alpha = 0;
    group->blocksRaycasts = false;
    engine::Text* text = engine::Ui::CreateText("Text", panel->gameObject()->transform(), vec2(0.0f), vec2(0.0f), "", 24);
    text->rectTransform()->Stretch(vec4(20, 6, 20, 6));
    text->SetBestFit(true, 14);
    text->raycastTarget = false;
    auto* toast = panel->gameObject()->AddComponent<ToastPopupScript>();
    toast->label = text;
    return toast;
}

void ToastPopupScript::Show(const std::string& text) {
    if (text.empty()) return;
    // With messages waiting, only the last of them is compared: while A shows and B waits, another
    // A is accepted and plays after B.
    bool repeat = queue_.empty() ? (showing_ && shownText_ == text) : queue_.back() == text;
    if (repeat) return;
    queue_.push_back(text);
    if (!showing_) ShowNext(showDelay);
}

void ToastPopupScript::ShowNext(float delay) {
    if (queue_.empty()) {
        showing_ = false;
        shownText_.clear();
        return;
    }
    showing_ = true;
    shownText_ = queue_.front();
    queue_.pop_front();
    if (label) label->SetText(shownText_);

    engine::GameObject* panel = gameObject();
    // Tweens left from the previous message would fight the reset below, so they go before
    // position and alpha are set back.
    engine::Tweens::Cancel(panel);
    if (auto* rt = panel->GetComponent<engine::RectTransform>()) rt->SetAnchoredPosition(vec2(rt->anchoredPosition().x, hiddenY));
    if (auto* g = panel->GetComponent<engine::CanvasGroup>()) g->alpha = 0;
    vec2 up(0, shownY), down(0, hiddenY);
    if (auto* rt = panel->GetComponent<engine::RectTransform>()) {
        up.x = rt->anchoredPosition().x;
        down.x = up.x;
    }
    engine::Tweens::MoveAnchored(panel, up, moveTime).Delay(delay).SetEase(engine::Ease::OutBack).Unscaled();
    // The fade takes 0.3 s of the 0.5 s rise, so the text is fully visible before the panel
    // settles.
    engine::Tweens::Fade(panel, 1, moveTime * 0.6f).Delay(delay).Unscaled();
    // All four tweens are started now, so the way out is a delay from this moment too. A first
    // message leaves at 0.5 - 0.5 + 2.5 = 2.5 s, a queued one at 0.1 - 0.5 + 2.5 = 2.1 s; both are
    // 2 s after their rise begins.
    float out = delay - showDelay + hideAfter;
    engine::Tweens::MoveAnchored(panel, down, moveTime).Delay(out).SetEase(engine::Ease::InBack).Unscaled().OnComplete([this] { Finished(); });
    engine::Tweens::Fade(panel, 0, moveTime).Delay(out).SetEase(engine::Ease::InQuad).Unscaled();
}

void ToastPopupScript::Finished() { ShowNext(queuedDelay); }

void ToastPopupScript::OnDestroy() {
    queue_.clear();
    showing_ = false;
}
