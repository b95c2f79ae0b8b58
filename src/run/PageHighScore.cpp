/*
 * Builds the new-best-score page once, hidden, and refills it each time CallStart runs. The
 * full-screen backdrop button and the back key both lead to TapToContinue, which hands over to
 * MovePageOver to clear the character, hide the page and open the next one. The back-key entry is
 * pushed on start and removed on leaving, so it must not outlive the page's time on screen.
 */
#include "run/PageHighScore.h"

#include "effects/GameUi.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Rendering.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CountingLabel.h"
#include "platform/ui/PageBase.h"
#include "run/RunnerFactory.h"
#include "services/BackKeyStack.h"
#include "state/Modules.h"

using engine::vec2;
using engine::vec4;

engine::GameObject* PageHighScore::Build(engine::World& w, engine::GameObject* parent) {
    engine::GameObject* container = GameUi::Fill("containHighScore", parent);
    engine::GameObject* root = GameUi::Fill("MainCamera", container);
    auto* page = root->AddComponent<PageHighScore>();
    engine::GameObject* back = GameUi::Backdrop(root, vec4(0.05f, 0.08f, 0.2f, 0.3f));
    back->AddComponent<engine::Button>()->onClick.AddListener([page] { page->TapToContinue(); });
    engine::GameObject* title = GameUi::Label("Title", root, "New high score!", 48, vec2(0.5f, 0.5f), vec2(0, 180), vec2(470, 80), vec4(1.0f, 0.85f, 0.25f, 1));
    GameUi::FollowLanguage(title, "New high score!");
    page->textHighScore = GameUi::Label("textHighScore", root, "0", 72, vec2(0.5f, 0.5f), vec2(0, 80), vec2(460, 100));
    page->textHighScore->AddComponent<engine::CountingLabel>();
    GameUi::FollowLanguage(GameUi::Label("Tap", root, "Tap to continue", 28, vec2(0.5f, 0), vec2(0, 120), vec2(400, 50)), "Tap to continue");
    // The character cheers in front of the camera, facing it.
    if (engine::Camera* cam = engine::Camera::Main()) {
        // The mark hangs under the camera, not under the container, so hiding the page does not
        // hide a character standing on it. Without a main camera it stays null and CallStart shows
        // no character.
        page->pointShowHero = w.CreateObject("PointShowHero", cam->transform());
        page->pointShowHero->transform()->SetLocalPosition(engine::vec3(0, -2.6f, 7.5f));
    }
    container->SetActive(false);
    return container;
}

void PageHighScore::CallStart() {
    gameObject()->SetActive(true);
    int score = static_cast<int>(GameUi::ShownScore(Modules::scorePlayer));
    if (textHighScore) {
        if (auto* count = textHighScore->GetComponent<engine::CountingLabel>()) {
            count->SetValue(0);
            count->CountTo(score, 1.2f);
        } else {
            GameUi::Set(textHighScore, std::to_string(score));
        }
    }
    // A character left from an earlier opening goes first, so two never stand on the mark.
    if (myHero) world().Destroy(myHero);
    myHero = nullptr;
    if (pointShowHero) {
        // The stored code counts from one and the builder's index from zero: code 1 gives index 0.
        myHero = BuildMenuCharacter(world(), Modules::GetInt(Modules::codeHeroUse) - 1, 2);
        if (myHero) {
            myHero->transform()->SetParent(pointShowHero->transform(), false);
            myHero->transform()->SetLocalPosition(engine::vec3(0.0f));
            myHero->transform()->SetLocalEulerAngles(angleBeginHero);
        }
    }
    if (!Modules::audioHighScore.empty())
        Modules::PlayAudioClipFree(Modules::audioHighScore[engine::Random::Range(0, static_cast<int>(Modules::audioHighScore.size()))], false);
    Modules::ArrangeFooterBanner(mPanelFooter);
    BackKeyStack::Push("PageHighScore", [this] { TapToContinue(); });
}

// Covers a page hidden by something other than a tap, which would otherwise leave its back-key
// entry behind.
void PageHighScore::OnDisable() { BackKeyStack::Remove("PageHighScore"); }

void PageHighScore::TapToContinue() {
    // A second tap or back press after the page is hidden stops here, so the next page is not
    // opened twice.
    if (!gameObject()->activeInHierarchy()) return;
    BackKeyStack::Remove("PageHighScore");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MovePageOver();
}

void PageHighScore::MovePageOver() {
    if (myHero) world().Destroy(myHero);
    myHero = nullptr;
    if (Modules::totalMysteryBox >= 1) {
        // Stored before Open, because Open runs the box page's CallStart straight away.
        Modules::mNextPageOpenMysteryBox = NextPageOpenMysteryBox::ShowAchievement;
        GameUi::Show(Modules::containHighScore, false);
        engine::PageBase::Open(Modules::containOpenBox);
    } else {
        GameUi::Show(Modules::containHighScore, false);
        engine::PageBase::Open(Modules::containAchievement);
    }
}
