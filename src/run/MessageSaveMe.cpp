/*
 * Runs the revive offer from hidden card to outcome. Build lays the card out once and ties its
 * buttons to the page, StartShowMessage resets the state and starts the countdown, and FixedUpdate
 * drains it. The two revive buttons act only while mesShow is set and
 * Modules::mRewardedSaveMeClick is clear, so a pending advert blocks them and holds the count. The
 * page is left through CloseRevived after a revive, through CloseSaveMe into the game over, or by
 * handing over to the not-enough-keys popup.
 */
#include "run/MessageSaveMe.h"

#include <algorithm>

#include "effects/GameUi.h"
#include "platform/core/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "run/PopupNotEnoughKeys.h"
#include "services/BackKeyStack.h"
#include "services/PluginManager.h"
#include "state/GameDataHandler.h"
#include "state/Modules.h"

using engine::vec2;
using engine::vec4;

namespace {
constexpr const char* kEntry = "mesSaveMeBox";
const vec4 kBarBack{0.85f, 0.85f, 0.88f, 1.0f};

engine::AudioSystem* Audio(engine::World& w) { return w.services().audio; }
} // namespace

engine::GameObject* MessageSaveMe::Build(engine::World& w, engine::GameObject* parent) {
    (void)w;
    engine::GameObject* root = GameUi::Fill(kEntry, parent);
    // The button handlers below capture this pointer, so the component has to stay on the root for
    // as long as the card can be tapped.
    auto* page = root->AddComponent<MessageSaveMe>();
    // A tap that misses the card declines, as the back key does.
    engine::GameObject* back = GameUi::Backdrop(root, GameUi::kPageDim);
    back->AddComponent<engine::Button>()->onClick.AddListener([page] { page->PanelOutsideClick(); });
    engine::GameObject* card = GameUi::Panel("Card", root, vec2(0.5f), vec2(0, 20), vec2(400, 460), GameUi::kCard, 28);
    GameUi::Panel("Header", card, vec2(0.5f, 1.0f), vec2(0, -42), vec2(400, 84), GameUi::kOrange, 28);
    GameUi::FollowLanguage(GameUi::Label("Title", card, "Save me!", 36, vec2(0.5f, 1.0f), vec2(0, -42), vec2(380, 70)), "Save me!");
    // The countdown: a bar that empties and the whole seconds left beside it.
    GameUi::Panel("CooldownBack", card, vec2(0.5f, 1.0f), vec2(-30, -125), vec2(290, 26), kBarBack, 13);
    // Same anchor, offset and size as CooldownBack and created after it, so the grey shows where
    // the orange has drained.
    page->iconCooldown = GameUi::Rect("iconCooldown", card, vec2(0.5f, 1.0f), vec2(-30, -125), vec2(290, 26));
    auto* bar = page->iconCooldown->AddComponent<engine::Image>(nullptr, GameUi::kOrange);
    // ShowCount drives the bar through fillAmount, which takes effect on a Filled image.
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::FillMethod::Horizontal;
    page->textCount = GameUi::Label("textCount", card, "3", 40, vec2(0.5f, 1.0f), vec2(155, -125), vec2(70, 56), GameUi::kCardText);
    page->butSaveMe = GameUi::Button("butSaveMe", card, "", vec2(0.5f, 0.0f), vec2(0, 255), vec2(300, 76), GameUi::kBlue,
                                     [page] { page->ButtonSaveMeClick(); });
    GameUi::Icon("Diamond", page->butSaveMe, "diamond", vec2(0.0f, 0.5f), vec2(46, 0), vec2(40, 40));
    // The price has no label of its own: the button is created with an empty caption and
    // StartShowMessage writes the number to it.
    page->textKey = page->butSaveMe;
    page->butWatchVideo = GameUi::Button("butWatchVideo", card, "", vec2(0.5f, 0.0f), vec2(0, 165), vec2(300, 76), GameUi::kGreen,
                                         [page] { page->ButtonSaveMeFreeVideoClick(); });
    GameUi::FollowLanguage(page->butWatchVideo, "Watch video");
    page->butNoThanks = GameUi::SecondaryButton("butNoThanks", card, "", vec2(0.5f, 0.0f), vec2(0, 70), vec2(300, 62), GameUi::kOrange,
                                                [page] { page->PanelOutsideClick(); });
    GameUi::FollowLanguage(page->butNoThanks, "No thanks");
    root->SetActive(false);
    return root;
}

// Build only returns the root; this lookup works once Modules::mesSaveMeBox has been set to it.
MessageSaveMe* MessageSaveMe::Current() {
    return Modules::mesSaveMeBox ? Modules::mesSaveMeBox->GetComponent<MessageSaveMe>() : nullptr;
}

// Every opening starts from a full count and a freshly read price: 1 key for the first revive of a
// run, then 2, then 4.
void MessageSaveMe::StartShowMessage() {
    engine::World& w = world();
    gameObject()->SetActive(true);
    // A flag left set from an earlier advert would freeze the count in FixedUpdate and block every
    // button, so both advert flags are cleared before the countdown starts.
    Modules::mRewardedSaveMeClick = false;
    advertPending_ = false;
    GameUi::Set(textKey, std::to_string(Modules::RevivePrice()));
    countdown_.Start(static_cast<float>(timeCooldown), w.time().fixedDeltaTime);
    mesShow = true;
    ShowCount();
    PluginManager* hub = PluginManager::Instance;
    // Without a way to an advert network the free revive is not offered; the keys still are.
    GameUi::Show(butWatchVideo, hub && hub->IsAdvertReachable());
    if (engine::AudioSystem* audio = Audio(w)) audio->StopMusic();
    if (hub) {
        GameData* data = GameDataHandler::Current();
        hub->SetReachedPage("preLF_page_" + std::to_string(data ? data->mPlayCount : 0));
    }
    // Pushed under the same key that OnDisable removes.
    BackKeyStack::Push(kEntry, [this] { PanelOutsideClick(); });
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    // An advert answered with no reward (closed early, none to show): the count runs on.
    if (advertPending_ && !Modules::mRewardedSaveMeClick) advertPending_ = false;
    // No tick while the advert is pending, so the count later resumes from the same step.
    if (Modules::mRewardedSaveMeClick) return;
    // The second test also closes an offer whose countdown is no longer running while mesShow is
    // still set; otherwise it would stay open for good.
    if (countdown_.Tick() || !countdown_.IsRunning()) {
        mesShow = false;
        ShowCount();
        CloseSaveMe();
        return;
    }
    ShowCount();
}

void MessageSaveMe::ShowCount() {
    if (iconCooldown)
        if (auto* bar = iconCooldown->GetComponent<engine::Image>()) bar->fillAmount = countdown_.FractionLeft();
    float step = world().time().fixedDeltaTime;
    // Rounds up, so a started second still counts: at 0.02 s a step, 101 steps left show 3 and 100
    // show 2. The small subtraction stops float error from lifting an exact 2.0 to 3.
    int secondsLeft = static_cast<int>(std::ceil(static_cast<float>(countdown_.RemainingSteps()) * (step > 0 ? step : 0.02f) - 1e-4f));
    GameUi::Set(textCount, std::to_string(std::max(secondsLeft, 0)));
}

void MessageSaveMe::ButtonSaveMeClick() {
    if (!gameObject()->activeInHierarchy() || !mesShow || Modules::mRewardedSaveMeClick) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // HandleReborn takes the keys and does the whole revive, so only the closing is left here. On
    // false nothing has been paid.
    if (Modules::HandleReborn()) {
        CloseRevived();
    } else {
        // The popup replaces the offer; its own buttons end or save the run.
        mesShow = false;
        // Stopped and hidden before the popup opens, so the count cannot end the run behind it.
        countdown_.Stop();
        gameObject()->SetActive(false);
        engine::PageBase::Open(Modules::mesNotEnoughKey);
    }
    if (PluginManager::Instance) PluginManager::Instance->SetReachedPage("preLF_page_saveme");
}

void MessageSaveMe::ButtonSaveMeFreeVideoClick() {
    if (!gameObject()->activeInHierarchy() || !mesShow || Modules::mRewardedSaveMeClick) return;
    PluginManager* hub = PluginManager::Instance;
    if (!hub) return;
    // Set before the request goes out, so an answer that arrives at once clears the flag instead
    // of being overwritten by it.
    Modules::mRewardedSaveMeClick = true;
    advertPending_ = true;
    hub->SetReachedPage("preLF_page_watch_video_resume");
    hub->ShowRewardedVideoAd(RewardType_Corvel::WatchToResume, [this](bool rewarded) {
        Modules::mRewardedSaveMeClick = false;
        if (rewarded) SaveMeFreeVideoSuccess();
    });
}

void MessageSaveMe::SaveMeFreeVideoSuccess() {
    // A late reward after the offer closed by other means grants nothing here.
    if (!gameObject()->activeInHierarchy() || !mesShow || Modules::statusGame != StatusGame::over) {
        LOGW("Revive") << "a revive advert finished after its offer closed; no revive";
        return;
    }
    Modules::mRewardedSaveMeClick = false;
    advertPending_ = false;
    // Goes straight to RebornSuccess and so skips the payment in HandleReborn. The revive is still
    // counted there, so the next key price doubles all the same.
    Modules::RebornSuccess();
    CloseRevived();
}

void MessageSaveMe::CloseRevived() {
    mesShow = false;
    countdown_.Stop();
    // StartShowMessage stopped the music, so the theme is started again as the run goes on.
    Modules::PlayAudioClipLoop(Modules::mAudioCurrentTheme, gameObject());
    gameObject()->SetActive(false);
}

// Shared by "No thanks", a tap on the backdrop and the back key. It does nothing while an advert
// is pending, so the run cannot end underneath it.
void MessageSaveMe::PanelOutsideClick() {
    if (!gameObject()->activeInHierarchy() || Modules::mRewardedSaveMeClick) return;
    mesShow = false;
    countdown_.Stop();
    CloseSaveMe();
    if (PluginManager::Instance) PluginManager::Instance->SetReachedPage("preLF_page_no_thanks");
}

void MessageSaveMe::CloseSaveMe() {
    mesShow = false;
    gameObject()->SetActive(false);
    Modules::HandleGameOver();
}

void MessageSaveMe::OnDisable() { BackKeyStack::Remove(kEntry); }
