#pragma once
// An advert network stand-in (the real ones are phone SDKs): it loads or fails at once as
// told, and reports back through the reports the hub gave it, the way an SDK would, from its
// own thread when asked.
#include <functional>
#include <thread>

#include "platform/sdk/AdNetwork.h"
#include "state/ADS.h"

namespace servicestest {

class FakeNetwork : public engine::AdNetwork {
public:
    enum class Load { Succeeds, Fails, NeverAnswers };
    enum class View { Completed, ClosedEarly };

    explicit FakeNetwork(ADS id, Load load = Load::Succeeds) : load(load), id_(id) {}

    Load load;
    View view = View::Completed;
    bool fromOtherThread = true;
    int interstitialRequests = 0, rewardedRequests = 0, interstitialShows = 0, rewardedShows = 0;
    bool interstitialReady = false, rewardedReady = false;

    ADS id() const { return id_; }
    void RequestInterstitial() override {
        ++interstitialRequests;
        if (load == Load::Succeeds) {
            interstitialReady = true;
            Report([this] { ReportInterstitialLoaded(); });
        } else if (load == Load::Fails) {
            Report([this] { ReportInterstitialFailed(); });
        }
    }
    void RequestRewardedVideo() override {
        ++rewardedRequests;
        if (load == Load::Succeeds) {
            rewardedReady = true;
            Report([this] { ReportRewardedLoaded(); });
        } else if (load == Load::Fails) {
            Report([this] { ReportRewardedFailed(); });
        }
    }
    bool IsInterstitialLoaded() const override { return interstitialReady; }
    bool IsRewardedVideoAvailable() const override { return rewardedReady; }
    void ShowInterstitial(const std::string& placement) override {
        ++interstitialShows;
        interstitialReady = false;
    }
    void ShowRewardedVideo(const std::string& placement) override {
        ++rewardedShows;
        rewardedReady = false;
        if (view == View::Completed)
            Report([this] { ReportRewardedCompleted(); });
        else
            Report([this] { ReportRewardedClosedEarly(); });
    }

private:
    void Report(std::function<void()> fn) {
        if (!fromOtherThread) {
            fn();
            return;
        }
        std::thread t(fn);
        t.join();
    }
    ADS id_;
};

} // namespace servicestest
