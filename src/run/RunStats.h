#pragma once
// Counts what happens over all runs of a session: lane changes, jumps, rolls, stumbles, crashes,
// the last run's score and coins and the best of them. It watches the runner and the run state
// once a frame after everything else has moved, so it never changes what it counts. The
// headless runner prints these; the benchmark checks them.
#include <map>
#include <string>

#include "platform/core/Component.h"
#include "state/TypeItems.h"

class RunStats : public engine::Component {
public:
    long laneChanges = 0;
    long jumps = 0;
    long rolls = 0;
    long stumbles = 0;
    long crashes = 0;
    float lastRunScore = 0;
    int lastRunCoins = 0;
    float bestRunScore = 0;
    // Pickups taken by kind name, power-up activations by kind name, boards ridden from stock.
    std::map<std::string, long> pickups;
    std::map<std::string, long> powerUps;
    long hoverboardsUsed = 0;

    // What the run code reports as it happens; nothing without stats in the world.
    static void CountPickup(TypeItems kind);
    static void CountPowerUp(TypeItems kind);
    static void CountHoverboardUsed();
    // {"name": count, ...} in name order.
    static std::string CountsJson(const std::map<std::string, long>& counts);

    // The stats of the world, or nullptr.
    static RunStats* Current();

    int ExecutionOrder() const override { return 1000; }
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    bool moving_ = false, jumping_ = false, rolling_ = false, backing_ = false, over_ = false;
};
