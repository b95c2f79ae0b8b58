#pragma once
// The start scene's loader: when created it counts the launch, stamps the free-item timers on
// the very first launch, restores the registry from the store and takes in the offer popups
// the remote configuration enables.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace engine {
class GameObject;
class KeyValueStore;
}

class LoadDataGame : public engine::Component {
public:
    static constexpr int kMaxLaunchCount = 1000;
    static constexpr const char* kLaunchCountKey = "SaveTotalUseGame";

    // The start scene's resource object, handed to the registry (Modules::listResources).
    engine::GameObject* resources = nullptr;

    // What the remote configuration says about the offer popups, when it is present.
    struct PopupsConfig {
        bool get1000CoinsFree = false;
        bool get1DiamondFree = false;
        std::string eventDays = "0000000";
    };
    // Set by the remote configuration once it has a document; unset or nullopt: none yet.
    inline static std::function<std::optional<PopupsConfig>()> popupsConfig;

    void Awake() override;

    // The launch steps without a scene object (tools and tests): count the launch, first-launch
    // timers, restore.
    static void StartUp();
    // The restore of a launch without counting it or stamping the first-launch timers, for
    // tools that show what a launch would restore: totalUseGame holds the launches so far.
    static void Restore();
    // The launches counted so far, within 0..kMaxLaunchCount whatever the store holds.
    // `firstLaunch` is set only when the count is absent or 0: an out-of-range or non-numeric
    // count is logged and is not a first launch.
    static int ReadLaunchCount(const engine::KeyValueStore* store, bool& firstLaunch);
    static void LoadPopUpsData();
    static void LoadPopUpsData(const PopupsConfig& config);
};
