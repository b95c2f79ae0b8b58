#pragma once
// Counts this installation once on the maker's server: one request to the install counter at
// the first online start, remembered in the settings key "CountIncreasedOnInstall" once the
// server took it. A failed request is tried again at the next launch.
#include <string>

#include "platform/core/Component.h"

class TrackInstallsHandler : public engine::Component {
public:
    static constexpr const char* kPath = "/gamedownload/installcount.php?gamesid=";
    bool isInitialized = false;

    // Does nothing when already counted or when no counter address is set.
    void StartCounting();

private:
    engine::Routine Count(std::string url);
};
