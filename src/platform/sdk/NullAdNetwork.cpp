/*
 * Both requests log and then report failure before returning, so the game's failure handler runs
 * inside the request, on the caller's thread.
 */
#include "platform/sdk/NullAdNetwork.h"

#include "platform/core/Log.h"

namespace engine {

void NullAdNetwork::RequestInterstitial() {
    LOGD("Ads") << "no advert network SDK in this build; interstitial not loaded";
    ReportInterstitialFailed();
}

void NullAdNetwork::RequestRewardedVideo() {
    LOGD("Ads") << "no advert network SDK in this build; rewarded advert not loaded";
    ReportRewardedFailed();
}

} // namespace engine
