#pragma once
// Counts what happens over all runs of a session: lane changes, jumps, rolls, stumbles, crashes,
// the last run's score and coins and the best of them. It watches the runner and the run state
// once a frame after everything else has moved, and hears of each crash and stumble from the
// runner as it happens, so it never changes what it counts. The headless runner prints these;
// the benchmark and the balance table read them.
#include <map>
#include <string>
#include <vector>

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
    // Fatal crashes by kind ("front", "back", "backScene", "policeCatch", and "offTrack" for a
    // run that ended by leaving the world), catches by the chaser, and stumbles by what was
    // bumped (an obstacle kind such as "train", "wall", "slower").
    std::map<std::string, long> crashKinds;
    long chaserCatches = 0;
    std::map<std::string, long> stumbleCauses;
    // Seconds of play of each finished run, in order.
    std::vector<float> runSeconds;

    // Every run's length, the one still going included.
    std::vector<float> AllRunSeconds() const;
    // Pickups taken by kind name, power-up activations by kind name, boards ridden from stock.
    std::map<std::string, long> pickups;
    std::map<std::string, long> powerUps;
    long hoverboardsUsed = 0;
    // Revives taken after a fatal crash, with keys or an advert.
    long revives = 0;

    // What the run code reports as it happens; nothing without stats in the world.
    static void CountPickup(TypeItems kind);
    static void CountPowerUp(TypeItems kind);
    static void CountHoverboardUsed();
    static void CountRevive();
    // {"name": count, ...} in name order; the names are the game's own words, never escaped.
    template <typename Count> static std::string CountsJson(const std::map<std::string, Count>& counts) {
        std::string out = "{";
        for (const auto& [name, n] : counts) {
            if (out.size() > 1) out += ", ";
            out += "\"" + name + "\": " + std::to_string(n);
        }
        return out + "}";
    }

    // The stats of the world, or nullptr.
    static RunStats* Current();

    int ExecutionOrder() const override { return 1000; }
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    bool moving_ = false, jumping_ = false, rolling_ = false, backing_ = false, over_ = false;
    bool crashHeard_ = false;  // a crash was reported since the last time the run was over
    float runNow_ = 0;         // seconds of play of the run in progress

    int movingTo_ = 0;  // the lane the move seen last frame was heading for
};
