#pragma once
// One advertising network as the game uses it: an interstitial slot and a rewarded slot, each
// loaded, checked and shown. How a request went comes back through the reports the game sets
// before its first request; a network may report from its SDK's own thread, so the game
// moves each report to its main thread. NullAdNetwork stands in for a network this build
// does not have.
#include <functional>
#include <utility>

namespace engine {

class AdNetwork {
public:
    // What a network tells the game. Unset entries are skipped.
    struct Reports {
        std::function<void()> interstitialLoaded, interstitialFailed;
        std::function<void()> rewardedLoaded, rewardedFailed;
        std::function<void()> rewardedCompleted;    // watched to the end: the reward is due
        std::function<void()> rewardedClosedEarly;  // closed before the end: no reward
    };

    virtual ~AdNetwork() = default;
    // Set once, before the first request.
    void SetReports(Reports reports) { reports_ = std::move(reports); }

    // Starts the SDK with this build's identifiers; a failure shows as failed loads later.
    virtual void Initialize() {}
    // Makes an interstitial ready; reports loaded or failed, never neither (an SDK that
    // times out reports failed).
    virtual void RequestInterstitial() = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual bool IsInterstitialLoaded() const = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows what is loaded; nothing, and no report, when nothing is.
    virtual void ShowInterstitial() = 0;
    // Reports completed or closed early once the advert is gone.
    virtual void ShowRewardedVideo() = 0;

protected:
    void ReportInterstitialLoaded() const { Fire(reports_.interstitialLoaded); }
    void ReportInterstitialFailed() const { Fire(reports_.interstitialFailed); }
    void ReportRewardedLoaded() const { Fire(reports_.rewardedLoaded); }
    void ReportRewardedFailed() const { Fire(reports_.rewardedFailed); }
    void ReportRewardedCompleted() const { Fire(reports_.rewardedCompleted); }
    void ReportRewardedClosedEarly() const { Fire(reports_.rewardedClosedEarly); }

private:
    static void Fire(const std::function<void()>& f) {
        if (f) f();
    }
    Reports reports_;
};

} // namespace engine
