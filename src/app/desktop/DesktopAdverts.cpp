/*
 * Builds a canvas with three banner strips and one full-screen advert page, and runs a worker
 * thread that carries the report callbacks. Update drives it: it advances the clock, counts the
 * open advert down and passes due jobs from After to RunOnWorker, which holds the game thread
 * until the worker has run them. ShowPlaceholder stops the time scale and keeps the close
 * callback; End restores the scale and sends the result through that same worker. The queue and
 * its flags are shared under lock_, while the advert state and job list have no lock of their own.
 */
#include "app/desktop/DesktopAdverts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"

using engine::vec2;
using engine::vec4;

// The host is found again by its object name, so the name in Find and in CreateCanvas must stay
// the same. An object of that name without this component does not count, and a new canvas is
// made.
DesktopAdverts* DesktopAdverts::Of(engine::World& world) {
    if (engine::GameObject* existing = world.Find("DesktopAdverts"))
        if (auto* host = existing->GetComponent<DesktopAdverts>()) return host;
    engine::GameObject* canvas = engine::Ui::CreateCanvas(world, "DesktopAdverts", kSortOrder);
    canvas->DontDestroyOnLoad();
    auto* host = canvas->AddComponent<DesktopAdverts>();
    host->Build();
    return host;
}

void DesktopAdverts::Build() {
    engine::Transform* root = gameObject()->transform();
    // Banners first, so the placeholder covers them.
    const vec4 strip(0.95f, 0.85f, 0.3f, 0.95f);
    struct BannerLook {
        const char* name;
        vec2 position, size;
        const char* text;
    };
    // SetBanner and IsBannerShown index banners by the enum's value, so the order of these rows
    // must follow that enum.
    const BannerLook looks[3] = {{"MediumRectangleBanner", vec2(0, 300), vec2(300, 250), "Advert\nmedium rectangle"},
                                 {"MiniBanner", vec2(0, -455), vec2(320, 50), "Advert - banner"},
                                 {"AdaptiveBanner", vec2(0, -450), vec2(540, 60), "Advert - adaptive banner"}};
    for (int i = 0; i < 3; ++i) {
        engine::Image* b = engine::Ui::CreateImage(looks[i].name, root, looks[i].position, looks[i].size, engine::Sprites::White(), strip);
        // Taps go through a strip to whatever lies beneath it.
        b->raycastTarget = false;
        engine::Ui::CreateText("Text", b->gameObject()->transform(), vec2(0.0f), looks[i].size, looks[i].text, 20,
                               engine::Ui::DefaultTheme().darkText);
        b->gameObject()->SetActive(false);
        banners[i] = b->gameObject();
    }

    page = engine::Ui::CreateStretched("AdvertPlaceholder", root);
    // Opaque, and it takes every tap: nothing of the game shows or reacts beneath an advert.
    page->AddComponent<engine::Image>(engine::Sprites::White(), vec4(0.08f, 0.08f, 0.12f, 1));
    engine::Transform* p = page->transform();
    engine::Ui::CreateText("Kind", p, vec2(0, 230), vec2(480, 40), "ADVERT", 26, vec4(1, 1, 1, 0.6f));
    titleLabel = engine::Ui::CreateText("Network", p, vec2(0, 150), vec2(480, 70), "", 48, engine::Ui::DefaultTheme().accent);
    titleLabel->SetBold(true);
    placementLabel = engine::Ui::CreateText("Placement", p, vec2(0, 70), vec2(480, 50), "", 28);
    countdownLabel = engine::Ui::CreateText("Countdown", p, vec2(0, -40), vec2(480, 90), "", 64);
    closeButton = engine::Ui::CreateButton("ButtonClose", p, vec2(180, 340), vec2(130, 60), "Close", 24);
    closeButton->onClick.AddListener([this] { Close(); });
    page->SetActive(false);

    stop_ = false;
    worker_ = std::thread([this] {
        std::unique_lock hold(lock_);
        for (;;) {
            wake_.wait(hold, [this] { return stop_ || !queue_.empty(); });
            // A stop is obeyed only once the queue is empty, so work queued before it still runs
            // before the join returns.
            if (queue_.empty() && stop_) return;
            std::vector<std::function<void()>> work;
            // Taking the whole batch lets the lock go while callbacks run.
            work.swap(queue_);
            hold.unlock();
            for (auto& fn : work)
                if (fn) fn();
            hold.lock();
            // The queue is already empty from the swap on, so busy_ is what tells the waiting
            // thread that the callbacks have finished too.
            busy_ = false;
            done_.notify_all();
        }
    });
    // Kept apart because a joined thread no longer reports its id.
    workerId_ = worker_.get_id();
}

DesktopAdverts::~DesktopAdverts() { StopWorker(); }

void DesktopAdverts::OnDestroy() { StopWorker(); }

void DesktopAdverts::StopWorker() {
    // OnDestroy and the destructor both come here; the second call finds nothing to join. A thread
    // still joinable when destroyed would end the program.
    if (!worker_.joinable()) return;
    {
        std::lock_guard hold(lock_);
        // Set under the lock, so the worker cannot check the flag, miss the change and then sleep
        // through the notify.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// Returns when the work has run. It must not be called from the worker itself, which would then
// wait for its own batch to end. With no worker running, the work runs on the caller's thread.
void DesktopAdverts::RunOnWorker(std::vector<std::function<void()>> work) {
    if (work.empty()) return;
    if (!worker_.joinable()) {
        for (auto& fn : work)
            if (fn) fn();
        return;
    }
    std::unique_lock hold(lock_);
    for (auto& fn : work) queue_.push_back(std::move(fn));
    busy_ = true;
    wake_.notify_all();
    done_.wait(hold, [this] { return !busy_ && queue_.empty(); });
}

// A delay of zero or less falls due at the next Update, not inside this call. At clock 10, a delay
// of 1.5 is due at 11.5.
void DesktopAdverts::After(float seconds, std::function<void()> onGame, std::function<void()> onWorker) {
    jobs_.push_back({now_ + std::max(0.0f, seconds), std::move(onGame), std::move(onWorker)});
}

void DesktopAdverts::Update() {
    // Unscaled time, because an open advert sets the time scale to 0 and would otherwise never
    // count down.
    now_ += world().time().unscaledDeltaTime;
    if (showing_) {
        elapsed_ += world().time().unscaledDeltaTime;
        remaining_ -= world().time().unscaledDeltaTime;
        // With a 5 second advert and auto close at 2, the frame that reaches 2 still has 3 left
        // and ends it early. If one long frame passes both limits, nothing remains and the view
        // counts as watched.
        if (autoClose_ >= 0 && elapsed_ >= autoClose_ && remaining_ > 0)
            End(false);
        else if (remaining_ <= 0)
            End(true);
        else if (countdownLabel)
            countdownLabel->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
    }
    // Due jobs are moved out before they run, since a callback may call After and grow jobs_
    // during the loop. Such a new job waits for a later frame.
    std::vector<Job> due;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (it->due <= now_ + 1e-9) {
            due.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    std::vector<std::function<void()>> work;
    // The game-side halves run first, in the order they were added rather than by due time; then
    // the worker halves go over as one batch.
    for (auto& j : due) {
        if (j.onGame) j.onGame();
        work.push_back(std::move(j.onWorker));
    }
    RunOnWorker(std::move(work));
}

void DesktopAdverts::ShowPlaceholder(const std::string& network, const std::string& placement, bool rewarded,
                                     const AdPersonality& personality, std::function<void(bool watched)> onClosed) {
    if (showing_) {
        LOGW("Ads") << "an advert is already on screen; " << network << " closes at once";
        // The refused caller still gets its answer, on the worker as usual, and the open advert is
        // left untouched.
        RunOnWorker({[cb = std::move(onClosed)] {
            if (cb) cb(false);
        }});
        return;
    }
    LOGI("Ads") << network << " shows " << (rewarded ? "a rewarded advert" : "an interstitial") << " for " << placement;
    showing_ = true;
    rewarded_ = rewarded;
    remaining_ = std::max(0.0f, personality.advertSeconds);
    elapsed_ = 0;
    autoClose_ = personality.autoCloseSeconds;
    onClosed_ = std::move(onClosed);
    // Must be read before the scale is zeroed. A game already paused saves 0 and so stays paused
    // afterwards.
    scaleBefore_ = world().time().timeScale;
    world().time().timeScale = 0;
    if (titleLabel) titleLabel->SetText(network);
    if (placementLabel) placementLabel->SetText((rewarded ? "Rewarded: " : "Interstitial: ") + placement);
    if (countdownLabel) countdownLabel->SetText(std::to_string(static_cast<int>(std::ceil(remaining_))));
    if (page) page->SetActive(true);
}

void DesktopAdverts::Close() {
    if (showing_) End(false);
}

// The scale is restored only if it is still 0, so a value set by other code meanwhile is kept.
// Closing at 2 of 5 seconds reports false for a rewarded advert but true for an interstitial.
void DesktopAdverts::End(bool watched) {
    showing_ = false;
    if (page) page->SetActive(false);
    // The game goes on as it was: a run resumes, a paused one stays paused.
    if (world().time().timeScale == 0) world().time().timeScale = scaleBefore_;
    // The callback is taken out and the member cleared before it runs, so it is called once and
    // IsShowing is already false inside it.
    auto cb = std::move(onClosed_);
    onClosed_ = nullptr;
    // An interstitial closed is simply closed; only a rewarded one can be cut short.
    bool counted = watched || !rewarded_;
    RunOnWorker({[cb = std::move(cb), counted] {
        if (cb) cb(counted);
    }});
}

void DesktopAdverts::SetBanner(engine::AdNetwork::Banner kind, bool shown) {
    int i = static_cast<int>(kind);
    if (i >= 0 && i < 3 && banners[i]) banners[i]->SetActive(shown);
}

bool DesktopAdverts::IsBannerShown(engine::AdNetwork::Banner kind) const {
    int i = static_cast<int>(kind);
    return i >= 0 && i < 3 && banners[i] && banners[i]->activeSelf();
}
