#pragma once
// One advertising network's SDK as the game uses it: an interstitial unit and a rewarded unit,
// each loaded, checked and shown, and the banners. What the SDK has to say comes back through
// the reports the game sets before its first request; a real SDK reports from its own thread,
// so the game moves each report to its main thread before it touches anything. What a report
// means for the game (which one grants a reward) is the network handler's business, not the
// SDK's. NullAdNetwork stands in for a network this build does not have.
#include <functional>
#include <string>
#include <utility>

namespace engine {

class AdNetwork {
public:
    enum class Banner { MediumRectangle, Mini, Adaptive };

    // What the SDK tells the game. Unset entries are skipped; any may come from any thread.
    struct Reports {
        std::function<void()> interstitialLoaded, interstitialFailed, interstitialClosed;
        std::function<void()> rewardedLoaded, rewardedFailed;
        // The rewarded view counts for the reward; the close follows it.
        std::function<void()> rewardEarned;
        // The rewarded advert is gone, watched to the end or not.
        std::function<void()> rewardedClosed;
        // The rewarded advert could not be played: no close follows.
        std::function<void()> rewardedShowFailed;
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
    // Shows what is loaded; nothing, and no report, when nothing is. `placement` names the
    // moment of the game that asked (for the SDK's own statistics).
    virtual void ShowInterstitial(const std::string& placement) = 0;
    // Reports earned and closed, closed alone, or show-failed once the advert is gone.
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    // Banners load themselves when first shown; a build without them ignores these.
    virtual void ShowBanner(Banner kind) {}
    virtual void HideBanner(Banner kind) {}

protected:
    void ReportInterstitialLoaded() const { Fire(reports_.interstitialLoaded); }
    void ReportInterstitialFailed() const { Fire(reports_.interstitialFailed); }
    void ReportInterstitialClosed() const { Fire(reports_.interstitialClosed); }
    void ReportRewardedLoaded() const { Fire(reports_.rewardedLoaded); }
    void ReportRewardedFailed() const { Fire(reports_.rewardedFailed); }
    void ReportRewardEarned() const { Fire(reports_.rewardEarned); }
    void ReportRewardedClosed() const { Fire(reports_.rewardedClosed); }
    void ReportRewardedShowFailed() const { Fire(reports_.rewardedShowFailed); }
    // A view watched to the end: earned, then closed.
    void ReportRewardedCompleted() const {
        ReportRewardEarned();
        ReportRewardedClosed();
    }
    void ReportRewardedClosedEarly() const { ReportRewardedClosed(); }

private:
    static void Fire(const std::function<void()>& f) {
        if (f) f();
    }
    Reports reports_;
};

} // namespace engine
