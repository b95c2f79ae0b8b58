/*
 * Builds one yes/no dialog that is reused for each question. Build lays out the widgets and leaves
 * the root inactive, Open fills in the texts, stores the callback and activates the root, and a
 * press on either button leads to Answer, which hides the root and then runs the callback. open_
 * and onAnswer_ carry the state from Open to Answer.
 */
#include "services/AlertDialogPopup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PopupAnimator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using engine::vec2;
using engine::vec4;

AlertDialogPopup* AlertDialogPopup::Build(engine::GameObject* parent) {
    const engine::Ui::Theme& th = engine::Ui::DefaultTheme();
    engine::GameObject* root = engine::Ui::CreateStretched("AlertDialog", parent->transform());
    // The backdrop takes every tap, so nothing under the dialog reacts while it is open.
    root->AddComponent<engine::Image>(engine::Sprites::White(), th.backdrop);
    engine::Image* panel = engine::Ui::CreatePanel("Panel", root->transform(), vec2(0, 20), vec2(400, 260), th.panelLight);
    auto* anim = panel->gameObject()->AddComponent<engine::PopupAnimator>("TriOpen");
    for (auto& [trigger, clip] : engine::PopupAnimator::PopupClips()) anim->SetClip(trigger, clip);
    engine::Transform* p = panel->gameObject()->transform();

    engine::Text* title = engine::Ui::CreateText("Title", p, vec2(0, 92), vec2(360, 40), "", 28, th.darkText);
    title->SetBold(true);
    engine::Text* message = engine::Ui::CreateText("Message", p, vec2(0, 20), vec2(360, 90), "", 24, th.darkText);
    message->SetBestFit(true, 14);

    engine::Button* yes = engine::Ui::CreateButton("ButtonYes", p, vec2(-92, -80), vec2(160, 64), "", 26);
    engine::Button* no = engine::Ui::CreateButton("ButtonNo", p, vec2(92, -80), vec2(160, 64), "", 26);
    if (auto* img = no->gameObject()->GetComponent<engine::Image>())
        img->SetSprite(engine::Sprites::RoundedGradient(th.buttonRadius, vec4(0.98f, 0.45f, 0.4f, 1), vec4(0.8f, 0.22f, 0.2f, 1)));

    auto* dialog = root->AddComponent<AlertDialogPopup>();
    dialog->titleLabel = title;
    dialog->messageLabel = message;
    dialog->yesButton = yes;
    dialog->noButton = no;
    // The caption is looked up as the button's child named "Text" and used without a null check,
    // so the button factory must keep creating a child of that name.
    dialog->yesLabel = yes->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
    dialog->noLabel = no->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
    yes->onClick.AddListener([dialog] { dialog->Answer(true); });
    no->onClick.AddListener([dialog] { dialog->Answer(false); });
    root->SetActive(false);
    return dialog;
}

void AlertDialogPopup::Open(const std::string& title, const std::string& message, const std::string& yesText, const std::string& noText,
                            std::function<void(bool yes)> onAnswer) {
    if (titleLabel) titleLabel->SetText(title);
    if (messageLabel) messageLabel->SetText(message);
    if (yesLabel) yesLabel->SetText(yesText);
    if (noLabel) noLabel->SetText(noText);
    onAnswer_ = std::move(onAnswer);
    open_ = true;
    gameObject()->SetActive(true);
}

void AlertDialogPopup::Answer(bool yes) {
    // The first answer clears open_, so a second press, or a press on the other button before the
    // dialog has gone, reports nothing.
    if (!open_) return;
    open_ = false;
    // Moved into a local and cleared before it runs, because the callback may call Open with a
    // follow-up question. By then this dialog is fully closed, so the new callback and open state
    // are not wiped afterwards.
    auto answer = std::move(onAnswer_);
    onAnswer_ = nullptr;
    gameObject()->SetActive(false);
    if (answer) answer(yes);
}
