/*
 * Plays one advert network as two separate load-then-show cycles, interstitial and rewarded. Load
 * draws its outcome at once but delivers it later through the host; showing uses up the ready
 * flag, so another advert needs another load. The host's callbacks hold this object, which must
 * outlive them.
 */
#include "app/desktop/SimulatedAdNetwork.h"

#include "app/desktop/DesktopAdverts.h"
#include "platform/core/Log.h"

// A zero state would stay zero under the shifts and XORs in Fills, so seed 0 becomes 1.
SimulatedAdNetwork::SimulatedAdNetwork(std::string name, AdPersonality personality, DesktopAdverts* host, uint32_t seed)
    : name_(std::move(name)), personality_(personality), host_(host), rng_(seed ? seed : 1) {}

bool SimulatedAdNetwork::Fills() {
    // Its own small generator, so the fill never moves the game's random draws.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The draw runs from 0 to 0.9999 and must be below the rate: 0 never fills, 1 always does, and
    // 0.25 fills on remainders 0 to 2499.
    return static_cast<float>(rng_ % 10000) / 10000.0f < personality_.fillRate;
}

void SimulatedAdNetwork::Load(bool rewarded) {
    bool& loading = rewarded ? rewardedLoading_ : interstitialLoading_;
    std::atomic<bool>& ready = rewarded ? rewardedReady_ : interstitialReady_;
    // A request during a load, or with an advert ready, is dropped without a report.
    if (loading || ready) return;
    loading = true;
    bool fills = Fills();
    // The loading flag clears before the report goes out, so a listener told of a failure can
    // request again at once. The captured references are to members, not locals.
    host_->After(personality_.loadSeconds, [this, rewarded, fills, &loading] { loading = false; },
                 [this, rewarded, fills, &ready] {
                     ready = fills;
                     if (rewarded)
                         fills ? ReportRewardedLoaded() : ReportRewardedFailed();
                     else
                         fills ? ReportInterstitialLoaded() : ReportInterstitialFailed();
                 });
}

void SimulatedAdNetwork::ShowInterstitial(const std::string& placement) {
    if (!interstitialReady_) return;
    interstitialReady_ = false;
    host_->ShowPlaceholder(name_, placement, false, personality_, [this](bool) { ReportInterstitialClosed(); });
}

void SimulatedAdNetwork::ShowRewardedVideo(const std::string& placement) {
    if (!rewardedReady_) return;
    rewardedReady_ = false;
    if (personality_.view == AdPersonality::View::Fail) {
        // Even with no delay, the failure is reported from a later Update and not inside this
        // call.
        host_->After(0, {}, [this] { ReportRewardedShowFailed(); });
        return;
    }
    host_->ShowPlaceholder(name_, placement, true, personality_, [this](bool watched) {
        // The reward is reported before the close.
        if (watched) ReportRewardEarned();
        ReportRewardedClosed();
    });
}

void SimulatedAdNetwork::ShowBanner(Banner kind) { host_->SetBanner(kind, true); }

void SimulatedAdNetwork::HideBanner(Banner kind) { host_->SetBanner(kind, false); }
