#include "run/PageHighScore.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/ui/CountingLabel.h"
#include "run/BackKeyStack.h"
#include "run/PageBase.h"
#include "run/RunLabels.h"
#include "run/RunnerFactory.h"
#include "state/Modules.h"

void PageHighScore::CallStart() {
    gameObject()->SetActive(true);
    int score = engine::Mathf::RoundToInt(Modules::scorePlayer);
    if (textHighScore) {
        if (auto* count = textHighScore->GetComponent<engine::CountingLabel>()) {
            count->SetValue(0);
            count->CountTo(score, 1.2f);
        } else {
            RunLabels::Set(textHighScore, std::to_string(score));
        }
    }
    if (myHero) world().Destroy(myHero);
    myHero = nullptr;
    if (pointShowHero) {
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

void PageHighScore::OnDisable() { BackKeyStack::Remove("PageHighScore"); }

void PageHighScore::TapToContinue() {
    if (!gameObject()->activeInHierarchy()) return;
    BackKeyStack::Remove("PageHighScore");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MovePageOver();
}

void PageHighScore::MovePageOver() {
    if (myHero) world().Destroy(myHero);
    myHero = nullptr;
    auto open = [](engine::GameObject* container) {
        if (!container) return;
        container->SetActive(true);
        if (auto* page = container->GetComponentInChildren<PageBase>(true)) page->CallStart();
    };
    if (Modules::totalMysteryBox >= 1) {
        Modules::mNextPageOpenMysteryBox = NextPageOpenMysteryBox::ShowAchievement;
        RunLabels::Show(Modules::containHighScore, false);
        open(Modules::containOpenBox);
    } else {
        RunLabels::Show(Modules::containHighScore, false);
        open(Modules::containAchievement);
    }
}
