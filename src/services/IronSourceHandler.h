#pragma once
// IronSource: interstitials load on request; rewarded adverts are kept stocked by the SDK
// itself, so a rewarded request without one ready hands on to the next network at once. The
// SDK's "rewarded" report only marks the view as paid; the close that follows pays it.
#include <string>

#include "services/AdNetworkHandler.h"

class IronSourceHandler : public AdNetworkHandler {
public:
    inline static IronSourceHandler* Instance = nullptr;

    // The application key: a setting of the build, never logged.
    std::string App_ID;
    bool isInitialized = false;
    bool isRewardAvailable = false;

    void Awake() override;
    void OnDestroy() override;

    void Initialize() override;
    void RequestRewardedVideo() override;

    void OnSdkRewardedLoaded() override {}
    void OnSdkRewardedFailed() override {}
    void OnSdkRewardEarned() override;
    void OnSdkRewardedClosed() override;
};
