/*
 * Runs the Vungle interstitial through the shared AdNetworkHandler flow, with a loaded flag of its
 * own that load callbacks set and a show or failure clears. Awake reads the identifiers before
 * Start initializes the network.
 */
#include "services/VungleAdHandler_Corvel.h"

#include "services/ServiceSettings.h"

void VungleAdHandler_Corvel::Awake() {
    Instance = this;
    const ServiceSettings& s = ServiceSettings::Shared();
    appID = s.Sdk("vungle", "appID");
    RewardedVideoPlacementID = s.Sdk("vungle", "RewardedVideoPlacementID");
    SkippableAdPlacementID = s.Sdk("vungle", "SkippableAdPlacementID");
}

void VungleAdHandler_Corvel::Start() { Initialize(); }

void VungleAdHandler_Corvel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VungleAdHandler_Corvel::Initialize() {
    // Without an SDK the flag stays false, so a later call can still initialize.
    if (isInitialized || !sdk()) return;
    AdNetworkHandler::Initialize();
    isInitialized = true;
}

void VungleAdHandler_Corvel::RequestInterstitial() {
    // An advert already loaded answers the request at once, without another load.
    if (sdk() && sdk()->IsInterstitialLoaded()) {
        InterstialIsLoaded = true;
        return InterstitialReady();
    }
    AdNetworkHandler::RequestInterstitial();
}

void VungleAdHandler_Corvel::ShowInterstitial(const std::string& placement) {
    if (!IsInterstitialLoaded()) return;
    // Cleared before showing, so another show is refused until a new load is reported.
    InterstialIsLoaded = false;
    sdk()->ShowInterstitial(placement);
}

void VungleAdHandler_Corvel::OnSdkInterstitialLoaded() {
    InterstialIsLoaded = true;
    InterstitialReady();
}

void VungleAdHandler_Corvel::OnSdkInterstitialFailed() {
    InterstialIsLoaded = false;
    AdvanceInterstitial();
}
