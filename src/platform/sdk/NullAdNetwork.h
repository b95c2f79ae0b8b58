#pragma once
// A network this build has no SDK for: every load fails at once (so the game moves on to the
// next network of its list), nothing is ever ready and showing does nothing.
#include "platform/sdk/AdNetwork.h"

namespace engine {

class NullAdNetwork : public AdNetwork {
public:
    void RequestInterstitial() override;
    void RequestRewardedVideo() override;
    bool IsInterstitialLoaded() const override { return false; }
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowInterstitial(const std::string& placement) override {}
    void ShowRewardedVideo(const std::string& placement) override {}
};

} // namespace engine
