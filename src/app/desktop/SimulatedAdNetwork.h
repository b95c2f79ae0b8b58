#pragma once
// The desktop stand-in for one advert network's SDK. It behaves as its network's personality
// says (how often a load fills, how long it takes, how a view ends) and, as a phone SDK
// does, reports from its own thread: every report is run on the advert host's worker thread,
// never on the game's. What it shows is the host's placeholder page naming the network and
// the moment of the game that asked.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/sdk/AdNetwork.h"

class DesktopAdverts;

// How one simulated network behaves. Read from content/desktop_ads.json; a scripted run
// (--ads) replaces every network's with one that answers at once.
struct AdPersonality {
    enum class View { Complete, Close, Fail };
    float fillRate = 1;        // share of loads that fill, 0 to 1
    float loadSeconds = 1;     // real seconds from request to answer
    float advertSeconds = 5;   // length of the placeholder advert
    View view = View::Complete;
    // The placeholder closes itself this many seconds in (the view then ends early); negative:
    // it waits for the player.
    float autoCloseSeconds = -1;
};

class SimulatedAdNetwork : public engine::AdNetwork {
public:
    SimulatedAdNetwork(std::string name, AdPersonality personality, DesktopAdverts* host, uint32_t seed);

    const std::string& name() const { return name_; }
    const AdPersonality& personality() const { return personality_; }

    void Initialize() override {}
    void RequestInterstitial() override { Load(false); }
    void RequestRewardedVideo() override { Load(true); }
    bool IsInterstitialLoaded() const override { return interstitialReady_; }
    bool IsRewardedVideoAvailable() const override { return rewardedReady_; }
    void ShowInterstitial(const std::string& placement) override;
    void ShowRewardedVideo(const std::string& placement) override;
    void ShowBanner(Banner kind) override;
    void HideBanner(Banner kind) override;

private:
    void Load(bool rewarded);
    bool Fills();

    std::string name_;
    AdPersonality personality_;
    DesktopAdverts* host_;
    uint32_t rng_;
    // Written on the worker thread, read on the game's.
    std::atomic<bool> interstitialReady_{false}, rewardedReady_{false};
    // Game thread only: a load is under way.
    bool interstitialLoading_ = false, rewardedLoading_ = false;
};
